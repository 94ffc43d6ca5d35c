/*
 * Casts rays against axis-aligned boxes in world space. RaycastAll takes the current engine's box
 * colliders, tests the bounds of each enabled one with Intersect and sorts the hits by distance;
 * Raycast runs that whole query and keeps the first. Distances don't depend on the length of the
 * ray's direction, since it is divided out.
 */
#include "platform/physics/physics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.hpp"
#include "platform/object.hpp"

namespace qy {

Bounds BoxCollider::bounds() const {
  const Object& o = object();
  return {o.TransformPoint(center), AbsScale(size, o.lossyScale())};
}

bool Physics::Intersect(const Ray& ray, const Bounds& box, float& distance) {
  float len = ray.direction.Length();
  if (len <= 0.0f || !std::isfinite(len)) return false;
  Vec3 d = ray.direction / len;
  Vec3 lo = box.min(), hi = box.max();
  float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  float dir[3] = {d.x, d.y, d.z};
  float mn[3] = {lo.x, lo.y, lo.z}, mx[3] = {hi.x, hi.y, hi.z};
  // Starting at 0 drops boxes behind the origin and gives distance 0 when the ray starts inside
  // one. From 0 along +x, a box spanning 2 to 4 gives tNear 2 and tFar 4.
  float tNear = 0.0f, tFar = std::numeric_limits<float>::infinity();
  for (int a = 0; a < 3; ++a) {
    if (dir[a] == 0.0f) {
      // Parallel to this slab: inside it or never.
      if (o[a] < mn[a] || o[a] > mx[a]) return false;
      continue;
    }
    float t1 = (mn[a] - o[a]) / dir[a], t2 = (mx[a] - o[a]) / dir[a];
    // A negative direction meets the max face first.
    if (t1 > t2) std::swap(t1, t2);
    tNear = std::max(tNear, t1);
    tFar = std::min(tFar, t2);
    // Inclusive, so a flat box (t1 == t2) is hit where the ray crosses its plane.
    if (tNear > tFar) return false;
  }
  distance = tNear;
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray) {
  std::vector<RaycastHit> hits;
  if (!Engine::HasCurrent()) return hits;
  float len = ray.direction.Length();
  if (len <= 0.0f) return hits;
  Vec3 d = ray.direction / len;
  for (auto& c : Engine::Current().FindObjectsOfType<BoxCollider>()) {
    if (!c->enabled()) continue;
    float t = 0;
    if (!Intersect(ray, c->bounds(), t)) continue;
    // t was measured along the unit direction, so the point uses d, not ray.direction.
    hits.push_back({c->objectRef(), c, ray.origin + d * t, t});
  }
  // Stable: equal distances keep creation order, so results repeat run to run.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& out) {
  auto hits = RaycastAll(ray);
  if (hits.empty()) return false;
  out = hits.front();
  return true;
}

}  // namespace qy
