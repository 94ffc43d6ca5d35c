// An axis-aligned box in world space: what renderers, masks and colliders cover.
#pragma once
#include <cmath>

#include "platform/math.hpp"

namespace qy {

struct Bounds {
  Vec3 center;
  Vec3 size;
  Vec3 extents() const { return size * 0.5f; }
  Vec3 min() const { return center - extents(); }
  Vec3 max() const { return center + extents(); }
  bool Contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
};

// Sizes stay positive whatever the sign of a scale.
inline Vec3 AbsScale(Vec3 v, Vec3 scale) {
  return {std::fabs(v.x * scale.x), std::fabs(v.y * scale.y), std::fabs(v.z * scale.z)};
}

}  // namespace qy
