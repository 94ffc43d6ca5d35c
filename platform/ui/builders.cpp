/*
 * Builds UI objects in code: each gets a RectTransform filled from a Place, then its widget
 * component and that component's fields. MakeObject does the shared first part under a parent, and
 * the button, slider and scroll view builders call the simpler ones again for their children. A
 * canvas takes no parent and is stretched instead of placed.
 */
#include "platform/ui/builders.hpp"

#include "platform/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace qy::ui {
namespace {

Ref<Object> MakeObject(Parent parent, const std::string& name, const Place& place) {
  Ref<Object> o = parent.obj->engine().CreateObject(name);
  o->SetParent(parent.obj, false);
  auto rt = o->AddComponent<RectTransform>();
  // Anchors are fractions of the parent, and pos and size are added to what they span.
  // Place::Fill(10, 0, 30, 0) gives pos.x -10 and size.x -40, so in a parent 200 wide the
  // rectangle is 160 wide, from 10 to 170.
  rt->anchorMin = place.anchors.min;
  rt->anchorMax = place.anchors.max;
  rt->pivot = place.pivot;
  rt->anchoredPosition = place.pos;
  rt->sizeDelta = place.size;
  return o;
}

}  // namespace

RectTransform& RectOf(Parent p) {
  auto rt = p.obj->GetComponent<RectTransform>();
  // The result is a reference, so a missing component can't be returned as null and throws
  // instead.
  if (!rt) throw std::logic_error("\"" + p.obj->name() + "\" has no RectTransform; was it made as a UI object?");
  return *rt;
}

Ref<Canvas> MakeCanvas(Engine& engine, const std::string& name, int sortOrder) {
  Ref<Object> o = engine.CreateObject(name);
  o->AddComponent<RectTransform>()->Stretch();
  auto c = o->AddComponent<Canvas>();
  c->sortOrder = sortOrder;
  return c;
}

Ref<RectTransform> MakeRect(Parent parent, const std::string& name, Place place) {
  return MakeObject(parent, name, place)->GetComponent<RectTransform>();
}

Ref<Text> MakeText(Parent parent, const std::string& name, Place place, const std::string& text, int fontSize,
                   Color color, TextAlign align) {
  auto t = MakeObject(parent, name, place)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  return t;
}

Ref<Image> MakeImage(Parent parent, const std::string& name, Place place, SpriteRef sprite, Color color) {
  auto img = MakeObject(parent, name, place)->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->color = color;
  return img;
}

Ref<Button> MakeButton(Parent parent, const std::string& name, Place place, const std::string& label,
                       SpriteRef sprite, Color color, int fontSize) {
  Ref<Object> o = MakeObject(parent, name, place);
  auto img = o->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->color = color;
  auto b = o->AddComponent<Button>();
  // The margins take 8 off the width and 4 off the height: a 100 by 50 button gets a 92 by 46
  // label.
  if (!label.empty()) MakeText(o, "Label", Place::Fill(4, 2, 4, 2), label, fontSize, Color::Black());
  return b;
}

Ref<Slider> MakeSlider(Parent parent, const std::string& name, Place place, float minValue, float maxValue,
                       float value, bool wholeNumbers, const SliderLook& look) {
  Ref<Object> o = MakeObject(parent, name, place);
  MakeImage(o, "Track", Place::Fill(), look.track, look.trackColor);
  // Starts with no width at the left edge, over the full height; the pivot lies on that edge, so
  // added width grows to the right.
  auto fill = MakeImage(o, "Fill", Place(Anchors{{0, 0}, {0, 1}}, {0, 0}, {0, 0}, {0, 0.5f}), look.fill,
                        look.fillColor);
  auto handle = MakeImage(o, "Handle", Place(Anchors{{0, 0.5f}, {0, 0.5f}}, {0, 0}, look.handleSize),
                          look.handle, look.handleColor);
  auto s = o->AddComponent<Slider>();
  s->minValue = minValue;
  s->maxValue = maxValue;
  s->wholeNumbers = wholeNumbers;
  s->fillRect = fill->object().GetComponent<RectTransform>();
  s->handleRect = handle->object().GetComponent<RectTransform>();
  // The value goes in last, when the range, the whole-number flag and both rectangles are already
  // set.
  s->SetValueWithoutNotify(value);
  return s;
}

Ref<ScrollView> MakeScrollView(Parent parent, const std::string& name, Place place, Vec2 contentSize, bool vertical,
                               bool horizontal) {
  Ref<Object> o = MakeObject(parent, name, place);
  // The pivot is on the top edge either way, so a change of height leaves the top in place. Only
  // the vertical-only case stretches: contentSize {0, 600} in a view 300 wide gives 300 by 600,
  // but with horizontal on the same size has no width.
  Place content = vertical && !horizontal ? Place(anchors::topStretch, {0, 0}, contentSize, {0.5f, 1})
                                          : Place(anchors::topLeft, {0, 0}, contentSize, {0, 1});
  auto c = MakeRect(o, "Content", content);
  auto sv = o->AddComponent<ScrollView>();
  sv->content = c;
  sv->vertical = vertical;
  sv->horizontal = horizontal;
  return sv;
}

}  // namespace qy::ui
