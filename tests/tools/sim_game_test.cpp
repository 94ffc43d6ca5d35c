// The level tool's games, played in the test's own process on the real "Game" scene: every game
// ends exactly once, as a win or a loss, and the frame time the tool steps at changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/board_text.hpp"
#include "data/save.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "tools/levels/sim_game.hpp"

namespace {

using game::Save::Level;
namespace fs = std::filesystem;

// Three small levels are written to a temporary data file, and a bot plays them through
// levels::PlaySimGame, whose result is checked against what each level allows. MakeLevel builds a
// level in memory, SetUp serialises the three into one file, and Game aims a run at that file by
// path, so levels reach the tool through the disk and not as shared objects. Level 1 is meant to
// be won, level 2 to be lost, and level 3 may go either way.
std::shared_ptr<Level> MakeLevel(int num, const std::vector<std::string>& rows, std::vector<int32_t> target, int moves) {
  auto l = std::make_shared<Level>();
  l->levelNum = num;
  l->goals = moves;
  l->maxScore = 2000;
  l->candyReward = 10;
  l->goalReward = 50;
  l->levelColors = {"#FFEEDD", "#DDEEFF"};
  l->starScore = {300, 600, 900};
  l->target = std::move(target);
  game::BoardText::FillLevel(rows, *l);
  return l;
}

class SimGame : public ::testing::Test {
 protected:
  fs::path dir;
  std::string file;
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's directory.
    // Tests within one process reuse the path, which works because TearDown removes it.
    dir = fs::temp_directory_path() / ("qy-sim-game-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::vector<std::string> open{"? ? ? ? ? ?", "? ? ? ? ? ?", "? ? ? ? ? ?", "? ? ? ? ? ?", "? ? ? ? ? ?", "? ? ? ? ? ?"};
    const std::vector<std::string> blocked{"? ? ? ? ? ? ?", "? I ? C ? I ?", "? ? # ? # ? ?", "? ? ? ? ? ? ?",
                                           "I ? C ? ? ? I", "? ? ? I ? ? ?", ". ? ? ? ? ? ."};
    std::vector<std::shared_ptr<Level>> levels{
        MakeLevel(1, open, {3}, 20),           // won within a move or two
        MakeLevel(2, open, {300, 300}, 4),     // lost: far too few moves
        MakeLevel(3, blocked, {25, 0, 25}, 18),  // ice, rocks, cookies and holes; either end
    };
    game::Save::GameData data(levels, int32_t(levels.size()), game::Save::ConfigurationSettings::SetDefaultConfig());
    file = (dir / "levels.qy").string();
    // The stream is a temporary, so it is flushed and closed when this statement ends, before a
    // game opens the file.
    std::ofstream(file) << qy::json::Write(data);
  }
  void TearDown() override { fs::remove_all(dir); }

  levels::SimGame Game(int level, uint64_t seed, levels::Policy policy) {
    levels::SimGame g;
    g.dataFile = file;
    g.userDir = (dir / "user").string();
    g.level = level;
    g.seed = seed;
    // One number sets both seeds, so the level, seed and policy in a failure's trace are enough to
    // repeat that game.
    g.botSeed = seed;
    g.policy = policy;
    return g;
  }
};

TEST_F(SimGame, EveryGameEndsOnceAsAWinOrALoss) {
  int wins = 0, losses = 0;
  for (int level : {1, 2, 3})
    for (auto policy : {levels::Policy::greedy, levels::Policy::random})
      for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed) +
                     (policy == levels::Policy::greedy ? ", greedy" : ", random"));
        qy::LogCapture log;
        const levels::GameResult r = levels::PlaySimGame(Game(level, seed, policy));
        ASSERT_TRUE(r.ended) << r.failure;
        // The level's end is taken once: one pop-up, one advertising moment, of the right kind.
        EXPECT_EQ(log.Count("Interstitial moment: afterWin"), r.won ? 1u : 0u);
        EXPECT_EQ(log.Count("Interstitial moment: afterLose"), r.won ? 0u : 1u);
        EXPECT_GT(r.moves, 0);
        EXPECT_GE(r.lines, r.moves);  // every bot move clears a line
        if (level == 1) {
          EXPECT_TRUE(r.won);
        }
        if (level == 2) {
          EXPECT_FALSE(r.won);
          // A loss must have used up the whole budget of 4 moves.
          EXPECT_EQ(r.moves, 4);
        }
        if (r.won) {
          EXPECT_GE(r.stars, 1);
          // 20 and 18 repeat the budgets given in SetUp and must change with them: level 3 won in
          // 15 moves has to report 3 left.
          EXPECT_EQ(r.movesLeft, (level == 1 ? 20 : 18) - r.moves);
        } else {
          EXPECT_EQ(r.stars, 0);
        }
        (r.won ? wins : losses) += 1;
      }
  // When the checks above hold, levels 1 and 2 alone bring six wins and six losses, so level 3
  // need not show both ends.
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
}

TEST_F(SimGame, TheToolsFrameTimePlaysTheSameGameAsThePlayersFrames) {
  for (uint64_t seed : {4u, 9u}) {
    // `usual` is copied before its frame time is changed, so the two games differ in that one
    // setting.
    auto fast = Game(3, seed, levels::Policy::greedy), usual = fast;
    usual.frameTime = 1.0 / 60.0;
    const levels::GameResult a = levels::PlaySimGame(fast), b = levels::PlaySimGame(usual);
    ASSERT_TRUE(a.ended) << a.failure;
    ASSERT_TRUE(b.ended) << b.failure;
    EXPECT_EQ(a.won, b.won);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.shuffles, b.shuffles);
    EXPECT_EQ(a.stars, b.stars);
  }
}

TEST_F(SimGame, ALevelTheFileLacksIsAFailureNotAGame) {
  const levels::GameResult r = levels::PlaySimGame(Game(7, 1, levels::Policy::greedy));
  EXPECT_FALSE(r.ended);
  EXPECT_NE(r.failure.find("no level 7"), std::string::npos) << r.failure;
}

}  // namespace
