#include "platform/render/animator.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/object.hpp"

namespace qy {
namespace {
// Ease-out with a slight overshoot past 1 before settling.
float EaseOutBack(float t) {
  constexpr float c1 = 1.70158f * 0.8f, c3 = c1 + 1.0f;
  float u = t - 1.0f;
  return 1.0f + c3 * u * u * u + c1 * u * u;
}
}  // namespace

void Animator::SetTrigger(const std::string& name) {
  if (name != "open") return;
  // A retrigger mid-pop aims at the same final scale, not the half-grown one.
  if (!playing_) target_ = object().localScale();
  playing_ = true;
  t_ = 0;
  object().SetLocalScale(Vec3::zero());
}

void Animator::OnFrame() {
  if (!playing_) return;
  t_ += static_cast<float>(Time::deltaTime());
  float k = std::clamp(t_ / kOpenDuration, 0.0f, 1.0f);
  if (k >= 1.0f) {
    playing_ = false;
    object().SetLocalScale(target_);
    return;
  }
  object().SetLocalScale(target_ * EaseOutBack(k));
}

}  // namespace qy
