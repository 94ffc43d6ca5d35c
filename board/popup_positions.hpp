// What the automation state reports of the level's pop-ups, read through the interface's
// CheckUI.
#pragma once
#include "platform/json.hpp"

namespace game {

// {"defaultAlert", "gameWin", "gameLose", "pause"}: each pop-up's local y; null without one.
qy::json::Value PopupPositions();

}  // namespace game
