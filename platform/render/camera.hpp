// The orthographic camera: which part of the world the window shows. Screen points are window
// pixels from the top-left (y down); viewport points run from (0,0) bottom-left to (1,1)
// top-right; world y is up. The camera looks along +z: smaller z is nearer.
#pragma once
#include "platform/color.hpp"
#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace qy {

class Camera : public Behaviour<Camera> {
 public:
  float orthographicSize = 4.8f;  // half the view height in world units; the width follows the aspect
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};

  // The first active camera, or none.
  static Ref<Camera> main();

  // A point's z is its distance in front of the camera, as in world z minus camera z.
  Vec3 ScreenToWorldPoint(Vec3 px) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 vp) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ScreenToViewportPoint(Vec3 px) const;
  Vec3 ViewportToScreenPoint(Vec3 vp) const;
  // From the camera's plane (its z) straight into the scene (+z).
  Ray ScreenPointToRay(Vec2 px) const;

  // Window pixels per world unit at the current screen size.
  float pixelsPerUnit() const;
  // A world rectangle (y up) as window pixels (y down).
  Rect WorldToScreenRect(Vec2 worldMin, Vec2 worldMax) const;

 private:
  Vec2 screenSize() const;
};

}  // namespace qy
