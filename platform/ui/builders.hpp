// Helpers that make UI objects the way an editor's saved scene lists them: a name, a parent,
// anchors, position, size, and the widget's own fields.
//
//   auto canvas = ui::MakeCanvas(engine, "Canvas");
//   auto header = ui::MakeImage(canvas, "Header", {ui::anchors::topStretch, {0, -40}, {0, 80}}, sprite);
//   auto ok = ui::MakeButton(header, "#Ok", {ui::anchors::right, {-60, 0}, {100, 50}}, "OK");
//
// A Place's pivot stays in the centre unless set; pos is the anchoredPosition, size the
// sizeDelta (so for stretched axes it is the extra size, 0 = exactly the parent's).
#pragma once
#include <string>

#include "platform/color.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/sprite.hpp"

namespace qy {
class Engine;
class Canvas;
class RectTransform;
class Text;
class Image;
class Button;
class Slider;
class ScrollView;
}  // namespace qy

namespace qy::ui {

struct Anchors {
  Vec2 min{0.5f, 0.5f}, max{0.5f, 0.5f};
};

namespace anchors {
inline constexpr Anchors center{{0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchors top{{0.5f, 1}, {0.5f, 1}};
inline constexpr Anchors bottom{{0.5f, 0}, {0.5f, 0}};
inline constexpr Anchors left{{0, 0.5f}, {0, 0.5f}};
inline constexpr Anchors right{{1, 0.5f}, {1, 0.5f}};
inline constexpr Anchors topLeft{{0, 1}, {0, 1}};
inline constexpr Anchors topRight{{1, 1}, {1, 1}};
inline constexpr Anchors bottomLeft{{0, 0}, {0, 0}};
inline constexpr Anchors bottomRight{{1, 0}, {1, 0}};
inline constexpr Anchors stretch{{0, 0}, {1, 1}};
inline constexpr Anchors topStretch{{0, 1}, {1, 1}};        // full width along the top
inline constexpr Anchors bottomStretch{{0, 0}, {1, 0}};
inline constexpr Anchors middleStretch{{0, 0.5f}, {1, 0.5f}};
inline constexpr Anchors leftStretch{{0, 0}, {0, 1}};       // full height along the left
inline constexpr Anchors rightStretch{{1, 0}, {1, 1}};
}  // namespace anchors

struct Place {
  Anchors anchors;
  Vec2 pos;
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  constexpr Place() = default;
  constexpr Place(Anchors a, Vec2 p = {}, Vec2 s = {100, 100}, Vec2 pv = {0.5f, 0.5f})
      : anchors(a), pos(p), size(s), pivot(pv) {}
  // Centre anchors: pos from the parent's centre.
  static constexpr Place At(Vec2 p, Vec2 s) { return Place(anchors::center, p, s); }
  // Over the whole parent, inset by these margins.
  static constexpr Place Fill(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    return Place(anchors::stretch, {(left - right) / 2, (bottom - top) / 2}, {-(left + right), -(bottom + top)});
  }
};

// Where new objects go: an object, or the object of any component.
struct Parent {
  Object* obj;
  Parent(Object& o) : obj(&o) {}
  Parent(const Ref<Object>& o) : obj(o.get()) {}
  template <class T>
  Parent(const Ref<T>& c) : obj(&c->object()) {}
};

// A canvas object (Canvas + RectTransform) at the root of the scene.
Ref<Canvas> MakeCanvas(Engine& engine, const std::string& name, int sortOrder = 0);
// An empty rectangle, for grouping.
Ref<RectTransform> MakeRect(Parent parent, const std::string& name, Place place);
Ref<Text> MakeText(Parent parent, const std::string& name, Place place, const std::string& text,
                   int fontSize = 24, Color color = Color::Black(), TextAlign align = TextAlign::center);
// No sprite: a flat rectangle of the colour.
Ref<Image> MakeImage(Parent parent, const std::string& name, Place place, SpriteRef sprite = {},
                     Color color = Color::White());
// A button with an image and, when label is not empty, a centred child label "Label".
Ref<Button> MakeButton(Parent parent, const std::string& name, Place place, const std::string& label,
                       SpriteRef sprite = {}, Color color = Color::White(), int fontSize = 24);

struct SliderLook {
  SpriteRef track, fill, handle;
  Color trackColor{0.25f, 0.25f, 0.3f, 1};
  Color fillColor{0.35f, 0.75f, 0.35f, 1};
  Color handleColor = Color::White();
  Vec2 handleSize{28, 28};
};
// A horizontal slider with children "Track", "Fill" and "Handle".
Ref<Slider> MakeSlider(Parent parent, const std::string& name, Place place, float minValue, float maxValue,
                       float value, bool wholeNumbers = false, const SliderLook& look = {});
// A scroll view (the viewport) with a child "Content" of contentSize, starting at its top (and
// left). A vertical view's content spans the viewport's width plus contentSize.x.
Ref<ScrollView> MakeScrollView(Parent parent, const std::string& name, Place place, Vec2 contentSize,
                               bool vertical = true, bool horizontal = false);

// The RectTransform of a UI object made by these helpers.
RectTransform& RectOf(Parent p);

}  // namespace qy::ui
