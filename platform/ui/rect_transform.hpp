// A UI object's rectangle, placed inside its parent's rectangle by anchors, pivot and offsets.
//
// Canvas units, y up. The parent rectangle is the nearest ancestor's RectTransform, or the
// whole window for the canvas itself. With anchors A0..A1 (fractions of the parent rectangle):
//   size        = (A1 - A0) * parentSize + sizeDelta
//   pivot point = parentMin + lerp(A0, A1, pivot) * parentSize + anchoredPosition
// so offsetMin / offsetMax are the distances of the lower-left / upper-right corners from the
// anchors. The object's local scale (x, y) scales the rectangle and its children about the pivot.
#pragma once
#include <algorithm>
#include <cmath>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace qy {

class Canvas;

// Where a rectangle lies in canvas space: canvas point = origin + scale * local point, local
// points measured from the pivot.
struct UiPlacement {
  Vec2 origin;
  Vec2 scale{1, 1};
  Rect local;          // the rectangle around the pivot, y up
  float pixelsPerUnit = 1;
  int screenH = 0;

  // y up
  Rect CanvasRect() const {
    float x0 = origin.x + scale.x * local.x, x1 = origin.x + scale.x * (local.x + local.w);
    float y0 = origin.y + scale.y * local.y, y1 = origin.y + scale.y * (local.y + local.h);
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
  }
  // window pixels, y down
  Rect ScreenRect() const {
    Rect c = CanvasRect();
    return {c.x * pixelsPerUnit, screenH - (c.y + c.h) * pixelsPerUnit, c.w * pixelsPerUnit, c.h * pixelsPerUnit};
  }
  Vec2 ToScreen(Vec2 canvasPoint) const;
};

// What places a rectangle in its parent's: its anchors, pivot and offsets, and its object's scale.
struct RectInputs {
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
};

// The placement of a rectangle with these inputs inside `parent` (RectTransform::ChildPlacement,
// here for a caller that read the inputs out beforehand, as the UI walk does for every rectangle).
inline UiPlacement PlaceRect(const RectInputs& in, const UiPlacement& parent, Vec2 extraScale = {1, 1}) {
  const Rect& pl = parent.local;
  const Vec2 size{(in.anchorMax.x - in.anchorMin.x) * pl.w + in.sizeDelta.x,
                  (in.anchorMax.y - in.anchorMin.y) * pl.h + in.sizeDelta.y};
  const Vec2 mix{in.anchorMin.x + (in.anchorMax.x - in.anchorMin.x) * in.pivot.x,
                 in.anchorMin.y + (in.anchorMax.y - in.anchorMin.y) * in.pivot.y};
  const Vec2 pivotLocal = Vec2{pl.x, pl.y} + Vec2{mix.x * pl.w, mix.y * pl.h} + in.anchoredPosition;
  UiPlacement p = parent;
  p.origin = parent.origin + Vec2{parent.scale.x * pivotLocal.x, parent.scale.y * pivotLocal.y};
  p.scale = {parent.scale.x * in.scale.x * extraScale.x, parent.scale.y * in.scale.y * extraScale.y};
  p.local = {-size.x * in.pivot.x, -size.y * in.pivot.y, size.x, size.y};
  return p;
}

class RectTransform : public Behaviour<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  // Move one corner and keep the other where it is.
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // The rectangle in its own units, measured from the pivot (x, y = its lower-left corner).
  Rect rect() const;
  // Window pixels from the top-left corner, y down.
  Rect ScreenRect() const;
  // World units of the main camera: bottom-left, top-left, top-right, bottom-right.
  // Throws std::logic_error when the scene has no main camera.
  void GetWorldCorners(Vec3 out[4]) const;

  // The pivot's offset from the parent rectangle's pivot, in the parent's canvas units.
  void SetLocalPosition(Vec2 p);
  Vec2 LocalPosition() const;
  // Sets sizeDelta so that the rectangle gets this size whatever its anchors.
  void SetSize(Vec2 size);
  // Stretches over the whole parent rectangle.
  void Stretch();

  // Placement in canvas space (no press look); the canvas root covers the window.
  UiPlacement Placement() const;
  // The placement of a child laid out inside this placement.
  UiPlacement ChildPlacement(const UiPlacement& parent, Vec2 extraScale = {1, 1}) const;
  // The nearest ancestor RectTransform (not this one), or none.
  RectTransform* ParentRect() const;
  // The outermost canvas above (or on) this object, or none.
  Canvas* RootCanvas() const;
};

// The placement of the window-filling rectangle of a canvas (or of the default canvas).
UiPlacement CanvasPlacement(const Canvas* canvas, int screenW, int screenH);

}  // namespace qy
