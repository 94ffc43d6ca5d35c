// The swap judge plays each swap on a copy of the board with the rules' own random draws: what it
// predicts for the chosen swap is exactly what the real move then does, cascade included, and
// the greedy choice follows goal progress first, then points.
#include "board/swap_judge.hpp"
#include "tests/board/board_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;
using board::Direction;

class SwapJudge : public BoardFixture {
 protected:
  int GoalLeft() {
    int n = 0;
    for (auto& [key, goal] : GC::gameInfo->targetInfo.entries())
      if (key.second == BlockID::nil) n += goal.targetCount;
    return n;
  }
  static bool SameStream(const qy::Random::State& a, const qy::Random::State& b) {
    return std::equal(std::begin(a.s), std::end(a.s), std::begin(b.s)) && a.seed == b.seed;
  }
};

TEST_F(SwapJudge, ThePredictionOfEveryChosenSwapIsWhatTheRealMoveDoes) {
  // Blockers of every kind, so ice, rocks and cookies are judged as the board treats them.
  Save::Level l = MakeLevel({"? ? ? ? ? ? ?", "? I ? ? ? I ?", "? ? # ? C ? ?", "? ? ? ? ? ? ?",
                             "? C ? I ? # ?", "? ? ? ? ? ? ?", "I ? ? # ? ? I"});
  l.target = {30, 30, 0, 20};
  l.maxScore = 3000;
  l.goals = 25;
  int judgedMoves = 0, cascades = 0;
  for (uint64_t seed : {3u, 8u, 21u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    qy::Random::Seed(seed);
    qy::LogCapture log;
    Load(l);
    ASSERT_LT(Settle(), 3600);
    for (int move = 0; move < 25 && !gc().LevelEnded(); ++move) {
      const auto before = qy::Random::Save();
      auto swaps = board::JudgeLiveSwaps();
      ASSERT_TRUE(SameStream(before, qy::Random::Save())) << "judging drew from the rules' stream";
      if (swaps.empty()) {
        std::string b;
        for (int i = 0; i < GC::sweets.rows(); ++i, b += "\n")
          for (int j = 0; j < GC::sweets.cols(); ++j)
            b += std::to_string(int(GC::sweets(i, j).candyID)) + ":" + std::to_string(int(GC::sweets(i, j).blockID)) + ":" +
                 std::to_string(int(GC::mods(i, j).blockID)) + (GC::sweets(i, j).cell ? "o " : "- ");
        ADD_FAILURE() << b << std::get<0>(gc().FindOutcome()) << std::get<1>(gc().FindOutcome()) << std::get<2>(gc().FindOutcome());
      }
      ASSERT_FALSE(swaps.empty()) << "move " << move;
      const board::SwapOutcome best = *board::BestSwap(swaps);
      const int score = GC::gameInfo->currentScore, goal = GoalLeft(), lines = gc().clearedLines();
      gc().ChangeCandiesPositions(true, GC::sweets(best.i, best.j), best.direction);
      ASSERT_LT(Settle(6000), 6000) << "move " << move;
      EXPECT_EQ(gc().clearedLines() - lines, best.lines) << "move " << move;
      EXPECT_EQ(goal - GoalLeft(), best.progress) << "move " << move;
      // The win's bonus comes on top of the move's points.
      if (!GC::gameInfo->isLevelWin) {
        EXPECT_EQ(GC::gameInfo->currentScore - score, best.points) << "move " << move;
      }
      ++judgedMoves;
      cascades += best.lines > 1;
    }
    EXPECT_FALSE(log.Contains("", qy::LogLevel::error));
  }
  EXPECT_GE(judgedMoves, 30);
  EXPECT_GT(cascades, 0) << "no cascade was judged";
}

TEST_F(SwapJudge, AGoalMetByTheCascadeBeatsABiggerPlainLine) {
  // Moving the yellow at [3, 2] down makes a blue column; when it clears, the red above falls
  // beside the two reds of row 3. Moving the green at [2, 4] right makes four greens, no red.
  const std::vector<std::string> rows{"G Y R P O G", "Y P B G P G", "P G B Y G Y", "R R Y O B G", "O O B O Y P"};
  Save::Level l = MakeLevel(rows);
  l.target = {3};  // red
  Load(l, rows);
  ASSERT_LT(Settle(), 3600);
  auto swaps = board::JudgeLiveSwaps();
  auto find = [&](int i, int j, Direction d) -> const board::SwapOutcome* {
    for (auto& s : swaps)
      if (s.i == i && s.j == j && s.direction == d) return &s;
    return nullptr;
  };
  const auto* cascade = find(3, 2, Direction::down);
  const auto* plain = find(2, 4, Direction::right);
  ASSERT_TRUE(cascade);
  ASSERT_TRUE(plain);
  EXPECT_EQ(cascade->progress, 3);
  EXPECT_GE(cascade->lines, 2);
  EXPECT_EQ(plain->progress, 0);
  const board::SwapOutcome* best = board::BestSwap(swaps);
  ASSERT_TRUE(best);
  EXPECT_EQ(best, cascade);
  gc().ChangeCandiesPositions(true, GC::sweets(3, 2), Direction::down);
  Settle(6000);
  EXPECT_TRUE(GC::gameInfo->isLevelWin || gc().LevelEnded());
}

TEST(SwapJudgeChoice, ProgressFirstThenPointsThenReadingOrder) {
  using O = board::SwapOutcome;
  struct Case {
    std::vector<O> swaps;
    size_t best;
  };
  const Case cases[] = {
      {{O{0, 0, Direction::right, 0, 90, 2}, O{1, 0, Direction::down, 3, 30, 1}}, 1},
      {{O{0, 0, Direction::right, 3, 30, 1}, O{1, 0, Direction::down, 3, 50, 1}}, 1},
      {{O{0, 0, Direction::right, 3, 50, 1}, O{1, 0, Direction::down, 3, 50, 2}}, 0},
  };
  for (auto& c : cases) EXPECT_EQ(board::BestSwap(c.swaps), &c.swaps[c.best]);
  EXPECT_EQ(board::BestSwap({}), nullptr);
}

}  // namespace
}  // namespace game::test
