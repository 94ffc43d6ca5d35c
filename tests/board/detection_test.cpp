#include <map>

#include "tests/board/board_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;

// Which cells of a line the first clearing of a play-mode scan takes.
struct LineCase {
  const char* row;
  std::vector<int> cleared;
};

class Detection : public BoardFixture {
 protected:
  // Live candy objects before the scan; the first clearing destroys exactly the cleared ones.
  std::vector<int> FirstClearing(bool vertical, int n) {
    std::vector<qy::Ref<qy::Object>> before;
    for (int k = 0; k < n; ++k) before.push_back(vertical ? GC::sweets(k, 0).cell : GC::sweets(0, k).cell);
    gc().StartRoutine(gc().FindDuplicates(false, nullptr, GC::Direction::down, false));
    std::vector<int> gone;
    for (int k = 0; k < n; ++k)
      if (before[size_t(k)].life() && !before[size_t(k)]) gone.push_back(k);
    return gone;
  }
};

const LineCase kLines[] = {
    {"R R R G", {0, 1, 2}},
    {"G R R R", {1, 2, 3}},
    {"R R R R", {0, 1, 2, 3}},         // a run of four reaching the end: cleared at its last cell
    {"R R R R R G", {0, 1, 2, 3, 4}},  // five are one run
    {"R R M R", {0, 1, 2}},            // the last red starts the next run
    {"R M R", {0, 1, 2}},
    {"M M M", {0, 1, 2}},
    {"R R # R R", {}},
    {"R R . R R", {}},
    {"R R L R R", {}},
    {"R R C R R", {}},
    {"R G R G R", {}},
    {"# M M M", {1, 2, 3}},            // a run never begins on a rock
    {"L M M M", {1, 2, 3}},
    {"M # M M", {}},                   // a rock after multis ends their run; it is no colour
    {"R M # M M", {}},
    {"M L M M", {}},
    {"M M # M M M", {3, 4, 5}},
};

TEST_F(Detection, FirstClearingOfAHorizontalLine) {
  for (auto& c : kLines) {
    SCOPED_TRACE(c.row);
    Load({c.row});
    auto tokens = Tokens({c.row})[0];
    EXPECT_EQ(FirstClearing(false, int(tokens.size())), c.cleared);
  }
}

TEST_F(Detection, FirstClearingOfAVerticalLine) {
  for (auto& c : kLines) {
    SCOPED_TRACE(c.row);
    auto tokens = Tokens({c.row})[0];
    std::vector<std::string> column;
    for (auto& t : tokens) column.push_back(t);
    Load(column);
    EXPECT_EQ(FirstClearing(true, int(tokens.size())), c.cleared);
  }
}

TEST_F(Detection, LAndTShapesAreJudgedInTwoPasses) {
  struct Case { std::vector<std::string> rows; std::vector<std::pair<int, int>> firstCleared, survive; };
  const Case cases[] = {
      // L: the row is taken by the first (horizontal) pass; the column's two upper reds survive it.
      {{"R G B", "R B G", "R R R"}, {{2, 0}, {2, 1}, {2, 2}}, {{0, 0}, {1, 0}}},
      // T: the bar first, the stem stays to be judged again on the refilled board.
      {{"R R R", "G R B", "B R G"}, {{0, 0}, {0, 1}, {0, 2}}, {{1, 1}, {2, 1}}},
  };
  for (auto& c : cases) {
    Load(c.rows);
    std::map<std::pair<int, int>, qy::Ref<qy::Object>> before;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) before[{i, j}] = GC::sweets(i, j).cell;
    gc().StartRoutine(gc().FindDuplicates(false, nullptr, GC::Direction::down, false));
    for (auto& p : c.firstCleared) EXPECT_FALSE(before[p]) << p.first << "," << p.second;
    for (auto& p : c.survive) EXPECT_TRUE(before[p]) << p.first << "," << p.second;
    EXPECT_EQ(GC::gameInfo->currentScore, 30);  // one run of three so far
    Settle();
  }
}

TEST_F(Detection, ScoresTheRunOnceWithItsColourAndLength) {
  Save::Level l = MakeLevel({"? ? ? ? ? ?"});
  l.target = {0, 9};
  Load(l, {"G G G G G R"});
  gc().StartRoutine(gc().FindDuplicates(false, nullptr, GC::Direction::down, false));
  EXPECT_EQ(GC::gameInfo->currentScore, 50);  // 5 x candyReward 10, one call
  EXPECT_EQ(GC::gameInfo->targetInfo.Find({CandyType::green, BlockID::nil})->targetCount, 4);
  EXPECT_EQ(GC::gameInfo->targetInfo.Find({CandyType::green, BlockID::nil})->targetCountText->text, "4");
}

TEST_F(Detection, CrushEffectTakesTheClearedColour) {
  // Painted after set-up, so the effects still carry the set-up colours. The candies of row 0
  // drop into row 1 and leave its effects alone; row 0's take the new candies' colours.
  Load({"G B Y O", "R R R G"});
  gc().StartRoutine(gc().FindDuplicates(false, nullptr, GC::Direction::down, false));
  for (int j = 0; j < 3; ++j) {
    auto& p = GC::FieldCell::particle(1, j);
    ASSERT_GE(p->spriteCount(), 1);
    EXPECT_EQ(p->sprites[0], gc().candyCrushSprites[0]) << j;
    EXPECT_TRUE(p->isPlaying());
  }
}

TEST_F(Detection, PointsStopOnceTheTargetScoreIsReached) {
  Save::Level l = MakeLevel({"? ? ?"});
  l.maxScore = 25;
  Load(l);
  gc().CalculateScore(CandyType::red, 2);  // 20
  gc().CalculateScore(CandyType::red, 3);  // 50: the addition that crosses the target counts
  gc().CalculateScore(CandyType::red, 3);  // no more
  EXPECT_EQ(GC::gameInfo->currentScore, 50);
}

TEST_F(Detection, IceUnderTheRunBreaksAndPlaysItsCrush) {
  Load({"I:R I:R I:R G"});
  gc().StartRoutine(gc().FindDuplicates(false, nullptr, GC::Direction::down, false));
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(GC::mods(0, j).blockID, BlockID::nil) << j;
    EXPECT_FALSE(GC::mods(0, j).cell) << j;
  }
  auto played = qy::Audio::TakePlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "candyCrush"), 4);  // the run, then each ice
}

struct BlockerCase {
  std::vector<std::string> rows;
  std::vector<std::pair<int, int>> broken, kept;
  const char* sound;
};

TEST_F(Detection, BlockersBesideTheRunBreakButNeverDiagonally) {
  const BlockerCase cases[] = {
      // Horizontal run in row 1, columns 1..3.
      {{"# G # B #", "# R R R #", "G B # G B"}, {{0, 2}, {1, 0}, {1, 4}, {2, 2}}, {{0, 0}, {0, 4}}, "stoneCrush"},
      // Vertical run in column 1, rows 1..3.
      {{"# # G", "B R #", "G R B", "B R G", "# # B"}, {{0, 1}, {1, 2}, {4, 1}}, {{0, 0}, {4, 0}}, "iceCrush"},
      // Cookies break the same way and mark the move.
      {{"G C B", "R R R", "B G Y"}, {{0, 1}}, {}, "stoneCrush"},
  };
  for (auto& c : cases) {
    Load(c.rows);
    qy::Audio::TakePlayed();
    gc().StartRoutine(gc().FindDuplicates(false, nullptr, GC::Direction::down, false));
    for (auto [i, j] : c.broken) {
      EXPECT_EQ(GC::mods(i, j).blockID, BlockID::nil) << i << "," << j;
      EXPECT_EQ(GC::sweets(i, j).blockID, BlockID::candy) << i << "," << j;
    }
    for (auto [i, j] : c.kept) EXPECT_EQ(GC::mods(i, j).blockID, BlockID::block) << i << "," << j;
    auto played = qy::Audio::TakePlayed();
    EXPECT_EQ(size_t(std::count(played.begin(), played.end(), std::string(c.sound == std::string("stoneCrush") ? "stone" : "iceCrush"))),
              c.broken.size());
  }
  EXPECT_TRUE(gc().isCookieDeleted);
}

TEST_F(Detection, LockedCellsAndHolesAreNeverHit) {
  Load({"L . B", "R R R", "G B Y"});
  gc().StartRoutine(gc().FindDuplicates(false, nullptr, GC::Direction::down, false));
  EXPECT_EQ(GC::mods(0, 0).blockID, BlockID::locked);
  EXPECT_EQ(GC::mods(0, 1).blockID, BlockID::empty);
}

TEST_F(Detection, SetupModeOnAStillBoardChangesNothing) {
  // No line, and one move (the yellow at [2, 2] into the last column), so nothing is shuffled.
  Load({"R G B Y", "G B R Y", "B R Y O", "Y O P B"});
  std::vector<CandyType> before;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) before.push_back(At(i, j));
  auto h = gc().StartRoutine(gc().FindDuplicates(true, nullptr, GC::Direction::up, false));
  EXPECT_TRUE(h.done());  // set-up mode never waits
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(At(i, j), before[size_t(i * 4 + j)]);
  EXPECT_TRUE(gc().canTouch);
}

TEST_F(Detection, PlayScanCascadesUntilStillAndCountsOneMove) {
  qy::Random::Seed(11);
  Save::Level l = MakeLevel({"? ? ? ? ?", "? ? ? ? ?", "? ? ? ? ?", "? ? ? ? ?", "? ? ? ? ?"});
  Load(l);
  Paint({"R G B Y O", "G B Y O R", "R R R G B", "B Y O R G", "Y O R G B"});
  GC::candiesOperationsStarts.Raise();
  gc().StartRoutine(gc().FindDuplicates(false, nullptr, GC::Direction::down, true));
  EXPECT_FALSE(gc().canContinue);  // the refill is falling
  int frames = Settle();
  EXPECT_GE(frames, 30);  // at least the half-second pause after the clearing
  EXPECT_EQ(GC::gameInfo->currentMoves, 19);
  EXPECT_GE(GC::gameInfo->currentScore, 30);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      ASSERT_TRUE(GC::sweets(i, j).cell) << i << "," << j;
      // Every candy sits on its cell when the board is at rest.
      EXPECT_NEAR(GC::sweets(i, j).cell->position().y, GC::blocks(i, j)->position().y, 1e-4);
      EXPECT_NE(At(i, j), CandyType::nil);
    }
}

}  // namespace
}  // namespace game::test
