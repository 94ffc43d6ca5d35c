#include "board/move_search.hpp"

namespace game::board {

using BlockID = Save::BlockID;
using CandyType = Save::CandyType;

namespace {

constexpr ShapeInfo Split(Shape s, Offset n, Offset mover, Offset far) { return {s, n, mover, n, far}; }
constexpr ShapeInfo Pair(Shape s, Offset n, Offset mover, Offset target) { return {s, n, mover, target, std::nullopt}; }

}  // namespace

const std::array<ShapeInfo, kShapeCount> kShapes{{
    Split(Shape::R1, {0, 1}, {-1, 1}, {0, 2}),
    Split(Shape::R2, {0, 1}, {1, 1}, {0, 2}),
    Pair(Shape::R3, {0, 1}, {-1, 2}, {0, 2}),
    Pair(Shape::R4, {0, 1}, {1, 2}, {0, 2}),
    Pair(Shape::R5, {0, 1}, {0, 3}, {0, 2}),
    Split(Shape::L1, {0, -1}, {-1, -1}, {0, -2}),
    Split(Shape::L2, {0, -1}, {1, -1}, {0, -2}),
    Pair(Shape::L3, {0, -1}, {-1, -2}, {0, -2}),
    Pair(Shape::L4, {0, -1}, {1, -2}, {0, -2}),
    Pair(Shape::L5, {0, -1}, {0, -3}, {0, -2}),
    Split(Shape::D1, {1, 0}, {1, -1}, {2, 0}),
    Split(Shape::D2, {1, 0}, {1, 1}, {2, 0}),
    Pair(Shape::D3, {1, 0}, {2, -1}, {2, 0}),
    Pair(Shape::D4, {1, 0}, {2, 1}, {2, 0}),
    Pair(Shape::D5, {1, 0}, {3, 0}, {2, 0}),
    Split(Shape::U1, {-1, 0}, {-1, -1}, {-2, 0}),
    Split(Shape::U2, {-1, 0}, {-1, 1}, {-2, 0}),
    Pair(Shape::U3, {-1, 0}, {-2, -1}, {-2, 0}),
    Pair(Shape::U4, {-1, 0}, {-2, 1}, {-2, 0}),
    Pair(Shape::U5, {-1, 0}, {-3, 0}, {-2, 0}),
}};

namespace {

// The side's N, classified once for all of its shapes.
enum class Side { nothing, split, pair };

struct Board {
  const Grid<FieldCell>& sweets;
  const Grid<FieldCell>& mods;

  bool On(int i, int j) const { return sweets.Contains(i, j) && mods.Contains(i, j); }
  bool Hole(int i, int j) const { return mods(i, j).blockID == BlockID::empty; }
  CandyType Colour(int i, int j) const { return sweets(i, j).candyID; }

  bool Anchor(int i, int j) const {
    const FieldCell& s = sweets(i, j);
    return s.blockID == BlockID::candy && s.candyID != CandyType::nil && !Hole(i, j);
  }
  bool Free(int i, int j) const {
    BlockID m = mods(i, j).blockID;
    return m != BlockID::ice && m != BlockID::empty;
  }
  bool Mover(int i, int j, CandyType x) const { return Colour(i, j) == x && Free(i, j); }
  bool Target(int i, int j) const { return sweets(i, j).blockID == BlockID::candy && Free(i, j); }

  Side SideOf(int i, int j, Offset n, CandyType x) const {
    const int ni = i + n.di, nj = j + n.dj;
    if (!On(ni, nj) || Hole(ni, nj)) return Side::nothing;
    return Colour(ni, nj) == x ? Side::pair : Side::split;
  }

  // The shape's own cells, N already classified.
  bool Cells(int i, int j, const ShapeInfo& s, CandyType x) const {
    const int mi = i + s.mover.di, mj = j + s.mover.dj;
    const int ti = i + s.target.di, tj = j + s.target.dj;
    if (!On(mi, mj) || !On(ti, tj)) return false;
    if (s.far) {
      const int fi = i + s.far->di, fj = j + s.far->dj;
      if (!On(fi, fj) || Colour(fi, fj) != x) return false;
    }
    return Mover(mi, mj, x) && Target(ti, tj);
  }
};

bool IsSplit(const ShapeInfo& s) { return s.far.has_value(); }

}  // namespace

bool ShapeHolds(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i, int j, Shape shape) {
  const Board b{sweets, mods};
  if (!b.On(i, j) || !b.Anchor(i, j)) return false;
  const ShapeInfo& s = kShapes[size_t(shape)];
  const CandyType x = b.Colour(i, j);
  const Side side = b.SideOf(i, j, s.neighbour, x);
  if (side == Side::nothing || (side == Side::split) != IsSplit(s)) return false;
  return b.Cells(i, j, s, x);
}

std::tuple<bool, int, int> FindOutcome(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods) {
  const Board b{sweets, mods};
  for (int i = 0; i < sweets.rows(); ++i)
    for (int j = 0; j < sweets.cols(); ++j) {
      if (!b.On(i, j) || !b.Anchor(i, j)) continue;
      const CandyType x = b.Colour(i, j);
      // Five shapes per side, sharing that side's N.
      for (size_t first = 0; first < kShapes.size(); first += 5) {
        const Side side = b.SideOf(i, j, kShapes[first].neighbour, x);
        if (side == Side::nothing) continue;
        for (size_t k = first; k < first + 5; ++k)
          if ((side == Side::split) == IsSplit(kShapes[k]) && b.Cells(i, j, kShapes[k], x)) return {true, 0, 0};
      }
    }
  return {false, 0, 0};
}

}  // namespace game::board

// [SECTION] GameController's member over the level's grids
#include "board/game_controller.hpp"

namespace game {

std::tuple<bool, int, int> GameController::FindOutcome() const { return board::FindOutcome(sweets, mods); }

}  // namespace game
