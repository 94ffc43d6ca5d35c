// Named one-shot animations on an object. "open" pops the object in: its local scale grows from
// 0 to the scale it had, overshooting a little, in about 0.3 s. Other triggers are ignored.
#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace qy {

class Animator : public Behaviour<Animator> {
 public:
  static constexpr float kOpenDuration = 0.3f;

  void SetTrigger(const std::string& name);
  bool isAnimating() const { return playing_; }

  void OnFrame() override;

 private:
  bool playing_ = false;
  float t_ = 0;
  Vec3 target_;
};

}  // namespace qy
