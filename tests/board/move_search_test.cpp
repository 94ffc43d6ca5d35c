// The move search on bare grids: every shape, its bound, its roles on ice and holes, and a
// cross-check against trying every swap.
#include <gtest/gtest.h>

#include <random>

#include "board/move_search.hpp"
#include "tests/board/grid_text.hpp"

namespace game::test {
namespace {

using board::Shape;
using CandyType = Save::CandyType;
using BlockID = Save::BlockID;

struct Off {
  int di, dj;
};

// The shapes as the rules table lists them: the cells each needs beyond the anchor (up, down,
// left, right), then its mover, its target and, for a split line, its far cell.
struct ShapeCase {
  Shape shape;
  const char* name;
  int up, down, left, right;
  Off mover, target;
  bool split;
  Off far;
};

const ShapeCase kShapeTable[] = {
    {Shape::R1, "R1", 1, 0, 0, 2, {-1, 1}, {0, 1}, true, {0, 2}},
    {Shape::R2, "R2", 0, 1, 0, 2, {1, 1}, {0, 1}, true, {0, 2}},
    {Shape::R3, "R3", 1, 0, 0, 2, {-1, 2}, {0, 2}, false, {}},
    {Shape::R4, "R4", 0, 1, 0, 2, {1, 2}, {0, 2}, false, {}},
    {Shape::R5, "R5", 0, 0, 0, 3, {0, 3}, {0, 2}, false, {}},
    {Shape::L1, "L1", 1, 0, 2, 0, {-1, -1}, {0, -1}, true, {0, -2}},
    {Shape::L2, "L2", 0, 1, 2, 0, {1, -1}, {0, -1}, true, {0, -2}},
    {Shape::L3, "L3", 1, 0, 2, 0, {-1, -2}, {0, -2}, false, {}},
    {Shape::L4, "L4", 0, 1, 2, 0, {1, -2}, {0, -2}, false, {}},
    {Shape::L5, "L5", 0, 0, 3, 0, {0, -3}, {0, -2}, false, {}},
    {Shape::D1, "D1", 0, 2, 1, 0, {1, -1}, {1, 0}, true, {2, 0}},
    {Shape::D2, "D2", 0, 2, 0, 1, {1, 1}, {1, 0}, true, {2, 0}},
    {Shape::D3, "D3", 0, 2, 1, 0, {2, -1}, {2, 0}, false, {}},
    {Shape::D4, "D4", 0, 2, 0, 1, {2, 1}, {2, 0}, false, {}},
    {Shape::D5, "D5", 0, 3, 0, 0, {3, 0}, {2, 0}, false, {}},
    {Shape::U1, "U1", 2, 0, 1, 0, {-1, -1}, {-1, 0}, true, {-2, 0}},
    {Shape::U2, "U2", 2, 0, 0, 1, {-1, 1}, {-1, 0}, true, {-2, 0}},
    {Shape::U3, "U3", 2, 0, 1, 0, {-2, -1}, {-2, 0}, false, {}},
    {Shape::U4, "U4", 2, 0, 0, 1, {-2, 1}, {-2, 0}, false, {}},
    {Shape::U5, "U5", 3, 0, 0, 0, {-3, 0}, {-2, 0}, false, {}},
};

Off NeighbourOf(const ShapeCase& c) {
  if (c.target.di == 0) return {0, c.target.dj > 0 ? 1 : -1};
  return {c.target.di > 0 ? 1 : -1, 0};
}

// The smallest board a shape fits on, every cell a colour of its own but the shape's reds:
// anchor, mover, and the far cell or the partner. `variant` changes one role's cell.
struct ShapeBoard {
  std::vector<std::vector<std::string>> cells;
  int ai, aj;
  std::string& at(Off o) { return cells[size_t(ai + o.di)][size_t(aj + o.dj)]; }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (auto& r : cells) {
      std::string line;
      for (auto& t : r) line += t + " ";
      out.push_back(line);
    }
    return out;
  }
};

ShapeBoard BoardFor(const ShapeCase& c) {
  ShapeBoard b;
  const int H = c.up + 1 + c.down, W = c.left + 1 + c.right;
  b.cells.assign(size_t(H), std::vector<std::string>(size_t(W), "-"));
  b.ai = c.up;
  b.aj = c.left;
  b.at({0, 0}) = "R";
  b.at(c.mover) = "R";
  if (c.split) b.at(c.far) = "R";
  else b.at(NeighbourOf(c)) = "R";
  return b;
}

// The board with the rows or columns beyond one side of the anchor cut down by one.
ShapeBoard Cropped(ShapeBoard b, char side) {
  if (side == 'u') { b.cells.erase(b.cells.begin()); --b.ai; }
  if (side == 'd') b.cells.pop_back();
  if (side == 'l') { for (auto& r : b.cells) r.erase(r.begin()); --b.aj; }
  if (side == 'r') for (auto& r : b.cells) r.pop_back();
  return b;
}

bool Holds(const ShapeBoard& b, Shape s) {
  Grids g = GridsOf(b.Rows());
  return board::ShapeHolds(g.sweets, g.mods, b.ai, b.aj, s);
}
bool AnyMove(const std::vector<std::string>& rows) {
  Grids g = GridsOf(rows);
  return std::get<0>(board::FindOutcome(g.sweets, g.mods));
}

TEST(MoveSearch, TheShapeTableIsTheSearchTable) {
  ASSERT_EQ(std::size(kShapeTable), board::kShapes.size());
  for (size_t k = 0; k < board::kShapes.size(); ++k) {
    const auto& c = kShapeTable[k];
    const auto& s = board::kShapes[k];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.shape, c.shape);
    EXPECT_EQ(s.mover.di, c.mover.di);
    EXPECT_EQ(s.mover.dj, c.mover.dj);
    EXPECT_EQ(s.target.di, c.target.di);
    EXPECT_EQ(s.target.dj, c.target.dj);
    EXPECT_EQ(s.far.has_value(), c.split);
  }
}

TEST(MoveSearch, EveryShapeHoldsOnTheSmallestBoardItFits) {
  for (auto& c : kShapeTable) {
    auto b = BoardFor(c);
    SCOPED_TRACE(std::string(c.name) + " on " + ::testing::PrintToString(b.Rows()));
    EXPECT_TRUE(Holds(b, c.shape));
    EXPECT_TRUE(AnyMove(b.Rows()));
  }
}

TEST(MoveSearch, EveryShapeFailsOneCellShortOfEachBound) {
  for (auto& c : kShapeTable) {
    const std::pair<char, int> sides[] = {{'u', c.up}, {'d', c.down}, {'l', c.left}, {'r', c.right}};
    for (auto [side, need] : sides) {
      if (need == 0) continue;
      auto b = Cropped(BoardFor(c), side);
      SCOPED_TRACE(std::string(c.name) + " cut at " + side + ": " + ::testing::PrintToString(b.Rows()));
      bool holds = true;
      ASSERT_NO_THROW(holds = Holds(b, c.shape));
      EXPECT_FALSE(holds);
      EXPECT_FALSE(AnyMove(b.Rows()));
    }
  }
}

TEST(MoveSearch, RolesUnderIceAndInHoles) {
  struct Variant {
    const char* what;
    bool onMover;  // else on the target
    const char* mark;
    bool holds;
  };
  // Ice and holes stop the two cells that move; a hole stops N on any side.
  const Variant variants[] = {
      {"mover under ice", true, "I:", false},
      {"mover in a hole", true, ".:", false},
      {"target under ice", false, "I:", false},
      {"target in a hole", false, ".:", false},
  };
  for (auto& c : kShapeTable) {
    for (auto& v : variants) {
      auto b = BoardFor(c);
      std::string& cell = v.onMover ? b.at(c.mover) : b.at(c.target);
      cell = v.mark + (cell == "-" ? std::string("G") : cell);
      SCOPED_TRACE(std::string(c.name) + ", " + v.what + ": " + ::testing::PrintToString(b.Rows()));
      EXPECT_EQ(Holds(b, c.shape), v.holds);
      EXPECT_FALSE(AnyMove(b.Rows()));
    }
    // A target cell left empty for good has no candy to trade places with.
    {
      auto b = BoardFor(c);
      Grids g = GridsOf(b.Rows());
      g.Clear({{b.ai + c.target.di, b.aj + c.target.dj}});
      EXPECT_FALSE(board::ShapeHolds(g.sweets, g.mods, b.ai, b.aj, c.shape)) << c.name << " into an empty cell";
      EXPECT_FALSE(std::get<0>(board::FindOutcome(g.sweets, g.mods))) << c.name << " into an empty cell";
    }
    // The anchor, and a partner, may lie under ice; a partner in a hole is no partner.
    auto iced = BoardFor(c);
    iced.at({0, 0}) = "I:R";
    if (!c.split) iced.at(NeighbourOf(c)) = "I:R";
    EXPECT_TRUE(Holds(iced, c.shape)) << c.name << " with the anchor and partner iced";
    auto anchorInHole = BoardFor(c);
    anchorInHole.at({0, 0}) = ".:R";
    EXPECT_FALSE(Holds(anchorInHole, c.shape)) << c.name << " from an anchor in a hole";
    if (!c.split) {
      auto partnerInHole = BoardFor(c);
      partnerInHole.at(NeighbourOf(c)) = ".:R";
      EXPECT_FALSE(Holds(partnerInHole, c.shape)) << c.name << " with its partner in a hole";
    } else {
      // A far cell under ice still joins the line; one hidden in a hole never does.
      auto farIced = BoardFor(c);
      farIced.at(c.far) = "I:R";
      EXPECT_TRUE(Holds(farIced, c.shape)) << c.name << " with its far cell iced";
      auto farInHole = BoardFor(c);
      farInHole.at(c.far) = ".:R";
      EXPECT_FALSE(Holds(farInHole, c.shape)) << c.name << " with its far cell hidden in a hole";
      EXPECT_FALSE(AnyMove(farInHole.Rows())) << c.name << " with its far cell hidden in a hole";
    }
  }
}

TEST(MoveSearch, SplitAndPairLines) {
  struct Case {
    std::vector<std::string> rows;
    int i, j;
    Shape shape;
  };
  const Case cases[] = {
      {{"- R -", "R G R"}, 1, 0, Shape::R1},  // X Y X with an X above Y, from the left X
      {{"- R -", "R G R"}, 1, 2, Shape::L1},  // and from the right X
      {{"R R G R"}, 0, 0, Shape::R5},         // X X Y X
      {{"R G R R"}, 0, 3, Shape::L5},
      {{"R", "R", "G", "R"}, 0, 0, Shape::D5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.rows));
    Grids g = GridsOf(c.rows);
    EXPECT_TRUE(board::ShapeHolds(g.sweets, g.mods, c.i, c.j, c.shape));
    EXPECT_EQ(board::FindOutcome(g.sweets, g.mods), std::make_tuple(true, 0, 0));
  }
}

TEST(MoveSearch, NoMoveBoards) {
  const std::vector<std::vector<std::string>> boards = {
      {"R R G M"},                        // only a multi candy could make the line
      {"- M -", "R G R"},                 // the same, into the middle of a split line
      {"M M G M"},                        // multi candies match each other: a move
      {"R R # R"},                        // a rock never swaps
      {"R R L R"},
      {"R R C R"},
      {"R G", "G R"},                     // too small for three in a line
      {"I:R I:G I:R", "I:G I:R I:G", "I:R I:G I:R"},  // every candy under ice
      {},                                 // no board at all
  };
  const bool expected[] = {false, false, true, false, false, false, false, false, false};
  for (size_t k = 0; k < boards.size(); ++k) {
    SCOPED_TRACE(::testing::PrintToString(boards[k]));
    Grids g = GridsOf(boards[k]);
    EXPECT_EQ(board::FindOutcome(g.sweets, g.mods), std::make_tuple(expected[k], 0, 0));
  }
}

// A cell whose candy was cleared and never refilled (below a rock) holds nothing to swap.
TEST(MoveSearch, ACellWaitingForItsCandyIsNoSwapTarget) {
  struct Case {
    std::vector<std::string> rows;
    int i, j;  // the cell left waiting
  };
  const Case cases[] = {
      {{"R R -", "- - R"}, 0, 2},      // R R _ with an R below the gap
      {{"R -", "R -", "- R"}, 2, 0},   // the same down a column
      {{"- R -", "R - R"}, 1, 1},      // a split line whose middle waits
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.rows));
    Grids g = GridsOf(c.rows);
    EXPECT_TRUE(std::get<0>(board::FindOutcome(g.sweets, g.mods)));  // with a candy there, a move
    g.sweets(c.i, c.j).candyID = CandyType::nil;
    EXPECT_FALSE(std::get<0>(board::FindOutcome(g.sweets, g.mods)));
  }
}

// Whether some swap of two free candies leaves a line of three through either of them.
bool BruteForceMove(const Grids& g) {
  auto s = g.sweets;
  const auto& m = g.mods;
  auto free = [&](int i, int j) {
    if (!s.Contains(i, j) || s(i, j).blockID != BlockID::candy || s(i, j).candyID == CandyType::nil) return false;
    BlockID b = m(i, j).blockID;
    return b != BlockID::ice && b != BlockID::empty;
  };
  auto colour = [&](int i, int j) -> int {
    if (!s.Contains(i, j) || s(i, j).blockID != BlockID::candy || m(i, j).blockID == BlockID::empty) return -1000 - i * 50 - j;
    return int(s(i, j).candyID);
  };
  auto lineThrough = [&](int i, int j) {
    const int c = colour(i, j);
    int h = 1, v = 1;
    for (int k = 1; colour(i, j - k) == c; ++k) ++h;
    for (int k = 1; colour(i, j + k) == c; ++k) ++h;
    for (int k = 1; colour(i - k, j) == c; ++k) ++v;
    for (int k = 1; colour(i + k, j) == c; ++k) ++v;
    return h >= 3 || v >= 3;
  };
  for (int i = 0; i < s.rows(); ++i)
    for (int j = 0; j < s.cols(); ++j)
      for (auto [ni, nj] : {std::pair{i, j + 1}, std::pair{i + 1, j}}) {
        if (!free(i, j) || !free(ni, nj)) continue;
        std::swap(s(i, j).candyID, s(ni, nj).candyID);
        bool line = lineThrough(i, j) || lineThrough(ni, nj);
        std::swap(s(i, j).candyID, s(ni, nj).candyID);
        if (line) return true;
      }
  return false;
}

bool HasLine(const Grids& g) {
  for (int i = 0; i < g.sweets.rows(); ++i)
    for (int j = 0; j < g.sweets.cols(); ++j) {
      auto c = [&](int a, int b) { return g.sweets.Contains(a, b) && g.sweets(a, b).blockID == BlockID::candy ? int(g.sweets(a, b).candyID) : -9; };
      if (c(i, j) < 0) continue;
      if (c(i, j) == c(i, j + 1) && c(i, j) == c(i, j + 2)) return true;
      if (c(i, j) == c(i + 1, j) && c(i, j) == c(i + 2, j)) return true;
    }
  return false;
}

// Every line one swap can make is found from one of its cells, and nothing else is found.
TEST(MoveSearch, AgreesWithTryingEverySwapOnSeededBoards) {
  std::mt19937 rng(20261223);
  const char* tokens[] = {"R", "G", "B", "Y", "M", "I:R", "I:G", "#", "C", "L", ".:R", ".:G"};
  int withMove = 0, without = 0;
  for (int n = 0; n < 3000; ++n) {
    const int H = 2 + int(rng() % 5), W = 2 + int(rng() % 5);
    std::vector<std::string> rows;
    for (int i = 0; i < H; ++i) {
      std::string r;
      for (int j = 0; j < W; ++j) r += std::string(tokens[rng() % (rng() % 4 == 0 ? 12 : 5)]) + " ";
      rows.push_back(r);
    }
    Grids g = GridsOf(rows);
    if (HasLine(g)) continue;
    const bool expected = BruteForceMove(g);
    ASSERT_EQ(std::get<0>(board::FindOutcome(g.sweets, g.mods)), expected) << ::testing::PrintToString(rows);
    (expected ? withMove : without) += 1;
  }
  EXPECT_GT(withMove, 200);
  EXPECT_GT(without, 200);
}

}  // namespace
}  // namespace game::test
