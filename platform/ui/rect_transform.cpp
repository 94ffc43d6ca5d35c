/*
 * Places a rectangle by climbing the object tree: Placement asks the nearest ancestor
 * RectTransform for its own placement, and so on up, until the canvas root or the bare window ends
 * the chain. Nothing is cached here, so a query follows the current fields, scales and window
 * size. The setters run the same formulas backwards, solving for anchoredPosition and sizeDelta.
 */
#include "platform/ui/rect_transform.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"

namespace qy {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 Mix(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vec2 Min(const Rect& r) { return {r.x, r.y}; }
Vec2 Size(const Rect& r) { return {r.w, r.h}; }

}  // namespace

// [SECTION] Placement

Vec2 UiPlacement::ToScreen(Vec2 p) const { return {p.x * pixelsPerUnit, screenH - p.y * pixelsPerUnit}; }

// The origin is the window's centre and `local` is centred on it, so canvas point (0, 0) is the
// window's lower-left corner. A 1080x1920 window at reference 540x960 gives 2 pixels per unit,
// origin (270, 480).
UiPlacement CanvasPlacement(const Canvas* canvas, int screenW, int screenH) {
  UiPlacement p;
  p.pixelsPerUnit = canvas ? Canvas::ScaleFor(canvas->referenceResolution, screenW, screenH)
                           : Canvas::ScaleFor({540, 960}, screenW, screenH);
  p.screenH = screenH;
  float w = screenW / p.pixelsPerUnit, h = screenH / p.pixelsPerUnit;
  p.origin = {w / 2, h / 2};
  p.local = {-w / 2, -h / 2, w, h};
  return p;
}

UiPlacement RectTransform::ChildPlacement(const UiPlacement& parent, Vec2 extraScale) const {
  Vec3 s = object().localScale();
  return PlaceRect({anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, {s.x, s.y}}, parent, extraScale);
}

RectTransform* RectTransform::ParentRect() const {
  for (Object* o = object().parentPtr(); o; o = o->parentPtr())
    if (auto rt = o->GetComponent<RectTransform>()) return rt.get();
  return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  // Keeps climbing after a match so the outermost canvas wins; a nested canvas is placed like an
  // ordinary rectangle.
  for (Object* o = &object(); o; o = o->parentPtr())
    if (auto c = o->GetComponent<Canvas>()) found = c.get();
  return found;
}

UiPlacement RectTransform::Placement() const {
  Canvas* root = RootCanvas();
  Engine& e = engine();
  UiPlacement screen = CanvasPlacement(root, e.screenWidth(), e.screenHeight());
  // The root canvas fills the window whatever its own anchors, size or scale say.
  if (root && &root->object() == &object()) return screen;
  RectTransform* parent = ParentRect();
  return ChildPlacement(parent ? parent->Placement() : screen);
}

// [SECTION] Offsets and size

Vec2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vec2{1, 1} - pivot); }

// Shrinking the size by d would also move the far corner, so the pivot shifts by d * (1 - pivot)
// to hold it. With pivot 0.5, size 100 and position 0, moving the corner from -50 to -30 gives
// size 80 and position 10; the other corner stays at 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  sizeDelta = sizeDelta - d;
  anchoredPosition = anchoredPosition + Mul(d, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta = sizeDelta + d;
  anchoredPosition = anchoredPosition + Mul(d, pivot);
}

namespace {
Rect ParentLocal(const RectTransform& rt) {
  Canvas* root = rt.RootCanvas();
  if (RectTransform* p = rt.ParentRect()) return p->Placement().local;
  Engine& e = rt.engine();
  return CanvasPlacement(root, e.screenWidth(), e.screenHeight()).local;
}
}  // namespace

Rect RectTransform::rect() const { return Placement().local; }

Rect RectTransform::ScreenRect() const { return Placement().ScreenRect(); }

// Subtracts the anchor point from p. In a parent spanning -100..100 with both anchors at 0, that
// point is -100, so p = 0 stores 100.
void RectTransform::SetLocalPosition(Vec2 p) {
  Rect r = ParentLocal(*this);
  anchoredPosition = p - (Min(r) + Mul(Mix(anchorMin, anchorMax, pivot), Size(r)));
}

Vec2 RectTransform::LocalPosition() const {
  Rect r = ParentLocal(*this);
  return Min(r) + Mul(Mix(anchorMin, anchorMax, pivot), Size(r)) + anchoredPosition;
}

// Anchors already contribute their share of the parent: stretched across 400 units, a size of 300
// needs a sizeDelta of -100.
void RectTransform::SetSize(Vec2 size) { sizeDelta = size - Mul(anchorMax - anchorMin, Size(ParentLocal(*this))); }

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Ref<Camera> cam = Camera::main();
  if (!cam) throw std::logic_error("GetWorldCorners of \"" + object().name() + "\" needs a main camera; does the scene have one?");
  Rect r = ScreenRect();
  // Screen y runs down: the bottom edge is y + h. World points land on the plane z = 0.
  float z = -cam->object().position().z;
  out[0] = cam->ScreenToWorldPoint(Vec3(r.x, r.y + r.h, z));
  out[1] = cam->ScreenToWorldPoint(Vec3(r.x, r.y, z));
  out[2] = cam->ScreenToWorldPoint(Vec3(r.x + r.w, r.y, z));
  out[3] = cam->ScreenToWorldPoint(Vec3(r.x + r.w, r.y + r.h, z));
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

}  // namespace qy
