// The shuffle's draws: which candy gets which new colour when the board has no move left.
// The re-colouring itself (sprite, crush effect, set-up scan) is GameController::MixCandies.
#pragma once
#include <optional>

#include "board/board_types.hpp"
#include "board/grid.hpp"

namespace game::board {

// Shuffle calls one end-of-move step may make before it gives the level up: on a board that can
// have a move at all, a few shuffles find one.
inline constexpr int kMaxShufflesPerMove = 200;
// Draws of a cell before the draw settles for the first candy it may take. With one such cell
// on the largest board a draw hits it with chance 1/144, so this is never reached in practice.
inline constexpr int kMaxCellDraws = 10000;

struct Recolouring {
  int i = 0, j = 0;
  int colour = 0;
};

// A candy with a colour, not under a rock; candies under ice and hidden in holes count.
bool MayRecolour(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i, int j);
bool HasRecolourCandidate(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods);

// Row, column and colour (0 .. colours - 1) by Save::Randomizer, all three drawn again until the
// cell may be re-coloured. None when no cell may; after kMaxCellDraws misses, the first cell in
// reading order that may takes the last colour drawn.
std::optional<Recolouring> DrawRecolouring(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int colours);

}  // namespace game::board
