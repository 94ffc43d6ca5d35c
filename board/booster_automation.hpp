// The booster bar's part of the automation protocol: `drag-booster NAME I J` and
// `drag-booster NAME off`, and the stock and drag members of the board's state.
#pragma once
#include "platform/json.hpp"

namespace game {

void RegisterBoosterAutomation();
// board.boostersCount: the stock by booster, null without progress.
qy::json::Value BoostersCountState();
// board.boosters: the dragged icon's name, the hovered cell, the cells with crosses and tints.
qy::json::Value BoosterDragState();

}  // namespace game
