// The rules of falling and refill that need no scene: which modifications stop a fall, how a
// column packs down after a clearing, and where new candies enter. GameController::AddCandies
// drives them and moves the objects.
#pragma once
#include <vector>

#include "board/board_types.hpp"

namespace game::board {

// Rocks, locked tiles and cookies: nothing falls through them.
constexpr bool IsFallBlocker(Save::BlockID m) {
  return m == Save::BlockID::block || m == Save::BlockID::locked || m == Save::BlockID::cookie;
}

// Packs each stretch of the column between blockers to its bottom, keeping the candies' order:
// candy entries (colour and object) move down into the cleared cells below them. Cleared cells
// under a blocker, above the first candy, lose their object.
void PackColumn(Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int column);

// The rows of the column that receive a new candy once it is packed, in the order they are
// filled (bottom first): the cleared rows above the first blocker that lies below a candy cell.
// None when the top cell is a blocker, or before the column's first candy cell is a blocker.
std::vector<int> RefillRows(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int column);

}  // namespace game::board
