// The shuffle: its draws on bare grids, three re-coloured candies per call on a real board, the
// end-of-move step shuffling until a move exists, and giving up on a board that never has one.
#include <map>
#include <set>

#include "board/move_search.hpp"
#include "board/shuffle.hpp"
#include "tests/board/board_fixture.hpp"
#include "tests/board/grid_text.hpp"

namespace game::test {
namespace {

using GC = GameController;

TEST(ShuffleDraw, TakesOnlyCandiesOutsideRocksAndEndsWithoutOne) {
  struct Case {
    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> drawable;  // empty: no draw at all
    bool lastCleared = false;                   // the last cell emptied, waiting for a candy
  };
  const Case cases[] = {
      {{"# C", "L R"}, {}, true},                 // rock, cookie, locked tile, cleared cell
      {{"# # #", "# R #"}, {{1, 1}}},
      {{"# I:G", "# #"}, {{0, 1}}},               // under ice
      {{".:B #", "# #"}, {{0, 0}}},               // hidden in a hole
      {{"R C", "# G"}, {{0, 0}, {1, 1}}},
      {{}, {}},                                   // no board
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.rows));
    Grids g = GridsOf(c.rows);
    if (c.lastCleared) g.Clear({{g.sweets.rows() - 1, g.sweets.cols() - 1}});
    qy::Random::Seed(5);
    EXPECT_EQ(board::HasRecolourCandidate(g.sweets, g.mods), !c.drawable.empty());
    std::set<std::pair<int, int>> seen;
    for (int k = 0; k < 200; ++k) {
      auto r = board::DrawRecolouring(g.sweets, g.mods, 6);
      ASSERT_EQ(r.has_value(), !c.drawable.empty());
      if (!r) break;
      EXPECT_GE(r->colour, 0);
      EXPECT_LE(r->colour, 5);
      seen.insert({r->i, r->j});
    }
    const std::set<std::pair<int, int>> drawable(c.drawable.begin(), c.drawable.end());
    EXPECT_EQ(seen, drawable);
  }
}

class Shuffle : public BoardFixture {
 protected:
  // No line and no move.
  const std::vector<std::string> kNoMove{"R G B Y", "G B Y R", "B Y R G", "Y R G B"};

  bool AnyMove() { return std::get<0>(gc().FindOutcome()); }
  std::string AlertText() {
    return gc().ui<UIController>()->alertPanelRect->objectRef()->FindDescendant("#AlertTxt")->GetComponent<qy::Text>()->text;
  }
};

// Every row holds a move, so three re-coloured cells always leave one and the call's own
// end-of-move step shuffles no further.
const std::vector<std::string> kManyMoves{"R R G R B B", "G G B G Y Y", "B B Y B R R", "Y Y R Y G G"};

bool HasLine(const Grid<GameController::FieldCell>& s) {
  auto c = [&](int i, int j) { return s.Contains(i, j) ? int(s(i, j).candyID) : -9; };
  for (int i = 0; i < s.rows(); ++i)
    for (int j = 0; j < s.cols(); ++j)
      if ((c(i, j) == c(i, j + 1) && c(i, j) == c(i, j + 2)) || (c(i, j) == c(i + 1, j) && c(i, j) == c(i + 2, j))) return true;
  return false;
}

TEST_F(Shuffle, EachCallGivesThreeDrawnCandiesTheirNewColourAndSprite) {
  Load(kManyMoves);
  // Without crush effects each re-coloured candy logs "Error" and is re-coloured all the same.
  for (auto& p : GC::FieldCell::particle) p = {};
  // The first seed whose draws make no line, so the set-up scan leaves them as they are.
  uint64_t seed = 1;
  std::map<std::pair<int, int>, int> drawn;
  for (;; ++seed) {
    qy::Random::Seed(seed);
    auto grid = GC::sweets;
    drawn.clear();
    for (int k = 0; k < 3; ++k) {
      auto d = *board::DrawRecolouring(GC::sweets, GC::mods, 6);
      drawn[{d.i, d.j}] = d.colour;
      grid(d.i, d.j).candyID = CandyType(d.colour);
    }
    if (!HasLine(grid)) break;
  }
  auto before = GC::sweets;
  qy::LogCapture log;
  qy::Random::Seed(seed);
  gc().MixCandies();
  EXPECT_EQ(AlertText(), "Refresh...");
  EXPECT_EQ(log.Count("Error"), 3u);
  for (int i = 0; i < GC::sweets.rows(); ++i)
    for (int j = 0; j < GC::sweets.cols(); ++j) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      const auto& s = GC::sweets(i, j);
      auto d = drawn.find({i, j});
      if (d == drawn.end()) {
        EXPECT_EQ(s.candyID, before(i, j).candyID);
        continue;
      }
      EXPECT_EQ(int(s.candyID), d->second);
      EXPECT_EQ(s.cell->GetComponent<qy::SpriteRenderer>()->sprite, gc().itemData.candies[size_t(d->second)].itemSprite);
      EXPECT_FLOAT_EQ(s.cell->localScale().x, GC::candySize[size_t(d->second)] * 0.9f);
    }
  EXPECT_TRUE(AnyMove());
}

TEST_F(Shuffle, ARecolouredCandyBurstsInItsNewColour) {
  Load(kManyMoves);
  auto before = GC::sweets;
  qy::Random::Seed(2);
  gc().MixCandies();
  int changed = 0;
  for (int i = 0; i < GC::sweets.rows(); ++i)
    for (int j = 0; j < GC::sweets.cols(); ++j) {
      const auto& s = GC::sweets(i, j);
      if (s.candyID == before(i, j).candyID) continue;
      ++changed;
      const auto& p = GC::FieldCell::particle(i, j);
      ASSERT_EQ(p->spriteCount(), 1);
      EXPECT_EQ(p->sprites[0], gc().candyCrushSprites[size_t(s.candyID)]);
    }
  EXPECT_GE(changed, 1);
}

TEST_F(Shuffle, ABoardWithoutAMoveIsShuffledUntilItHasOneAndCostsNothing) {
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Load(kNoMove);
    Step(330);  // past the opening greeting
    qy::Random::Seed(seed);
    ASSERT_FALSE(AnyMove());
    const int goal = GC::gameInfo->targetInfo.entries().front().second.targetCount;
    qy::Audio::TakePlayed();
    gc().canTouch = false;
    gc().OnCandyProcessesEnded(false, true);
    EXPECT_TRUE(AnyMove());
    EXPECT_TRUE(gc().canTouch);
    EXPECT_EQ(AlertText(), "Refresh...");
    EXPECT_EQ(GC::gameInfo->currentMoves, 20);
    EXPECT_EQ(GC::gameInfo->currentScore, 0);
    EXPECT_EQ(GC::gameInfo->targetInfo.entries().front().second.targetCount, goal);
    EXPECT_FALSE(GC::gameInfo->isLevelLose);
    auto played = qy::Audio::TakePlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "candyCrush"), 0);
  }
}

TEST_F(Shuffle, ABoardWhereOnlyAMultiCandyMakesALineIsShuffled) {
  // B and M swapped would clear R R M; the search matches colours alone, so it finds no move.
  Load({"R R B M", "G B Y R", "B Y R G", "Y R G B"});
  Step(330);
  ASSERT_EQ(At(0, 3), CandyType::multi);
  ASSERT_FALSE(AnyMove());
  gc().canTouch = false;
  gc().OnCandyProcessesEnded(false, true);
  EXPECT_EQ(AlertText(), "Refresh...");
  EXPECT_TRUE(AnyMove());
}

TEST_F(Shuffle, ABoardThatCanNeverHaveAMoveEndsTheLevelAsLost) {
  const std::vector<std::vector<std::string>> boards = {
      {"R G", "G R"},                              // too small for a line
      {"I:R I:G I:B", "I:G I:B I:R", "I:B I:R I:G"},  // every candy under ice
      {"# # #", "# C #"},                          // no candy to draw at all
  };
  for (auto& rows : boards) {
    SCOPED_TRACE(::testing::PrintToString(rows));
    qy::LogCapture log;
    Save::Level l = MakeLevel(rows);
    l.levelNum = 7;
    Load(l, rows);
    // The end of the set-up scan already searched, shuffled and gave up.
    EXPECT_TRUE(log.Contains("Level 7", qy::LogLevel::error));
    EXPECT_EQ(log.Count("no shuffle gives the board a move"), 1u);
    EXPECT_TRUE(GC::gameInfo->isLevelLose);
    EXPECT_TRUE(gc().canTouch);
    EXPECT_EQ(GC::gameInfo->currentMoves, 20);
    // The lose pop-up waits for the fade-in and the greeting, then arrives.
    Step(600);
    auto label = gc().ui<UIController>()->losePanelRect->objectRef()->FindDescendant("#AlertTxt1");
    EXPECT_EQ(label->GetComponent<qy::Text>()->text, "Out of moves!");
    EXPECT_NEAR(gc().ui<UIController>()->losePanelRect->LocalPosition().y, 0, 1e-3);
    EXPECT_EQ(log.Count("Interstitial moment: afterLose"), 1u);
    // A later end of a move changes nothing more.
    gc().OnCandyProcessesEnded(false, true);
    EXPECT_EQ(log.Count("no shuffle gives the board a move"), 1u);
  }
}

}  // namespace
}  // namespace game::test
