/*
 * Scrolls by changing the content's anchoredPosition; no separate scroll offset is stored. Each
 * operation measures viewport and content afresh in canvas space, works out a shift there and lets
 * ShiftContent convert it to the parent's units. Dragging and the wheel shift first and clamp
 * afterwards, and the clamp on each frame also catches content or a viewport that changed size.
 */
#include "platform/ui/scroll_view.hpp"

#include <algorithm>

#include "platform/object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qy {

RectTransform* ScrollView::Content() const {
  // A copy made from a template still points at the template's content: look again.
  if (RectTransform* rt = content.TryGet(); rt && rt->object().IsChildOf(&object())) return rt;
  auto& self = const_cast<ScrollView&>(*this);
  // Cleared before the search, so a failed lookup returns null instead of the template's content.
  self.content = {};
  if (auto o = object().FindDescendant("Content")) self.content = o->GetComponent<RectTransform>();
  return self.content.TryGet();
}

namespace {
struct Extents {
  Rect view, content;  // canvas space, y up
};
bool Measure(const ScrollView& sv, Extents& out) {
  auto vrt = sv.object().GetComponent<RectTransform>();
  RectTransform* c = sv.Content();
  if (!vrt || !c) return false;
  out.view = vrt->Placement().CanvasRect();
  out.content = c->Placement().CanvasRect();
  return true;
}
}  // namespace

void ScrollView::ShiftContent(Vec2 d) {
  RectTransform* c = Content();
  if (!c) return;
  // anchoredPosition is in the units of the content's parent, which may be scaled.
  Vec2 s{1, 1};
  if (RectTransform* p = c->ParentRect()) s = p->Placement().scale;
  // Under a parent scaled by 2, a canvas shift of 10 adds 5. An axis scaled to zero is skipped, as
  // it would divide by zero.
  if (s.x != 0) c->anchoredPosition.x += d.x / s.x;
  if (s.y != 0) c->anchoredPosition.y += d.y / s.y;
}

void ScrollView::Clamp() {
  Extents e;
  if (!Measure(*this, e)) return;
  Vec2 d;
  if (vertical) {
    float viewTop = e.view.y + e.view.h, top = e.content.y + e.content.h;
    // With the viewport at 0..100 and content at 20..320, the last case applies and shifts the
    // content down by 20.
    if (e.content.h <= e.view.h) d.y = viewTop - top;                         // short: stick to the top
    else if (top < viewTop) d.y = viewTop - top;                              // pulled below the top
    else if (e.content.y > e.view.y) d.y = e.view.y - e.content.y;            // pushed above the bottom
  }
  if (horizontal) {
    float viewRight = e.view.x + e.view.w, right = e.content.x + e.content.w;
    if (e.content.w <= e.view.w) d.x = e.view.x - e.content.x;
    else if (e.content.x > e.view.x) d.x = e.view.x - e.content.x;
    else if (right < viewRight) d.x = viewRight - right;
  }
  if (d.x != 0 || d.y != 0) ShiftContent(d);
}

float ScrollView::normalizedPosition() const {
  Extents e;
  if (!Measure(*this, e)) return 1;
  float extra = e.content.h - e.view.h;
  if (extra <= 0) return 1;
  // For a viewport at 0..100 and content at -50..250, the hidden extent is 200 and the position 50
  // / 200 = 0.25.
  return std::clamp((e.view.y - e.content.y) / extra, 0.0f, 1.0f);
}

void ScrollView::SetNormalizedPosition(float t) {
  Extents e;
  if (!Measure(*this, e)) return;
  float extra = e.content.h - e.view.h;
  // Content that fits has a single resting place, so t is ignored.
  if (extra <= 0) return Clamp();
  float want = e.view.y - std::clamp(t, 0.0f, 1.0f) * extra;
  ShiftContent({0, want - e.content.y});
}

float ScrollView::horizontalNormalizedPosition() const {
  Extents e;
  if (!Measure(*this, e)) return 0;
  float extra = e.content.w - e.view.w;
  if (extra <= 0) return 0;
  return std::clamp((e.view.x - e.content.x) / extra, 0.0f, 1.0f);
}

void ScrollView::SetHorizontalNormalizedPosition(float t) {
  Extents e;
  if (!Measure(*this, e)) return;
  float extra = e.content.w - e.view.w;
  if (extra <= 0) return Clamp();
  float want = e.view.x - std::clamp(t, 0.0f, 1.0f) * extra;
  ShiftContent({want - e.content.x, 0});
}

// At 2 pixels per unit, dragging 20 pixels down moves the content 10 units down. A disabled axis
// contributes nothing.
void ScrollView::DragBy(Vec2 px) {
  auto vrt = object().GetComponent<RectTransform>();
  if (!vrt) return;
  float ppu = vrt->Placement().pixelsPerUnit;
  if (ppu <= 0) return;
  // Screen y runs down, canvas y up.
  Vec2 d{horizontal ? px.x / ppu : 0.0f, vertical ? -px.y / ppu : 0.0f};
  ShiftContent(d);
  Clamp();
}

void ScrollView::Wheel(float steps) {
  // Vertical wins when both axes are enabled.
  if (vertical) ShiftContent({0, -steps * wheelStep});
  else if (horizontal) ShiftContent({steps * wheelStep, 0});
  Clamp();
}

}  // namespace qy
