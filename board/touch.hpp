// The rules of touch and swapping that need no scene: a swipe's direction, whether it stays on
// the board, and which cells may take part in a swap. GameController::OnFrame and
// ChangeCandiesPositions drive them.
#pragma once
#include <optional>
#include <utility>

#include "board/board_types.hpp"
#include "platform/math.hpp"

namespace game::board {

// The direction of a swipe by its larger component; none on an exact diagonal. Up is +y.
std::optional<Direction> SwipeDirection(qy::Vec2 d);

// Cell [i, j] of an H x W board moved one step in d: still on the board?
bool StaysOnBoard(int i, int j, Direction d, int H, int W);

// The cell one step from [i, j] in d (up is row i - 1).
std::pair<int, int> Neighbour(int i, int j, Direction d);

// A candy under ice, a rock, a cookie, a locked tile or in a hole can't be picked up and moved.
bool CanMoveFrom(Save::BlockID mod);

// Whether the candy entry `cell` under modification `mod` can trade places with a moved candy:
// it has an object, and it is neither in a hole nor under ice.
bool CanSwapInto(const FieldCell& cell, Save::BlockID mod);

}  // namespace game::board
