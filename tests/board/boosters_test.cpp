// What each booster hits, on bare text grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "board/boosters.hpp"
#include "tests/board/grid_text.hpp"

namespace game::test {
namespace {

using board::BoosterID;
using board::HitEffect;
using Cells = std::vector<std::pair<int, int>>;

// Runs the booster rules on boards written as text, with no scene or engine. HitsOf turns the rows
// into a grid of sweets and a grid of mods, asks BoosterHits what a drop on one cell hits, and
// keeps only the positions. The tests compare these lists in order, so the row-by-row order counts
// as well as the cells. EffectAt is tested apart, with one kind of cell per column.
Cells HitsOf(BoosterID id, const std::vector<std::string>& rows, int r, int c) {
  Grids g = GridsOf(rows);
  Cells out;
  for (auto& m : board::BoosterHits(id, g.sweets, g.mods, r, c)) out.emplace_back(m.i, m.j);
  return out;
}

TEST(BoosterHits, BombTakesItsSquareOnTheBoardAndLeavesLocksAndHoles) {
  struct Case {
    const char* what;
    std::vector<std::string> board;
    int r, c;
    Cells hits;
  };
  // On three rows of three, a corner drop keeps 4 cells of the square, an edge drop 6 and the
  // middle all 9: the part over the edge is cut off, not shifted inwards.
  const std::vector<std::string> plain{"R G B", "G B Y", "B Y R"};
  const Case cases[] = {
      {"top-left corner: 4 cells", plain, 0, 0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {"bottom-right corner: 4 cells", plain, 2, 2, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
      {"edge: 6 cells", plain, 0, 1, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
      {"middle: 9 cells, rows outer", plain, 1, 1, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}},
      {"ice, rock and cookie are hit; lock and hole are not",
       {"I:R # C", "L G .", "B Y R"}, 1, 1, {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {2, 0}, {2, 1}, {2, 2}}},
      {"a hole hides its candy from the bomb", {". .:R", ". L"}, 0, 0, {}},
      {"dropped on a hole, the candies around it are hit", {"R .", "G B"}, 0, 1, {{0, 0}, {1, 0}, {1, 1}}},
      {"a cleared cell waiting for its candy holds nothing", {"0 R"}, 0, 0, {{0, 1}}},
  };
  for (const Case& k : cases) EXPECT_EQ(HitsOf(BoosterID::bomb, k.board, k.r, k.c), k.hits) << k.what;
}

TEST(BoosterHits, ColorFinderTakesEveryCandyOfTheColourAlsoUnderIce) {
  struct Case {
    const char* what;
    int r, c;
    Cells hits;
  };
  // Reds: open at [0,0] and [2,2], under ice at [1,2], hidden in the hole at [2,0].
  const std::vector<std::string> board{"R G #", "C L I:R", ".:R B R"};
  const Case cases[] = {
      {"on a red", 0, 0, {{0, 0}, {1, 2}, {2, 2}}},
      {"on the iced red", 1, 2, {{0, 0}, {1, 2}, {2, 2}}},
      {"on a green: the only green", 0, 1, {{0, 1}}},
      {"on a rock: nothing", 0, 2, {}},
      {"on a cookie: nothing", 1, 0, {}},
      {"on a locked tile: nothing", 1, 1, {}},
      {"on a hole, though it hides a red: nothing", 2, 0, {}},
  };
  for (const Case& k : cases) EXPECT_EQ(HitsOf(BoosterID::colorFinder, board, k.r, k.c), k.hits) << k.what;
}

TEST(BoosterHits, ColorFinderOnAMultiCandyTakesTheMultiCandies) {
  // A multi candy counts here as a colour of its own, so the reds and the green and blue beside it
  // are left alone.
  EXPECT_EQ(HitsOf(BoosterID::colorFinder, {"M R M", "G M B"}, 0, 0), (Cells{{0, 0}, {0, 2}, {1, 1}}));
}

TEST(BoosterHits, MultiCandyFitsOnlyAPlainCandy) {
  struct Case {
    const char* what;
    int r, c;
    bool fits;
  };
  const std::vector<std::string> board{"R I:G # C", "L . 0 M"};
  const Case cases[] = {
      {"plain candy", 0, 0, true}, {"iced candy", 0, 1, false}, {"rock", 0, 2, false},   {"cookie", 0, 3, false},
      {"locked tile", 1, 0, false}, {"hole", 1, 1, false},      {"cleared cell", 1, 2, false}, {"a multi candy", 1, 3, true},
  };
  for (const Case& k : cases) {
    // A fit hits the drop cell alone; a refusal is an empty list.
    const Cells want = k.fits ? Cells{{k.r, k.c}} : Cells{};
    EXPECT_EQ(HitsOf(BoosterID::multiCandy, board, k.r, k.c), want) << k.what;
  }
}

TEST(BoosterHits, EffectPerCellKind) {
  Grids g = GridsOf({"R I:G # C L . 0"});
  const HitEffect want[] = {HitEffect::candy, HitEffect::ice,  HitEffect::rock, HitEffect::cookie,
                            HitEffect::none,  HitEffect::none, HitEffect::none};
  // The last three columns, a lock, a hole and a cleared cell, have nothing to hit.
  for (int j = 0; j < 7; ++j) EXPECT_EQ(board::EffectAt(g.sweets, g.mods, 0, j), want[j]) << "column " << j;
  // The grid has one row and seven columns, so [5, 5] is out of range and has to give none.
  EXPECT_EQ(board::EffectAt(g.sweets, g.mods, 5, 5), HitEffect::none) << "off the board";
  EXPECT_TRUE(board::BoosterHits(BoosterID::none, g.sweets, g.mods, 0, 0).empty());
}

}  // namespace
}  // namespace game::test
