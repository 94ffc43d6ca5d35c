// Two small decorations of the menu scene: an image that pulses in size and a label that bobs.
#pragma once
#include "platform/component.hpp"
#include "platform/handle.hpp"

namespace qy { class RectTransform; }

namespace game {

// Shrinks to scaler x its width and grows back, speed units a second.
class StarFlicker : public qy::Behaviour<StarFlicker> {
 public:
  float scaler = 0.8f;  // set in the scene
  float speed = 20;     // set in the scene
  float minSize = 0, maxSize = 0;
  qy::Ref<qy::RectTransform> rect;
  bool unScale = true;

  void OnBegin() override;
  void OnFrame() override;
};

// Bobs up and down with the sine of the seconds since it appeared.
class ComingSoonAnim : public qy::Behaviour<ComingSoonAnim> {
 public:
  qy::Ref<qy::RectTransform> rect;
  float x = 0;
  float baseY = 0;  // where the scene put it: it bobs about that, clear of the top bar

  void OnBegin() override;
  void OnFrame() override;
};

}  // namespace game
