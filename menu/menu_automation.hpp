// What the automation protocol sees of the menu scene: the `map` member of `state` and the
// `map-scroll` command.
#pragma once
#include "platform/json.hpp"

namespace game {

// {"canvas": "menu" | "levels", "levels": [{"name", "number", "status", "stars", "clickable"}],
//  "panels": [names of the open panels], "scroll": {"position", "contentY"}, "canSelectLevel",
//  "curLevel", "clouds"}; null outside the menu scene.
qy::json::Value MapState();

// Adds the `map` state member and `map-scroll T` (0 = the map's bottom, 1 = its top).
void RegisterMenuAutomation();

}  // namespace game
