// Whether one swap can still make a line: twenty shapes around every candy, yes or no.
//
// Roles, with X the anchor's colour (colours compared by candyID alone, so a multi candy only
// matches another multi candy):
//   anchor   a candy (blockID candy, candyID not nil) outside a hole; it may lie under ice
//   partner  the anchor's neighbour N of colour X outside a hole (pair shapes 3, 4, 5)
//   mover    a cell of colour X, neither iced nor a hole: the candy the swap brings in
//   target   blockID candy holding a candy (not nil), neither iced nor a hole: the cell the
//            mover swaps with
//   far      the third cell of a split line (shapes 1, 2): only its colour is looked at
// Every offset of a shape must lie on the board, which is exactly the bound of that shape.
// Nothing here allocates or changes the grids.
#pragma once
#include <array>
#include <optional>
#include <tuple>

#include "board/board_types.hpp"
#include "board/grid.hpp"

namespace game::board {

// Right, left, down, up; within a side 1, 2 split, 3, 4 pair and a candy beside, 5 pair and a
// candy one cell further along the line.
enum class Shape { R1, R2, R3, R4, R5, L1, L2, L3, L4, L5, D1, D2, D3, D4, D5, U1, U2, U3, U4, U5 };
inline constexpr int kShapeCount = 20;

struct Offset {
  int di = 0, dj = 0;
};

struct ShapeInfo {
  Shape shape;
  Offset neighbour;           // N, the anchor's direct neighbour on the shape's side
  Offset mover, target;
  std::optional<Offset> far;  // split shapes only
};

// The twenty shapes in search order.
extern const std::array<ShapeInfo, kShapeCount> kShapes;

// Whether `shape` holds at the anchor [i, j], including its test of N.
bool ShapeHolds(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i, int j, Shape shape);

// (true, 0, 0) when some anchor, in reading order, has a shape that holds; else (false, 0, 0).
std::tuple<bool, int, int> FindOutcome(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods);

}  // namespace game::board
