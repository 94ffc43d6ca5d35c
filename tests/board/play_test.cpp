// Whole moves on the packaged levels, played the way a player would: a swipe that makes a line,
// then the board left to come to rest. Each rest must leave a consistent board.
#include "board/board_automation.hpp"
#include "platform/headless/runner.hpp"
#include "tests/board/board_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;

struct Swap {
  int i, j;
  GC::Direction d;
};

// Swaps that make a line by colour alone, in reading order.
std::vector<Swap> LineMakingSwaps() {
  auto& s = GC::sweets;
  auto& m = GC::mods;
  auto colour = [&](int i, int j) -> int {
    if (!s.Contains(i, j)) return -100;
    if (s(i, j).blockID != BlockID::candy || int(s(i, j).candyID) < 0 || m(i, j).blockID == BlockID::empty) return -100 - i * 20 - j;
    return int(s(i, j).candyID);
  };
  auto movable = [&](int i, int j) {
    if (!s.Contains(i, j) || colour(i, j) < 0) return false;
    BlockID b = m(i, j).blockID;
    return b != BlockID::ice && b != BlockID::block && b != BlockID::cookie && b != BlockID::locked;
  };
  std::vector<Swap> out;
  for (int i = 0; i < s.rows(); ++i)
    for (int j = 0; j < s.cols(); ++j)
      for (auto d : {GC::Direction::right, GC::Direction::down}) {
        int ni = i + (d == GC::Direction::down), nj = j + (d == GC::Direction::right);
        if (!movable(i, j) || !movable(ni, nj)) continue;
        std::swap(s(i, j).candyID, s(ni, nj).candyID);
        bool line = false;
        for (auto [ci, cj] : {std::pair{i, j}, std::pair{ni, nj}}) {
          int c = colour(ci, cj), h = 1, v = 1;
          for (int k = 1; colour(ci, cj - k) == c; ++k) ++h;
          for (int k = 1; colour(ci, cj + k) == c; ++k) ++h;
          for (int k = 1; colour(ci - k, cj) == c; ++k) ++v;
          for (int k = 1; colour(ci + k, cj) == c; ++k) ++v;
          line = line || h >= 3 || v >= 3;
        }
        std::swap(s(i, j).candyID, s(ni, nj).candyID);
        if (line) out.push_back({i, j, d});
      }
  return out;
}

void ExpectConsistentAtRest() {
  for (int i = 0; i < GC::sweets.rows(); ++i)
    for (int j = 0; j < GC::sweets.cols(); ++j) {
      const auto& c = GC::sweets(i, j);
      SCOPED_TRACE("cell " + std::to_string(i) + "," + std::to_string(j));
      if (c.blockID == BlockID::candy && int(c.candyID) >= 0) {
        ASSERT_TRUE(c.cell);
        ASSERT_TRUE(GC::blocks(i, j));
        EXPECT_NEAR(c.cell->position().x, GC::blocks(i, j)->position().x, 1e-4);
        EXPECT_NEAR(c.cell->position().y, GC::blocks(i, j)->position().y, 1e-4);
        auto fo = c.cell->GetComponent<GC::FieldObject>();
        ASSERT_TRUE(fo);
        EXPECT_EQ(fo->row, i);
        EXPECT_EQ(fo->column, j);
        EXPECT_EQ(fo->candyType, c.candyID);
        ASSERT_TRUE(c.index);
        EXPECT_EQ(*c.index, GC::FieldCell::Index(i, j));
      }
    }
}

class Play : public BoardFixture {};

TEST_F(Play, MovesOnThePackagedLevelsLeaveAConsistentBoard) {
  std::string error;
  auto data = Save::LoadGameDataFile(qy::Files::Join(qy::Folders::assets(), "data.qy"), &error);
  ASSERT_TRUE(data) << error;
  int played = 0;
  for (int num : {15, 30, 45, 60}) {
    SCOPED_TRACE("level " + std::to_string(num));
    // A seed whose board keeps a line-making swap through all eight moves.
    qy::Random::Seed(uint64_t(num) + 1);
    std::shared_ptr<Save::Level> lvl;
    for (auto& l : data->levels)
      if (l->levelNum == num) lvl = l;
    ASSERT_TRUE(lvl);
    qy::LogCapture log;
    Load(*lvl);
    Settle();
    for (int move = 0; move < 8; ++move) {
      auto swaps = LineMakingSwaps();
      if (swaps.empty() || !gc().canTouch) break;  // no move left, or the level is won
      const Swap& s = swaps[swaps.size() / 2];
      int movesBefore = GC::gameInfo->currentMoves;
      gc().ChangeCandiesPositions(true, GC::sweets(s.i, s.j), s.d);
      int frames = Settle(6000);
      bool won = true;
      for (auto& [key, goal] : GC::gameInfo->targetInfo.entries()) won = won && goal.targetCount <= 0;
      if (won) break;  // the win keeps touch off until its sequence exists
      ASSERT_LT(frames, 6000) << "move " << move << " never came to rest";
      EXPECT_EQ(GC::gameInfo->currentMoves, movesBefore - 1);
      ExpectConsistentAtRest();
      ++played;
    }
    EXPECT_FALSE(log.Contains("", qy::LogLevel::error)) << (log.lines().empty() ? "" : log.lines().back().text);
  }
  EXPECT_GE(played, 24);
}

// Effects draw from their own stream: a cosmetic change leaves the seeded game exactly as it was.
TEST_F(Play, TheCrushBurstSizeLeavesASeededGameUnchanged) {
  std::string error;
  auto data = Save::LoadGameDataFile(qy::Files::Join(qy::Folders::assets(), "data.qy"), &error);
  ASSERT_TRUE(data) << error;
  std::shared_ptr<Save::Level> lvl;
  for (auto& l : data->levels)
    if (l->levelNum == 27) lvl = l;
  ASSERT_TRUE(lvl);
  struct Outcome {
    std::vector<std::vector<int>> boards;  // after each move, the colours in reading order
    int score = 0;
    size_t particles = 0;
  };
  auto play = [&](int burst) {
    Outcome out;
    qy::Random::Seed(21);
    Load(*lvl);
    for (auto& p : GC::FieldCell::particle)
      if (p) p->burstCount = burst;
    Settle();
    for (int move = 0; move < 5; ++move) {
      auto swaps = LineMakingSwaps();
      if (swaps.empty() || !gc().canTouch) break;
      const Swap& s = swaps[swaps.size() / 2];
      gc().ChangeCandiesPositions(true, GC::sweets(s.i, s.j), s.d);
      // Bursts are drawn while the move runs; count them so the change is known to bite.
      for (int f = 0; f < 6000 && !gc().IsAtRest(); ++f) {
        Step();
        for (auto& p : GC::FieldCell::particle)
          if (p) out.particles += p->particles().size();
      }
      std::vector<int> board;
      for (auto& c : GC::sweets) board.push_back(int(c.candyID));
      out.boards.push_back(board);
    }
    out.score = GC::gameInfo->currentScore;
    return out;
  };
  const Outcome usual = play(12), sparse = play(3), dense = play(40);
  ASSERT_GE(usual.boards.size(), 3u);
  EXPECT_GT(usual.score, 0);
  for (const Outcome* o : {&sparse, &dense}) {
    EXPECT_EQ(o->boards, usual.boards);
    EXPECT_EQ(o->score, usual.score);
  }
  EXPECT_LT(sparse.particles, usual.particles);
  EXPECT_GT(dense.particles, usual.particles);
}

}  // namespace
}  // namespace game::test
