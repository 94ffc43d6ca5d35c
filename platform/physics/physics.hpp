// Box colliders and ray casts: how a touch finds the candy under it.
#pragma once
#include <vector>

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/render/bounds.hpp"

namespace qy {

class Object;

class BoxCollider : public Behaviour<BoxCollider> {
 public:
  Vec3 center;            // local units
  Vec3 size{1, 1, 1};     // local units, scaled with the object's lossy scale
  Bounds bounds() const;  // world space
};

struct RaycastHit {
  Ref<Object> object;
  Ref<BoxCollider> collider;
  Vec3 point;
  float distance = 0;
};

class Physics {
 public:
  // The nearest collider of an active, live object along the ray (no length limit).
  static bool Raycast(const Ray& ray, RaycastHit& out);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray);
  // Where the ray enters a box (distance along the normalised direction), or false.
  static bool Intersect(const Ray& ray, const Bounds& box, float& distance);
};

}  // namespace qy
