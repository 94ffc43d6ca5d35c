#include "board/move_search.hpp"

namespace game::board {

using BlockID = Save::BlockID;
using CandyType = Save::CandyType;

namespace {

constexpr ShapeInfo Split(Shape s, Offset n, Offset mover, Offset far) { return {s, n, mover, n, far}; }
constexpr ShapeInfo Pair(Shape s, Offset n, Offset mover, Offset target) { return {s, n, mover, target, std::nullopt}; }

}  // namespace

constexpr std::array<ShapeInfo, kShapeCount> kShapes{{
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

// The cells beyond the anchor a shape reaches on each side: its bound.
struct Reach {
  int up = 0, down = 0, left = 0, right = 0;
};

constexpr Reach ReachOf(const ShapeInfo& s) {
  Reach r;
  auto take = [&r](Offset o) {
    r.up = o.di < 0 && -o.di > r.up ? -o.di : r.up;
    r.down = o.di > r.down ? o.di : r.down;
    r.left = o.dj < 0 && -o.dj > r.left ? -o.dj : r.left;
    r.right = o.dj > r.right ? o.dj : r.right;
  };
  take(s.neighbour);
  take(s.mover);
  take(s.target);
  if (s.far) take(*s.far);
  return r;
}

// A read-only view of both grids, indexed without a check: every index is bounded first.
struct Board {
  const FieldCell* sweets = nullptr;
  const FieldCell* mods = nullptr;
  int H = 0, W = 0;

  Board(const Grid<FieldCell>& s, const Grid<FieldCell>& m) {
    if (s.empty() || s.rows() != m.rows() || s.cols() != m.cols()) return;
    sweets = &s(0, 0);
    mods = &m(0, 0);
    H = s.rows();
    W = s.cols();
  }
  bool On(int i, int j) const { return i >= 0 && j >= 0 && i < H && j < W; }
  bool Fits(int i, int j, const Reach& r) const { return i >= r.up && i + r.down < H && j >= r.left && j + r.right < W; }
  const FieldCell& S(int i, int j) const { return sweets[i * W + j]; }
  BlockID M(int i, int j) const { return mods[i * W + j].blockID; }
  bool Hole(int i, int j) const { return M(i, j) == BlockID::empty; }
  CandyType Colour(int i, int j) const { return S(i, j).candyID; }

  bool Anchor(int i, int j) const {
    const FieldCell& s = S(i, j);
    return s.blockID == BlockID::candy && s.candyID != CandyType::nil && !Hole(i, j);
  }
  bool Free(int i, int j) const {
    BlockID m = M(i, j);
    return m != BlockID::ice && m != BlockID::empty;
  }
  bool Mover(int i, int j, CandyType x) const { return Colour(i, j) == x && Free(i, j); }
  // A cell left empty for good (nothing refills it under a cookie) has no candy to trade places
  // with: the swap is refused, so it can't be the move that spares the board its shuffle.
  bool Target(int i, int j) const { return S(i, j).blockID == BlockID::candy && S(i, j).candyID != CandyType::nil && Free(i, j); }
  // A hole's hidden candy never joins a line, so it can't be the third of one either: counting
  // it would report a move the player can't make and the board would never be shuffled.
  bool FarCell(int i, int j, CandyType x) const { return Colour(i, j) == x && !Hole(i, j); }

  Side SideOf(int i, int j, Offset n, CandyType x) const {
    const int ni = i + n.di, nj = j + n.dj;
    if (!On(ni, nj) || Hole(ni, nj)) return Side::nothing;
    return Colour(ni, nj) == x ? Side::pair : Side::split;
  }

  // The shape's own cells, N already classified; the far cell first, the cheapest miss.
  bool Cells(int i, int j, const ShapeInfo& s, const Reach& r, CandyType x) const {
    if (!Fits(i, j, r)) return false;
    if (s.far && !FarCell(i + s.far->di, j + s.far->dj, x)) return false;
    return Mover(i + s.mover.di, j + s.mover.dj, x) && Target(i + s.target.di, j + s.target.dj);
  }
};

constexpr std::array<Reach, kShapeCount> MakeReaches() {
  std::array<Reach, kShapeCount> r{};
  for (size_t k = 0; k < kShapeCount; ++k) r[k] = ReachOf(kShapes[k]);
  return r;
}

constexpr std::array<Reach, kShapeCount> kReach = MakeReaches();

bool IsSplit(const ShapeInfo& s) { return s.far.has_value(); }

}  // namespace

bool ShapeHolds(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i, int j, Shape shape) {
  const Board b(sweets, mods);
  if (!b.On(i, j) || !b.Anchor(i, j)) return false;
  const size_t k = size_t(shape);
  const CandyType x = b.Colour(i, j);
  const Side side = b.SideOf(i, j, kShapes[k].neighbour, x);
  if (side == Side::nothing || (side == Side::split) != IsSplit(kShapes[k])) return false;
  return b.Cells(i, j, kShapes[k], kReach[k], x);
}

std::tuple<bool, int, int> FindOutcome(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods) {
  const Board b(sweets, mods);
  for (int i = 0; i < b.H; ++i)
    for (int j = 0; j < b.W; ++j) {
      if (!b.Anchor(i, j)) continue;
      const CandyType x = b.Colour(i, j);
      // Five shapes per side, sharing that side's N: shapes 1 and 2 also share their target (N)
      // and far cell, so those are looked at once for both.
      for (size_t first = 0; first < kShapes.size(); first += 5) {
        const Offset n = kShapes[first].neighbour;
        const Side side = b.SideOf(i, j, n, x);
        if (side == Side::nothing) continue;
        if (side == Side::split) {
          const Offset far = *kShapes[first].far;
          if (!b.On(i + far.di, j + far.dj) || !b.FarCell(i + far.di, j + far.dj, x) || !b.Target(i + n.di, j + n.dj)) continue;
          for (size_t k = first; k < first + 2; ++k) {
            const Offset m = kShapes[k].mover;
            if (b.Fits(i, j, kReach[k]) && b.Mover(i + m.di, j + m.dj, x)) return {true, 0, 0};
          }
          continue;
        }
        for (size_t k = first + 2; k < first + 5; ++k)
          if (b.Cells(i, j, kShapes[k], kReach[k], x)) return {true, 0, 0};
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
