// Fall packing and refill entry on one column, without a scene.
#include <gtest/gtest.h>

#include "board/falling.hpp"
#include "tests/board/text_board.hpp"

namespace game::test {
namespace {

struct FallCase {
  const char* name;
  const char* column;                         // top to bottom, board-text tokens
  std::vector<std::pair<int, int>> cleared;   // cells the clearing emptied
  const char* packed;                         // the column after packing
  std::vector<int> refill;                    // rows that get a new candy, in fill order
};

const FallCase kFalls[] = {
    {"candies above fall in order", "R G B Y", {{2, 0}, {3, 0}}, "**RG", {1, 0}},
    {"a gap between candies closes", "R G B Y", {{1, 0}, {3, 0}}, "**RB", {1, 0}},
    {"nothing to fall: the top refills", "R G B", {{0, 0}}, "*GB", {0}},
    {"a rock holds the candies above it", "R # G B", {{2, 0}, {3, 0}}, "R-**", {}},
    {"under a rock nothing refills", "R G # B", {{0, 0}, {3, 0}}, "*G-*", {0}},
    {"a rock on top: no entry at all", "# G B", {{2, 0}}, "-*G", {}},
    {"a locked tile stops the fall", "R G L B ?", {{3, 0}, {4, 0}}, "RG-**", {}},
    {"a cookie stops the fall", "R C G", {{2, 0}}, "R**", {}},
    {"ice is no blocker", "R I:G B", {{2, 0}}, "*RG", {0}},
    {"entry stops above the first blocker below a candy", "G B # R", {{0, 0}, {1, 0}}, "**-R", {1, 0}},
    // A cell of an unknown code never holds a candy: candies pass it, the refill leaves it.
    {"an unknown code mid-column stays empty", "R 40 B", {{2, 0}}, "**R", {0}},
    {"an unknown code on top stays empty", "40 G B", {{2, 0}}, "**G", {1}},
};

TEST(FallRules, PackColumnThenRefillRows) {
  for (auto& c : kFalls) {
    SCOPED_TRACE(c.name);
    TextBoard b(ColumnRows(c.column));
    for (auto [i, j] : c.cleared) b.Clear({{i, j}});
    board::PackColumn(b.sweets, b.mods, 0);
    EXPECT_EQ(b.Column(0), c.packed);
    EXPECT_EQ(board::RefillRows(b.sweets, b.mods, 0), c.refill);
  }
}

TEST(FallRules, PackingMovesTheCandyEntryAndOnlyItsOwnColumn) {
  TextBoard b({"R G", "B Y", "P O"});
  b.Clear({{2, 0}, {2, 1}});
  board::PackColumn(b.sweets, b.mods, 0);
  EXPECT_EQ(b.Column(0), "*RB");
  EXPECT_EQ(b.Column(1), "GY*");
  // Indexes are the caller's to renew; packing leaves them where the cells are.
  EXPECT_EQ(*b.sweets(2, 0).index, board::FieldCell::Index(2, 0));
}

TEST(FallRules, BlockersAreRocksLockedTilesAndCookies) {
  using B = Save::BlockID;
  for (B m : {B::block, B::locked, B::cookie}) EXPECT_TRUE(board::IsFallBlocker(m)) << int(m);
  for (B m : {B::nil, B::empty, B::candy, B::ice}) EXPECT_FALSE(board::IsFallBlocker(m)) << int(m);
}

}  // namespace
}  // namespace game::test
