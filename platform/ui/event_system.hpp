// What the UI input knows about the pointer: the control pressed last, and whether a point lies
// over the UI.
#pragma once
#include <string>

#include "platform/math.hpp"

namespace qy {

class EventSystem {
 public:
  // The name of the control (button or slider) pressed last; "" after a press on anything
  // else. Shared click handlers tell their buttons apart by it.
  static std::string currentSelectedName();
  static void SetSelectedName(std::string name);
  // True when a press at this window point would land on the UI.
  static bool IsPointerOverUI(Vec2 px);
};

}  // namespace qy
