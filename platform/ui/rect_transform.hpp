// A UI object's rectangle, placed inside its parent's rectangle by anchors, pivot and offsets.
//
// Canvas units, y up. The parent rectangle is the nearest ancestor's RectTransform, or the
// whole window for the canvas itself. With anchors A0..A1 (fractions of the parent rectangle):
//   size        = (A1 - A0) * parentSize + sizeDelta
//   pivot point = parentMin + lerp(A0, A1, pivot) * parentSize + anchoredPosition
// so offsetMin / offsetMax are the distances of the lower-left / upper-right corners from the
// anchors. The object's local scale (x, y) scales the rectangle and its children about the pivot.
#pragma once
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

  Rect CanvasRect() const;   // y up
  Rect ScreenRect() const;   // window pixels, y down
  Vec2 ToScreen(Vec2 canvasPoint) const;
};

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
