// The kinds of cell that get in the player's way, and the level where each is met first, so the
// game can explain a kind on the level that brings it in.
#pragma once
#include <vector>

#include "data/save.hpp"

namespace game::Save {

// In the order a level's opening line names them.
enum class CellKind { hole, ice, rock, locked, cookie };

// The kinds on a level's board, once each, in CellKind order.
std::vector<CellKind> CellKindsOf(const Level& level);

// The kinds of `level` that no level of `data` with a lower levelNum has: what the player meets
// here for the first time.
std::vector<CellKind> NewCellKinds(const GameData& data, const Level& level);

}  // namespace game::Save
