// Cookies spreading: which cells may take one, what a spread leaves in the grids and the scene,
// and when the end of a move lets one spread.
#include "board/cookies.hpp"
#include "tests/board/board_fixture.hpp"
#include "tests/board/grid_text.hpp"

namespace game::test {
namespace {

using GC = GameController;
using Cells = std::vector<std::pair<int, int>>;

Cells Candidates(const std::vector<std::string>& rows) {
  Grids g = GridsOf(rows);
  Cells out;
  for (auto& c : board::CookieCandidates(g.mods)) out.push_back({c.i, c.j});
  return out;
}

TEST(CookieCandidates, NeighboursOfCookiesThatMayTakeOne) {
  struct Case {
    std::vector<std::string> rows;
    Cells cells;
  };
  const Case cases[] = {
      {{"R G B", "G B R"}, {}},                          // no cookie
      {{"C . R", "L R G"}, {}},                          // walled in by a hole, a locked tile, the edge
      {{"C C", "L ."}, {}},                              // cookies next to each other only
      {{"R I:G R", "# C G"}, {{0, 1}, {1, 0}, {1, 2}}},  // ice and rock are taken, never diagonal
      {{"C R C"}, {{0, 1}}},                             // next to two cookies: once
      {{"R G", "C B", "Y P"}, {{0, 0}, {1, 1}, {2, 0}}}, // reading order
  };
  for (auto& c : cases) EXPECT_EQ(Candidates(c.rows), c.cells) << ::testing::PrintToString(c.rows);
}

class Cookies : public BoardFixture {
 protected:
  // Clip names: cookie_pop plays the clip "cookiePop".
  std::vector<std::string> Played() { return qy::Audio::TakePlayed(); }
  int CountPlayed(const std::vector<std::string>& played, const char* name) {
    return int(std::count(played.begin(), played.end(), name));
  }
};

TEST_F(Cookies, ASpreadSwallowsTheCellAndPutsACookieObjectThere) {
  struct Case {
    std::vector<std::string> rows;
    int i, j;  // the one candidate
    bool hadMod;
  };
  const Case cases[] = {
      {{"C R .", ". . .", "G B Y", "Y Y O", "O P Y"}, 0, 1, false},    // a candy
      {{"C I:R .", ". . .", "G B Y", "Y Y O", "O P Y"}, 0, 1, true},   // an iced candy loses both
      {{"C # .", ". . .", "G B Y", "Y Y O", "O P Y"}, 0, 1, true},     // a rock
  };  // the last two rows hold a move, so nothing is shuffled
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.rows));
    Load(c.rows);
    auto candy = GC::sweets(c.i, c.j).cell;
    auto mod = GC::mods(c.i, c.j).cell;
    ASSERT_EQ(bool(mod), c.hadMod);
    Played();
    gc().CookiesAdd();
    const auto& s = GC::sweets(c.i, c.j);
    const auto& m = GC::mods(c.i, c.j);
    EXPECT_EQ(s.blockID, BlockID::nil);
    EXPECT_EQ(s.candyID, CandyType::nil);
    EXPECT_FALSE(s.cell);
    if (candy.life()) {
      EXPECT_FALSE(candy);
    }
    if (c.hadMod) {
      EXPECT_FALSE(mod);
    }
    EXPECT_EQ(m.blockID, BlockID::cookie);
    ASSERT_TRUE(m.cell);
    EXPECT_EQ(m.cell->name(), "cookie[" + std::to_string(c.i) + "," + std::to_string(c.j) + "]");
    EXPECT_EQ(m.cell->tag(), "FieldObject");
    EXPECT_EQ(m.cell->GetComponent<qy::SpriteRenderer>()->sprite, gc().itemData.other[2].itemSprite);
    EXPECT_NEAR(m.cell->position().z, GC::blocks(c.i, c.j)->position().z - 5, 1e-4);
    EXPECT_EQ(CountPlayed(Played(), "cookiePop"), 1);
  }
}

TEST_F(Cookies, AWalledInCookieChangesNothingAndMakesNoSound) {
  Load({"C . G", "L R B", "G B Y", "Y Y O", "O P Y"});
  Played();
  gc().CookiesAdd();
  EXPECT_EQ(GC::mods(0, 0).blockID, BlockID::cookie);
  EXPECT_EQ(GC::mods(1, 1).blockID, BlockID::nil);
  EXPECT_EQ(CountPlayed(Played(), "cookiePop"), 0);
}

TEST_F(Cookies, TheEndOfAMoveSpreadsOneCookieOnlyAfterAClearingThatSparedThem) {
  struct Case {
    bool candyDeleted, cookieDeleted;
    int spreads;
  };
  const Case cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
  // A move is left in the last row, so nothing is shuffled.
  const std::vector<std::string> rows{"C R G B", "G B R Y", "R R Y R"};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.candyDeleted) + " " + std::to_string(c.cookieDeleted));
    Load(rows);
    gc().isCandyDeletedYet = c.candyDeleted;
    gc().isCookieDeleted = c.cookieDeleted;
    Played();
    gc().OnCandyProcessesEnded(false, true);
    EXPECT_EQ(gc().CountSpecialBlocks(BlockID::cookie), 1 + c.spreads);
    EXPECT_EQ(CountPlayed(Played(), "cookiePop"), c.spreads);
    // A cookie destroyed by the clearing keeps the flag for the next move.
    EXPECT_EQ(gc().isCandyDeletedYet, c.candyDeleted && c.cookieDeleted);
  }
}

TEST_F(Cookies, TheRefillPassesOverANewCookie) {
  Load({"R G B", "C Y O", "G B P", "Y Y O", "O P Y"});
  qy::Random::Seed(1);
  gc().CookiesAdd();  // into [0, 0], [1, 1] or [2, 0]
  int ci = -1, cj = -1;
  for (auto [i, j] : Cells{{0, 0}, {1, 1}, {2, 0}})
    if (GC::mods(i, j).blockID == BlockID::cookie) ci = i, cj = j;
  ASSERT_GE(ci, 0);
  gc().AddCandies();
  Settle();
  EXPECT_EQ(GC::sweets(ci, cj).candyID, CandyType::nil);
  EXPECT_FALSE(GC::sweets(ci, cj).cell);
}

}  // namespace
}  // namespace game::test
