// Pointer and key input as the game reads it. UI controls take a press first: a press that lands
// on a control never reaches these flags, and neither does its release.
#pragma once
#include <vector>

#include "platform/math.hpp"

namespace qy {

enum class Key { escape, f11, f12, back, other };

struct InputEvent {
  enum Type { press, move, release, scroll, keyDown } type;
  Vec2 position;     // window pixels from the top-left corner
  float wheel = 0;   // wheel steps, positive away from the user
  Key key = Key::other;
};

struct PointerState {
  bool down = false;      // pressed this frame
  bool up = false;        // released this frame
  bool held = false;      // held now
  Vec2 position;          // last known position in window pixels
};

class Input {
 public:
  // The primary pointer as the game sees it (presses taken by the UI excluded).
  static bool PointerDown();
  static bool PointerUp();
  static bool PointerHeld();
  static Vec2 PointerPosition();
  static bool KeyDown(Key k);
  static float Wheel();
};

}  // namespace qy
