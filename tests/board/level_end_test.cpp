// Whole packaged levels played through the headless runner by a bot that swipes the first swap
// that makes a line, until each level ends: it ends once, as a win or a loss, and then takes
// no more moves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "data/cell_kinds.hpp"
#include "data/game_data.hpp"
#include "data/scene_connect.hpp"
#include "platform/app.hpp"
#include "platform/automation.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/headless/runner.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/ui.hpp"
#include "scenes/boot.hpp"

namespace {

using qy::json::Value;

// Runs one runner command and parses its JSON reply. A refused command is a non-fatal failure that
// shows the command and the whole reply, and the caller still gets the reply.
Value Answer(qy::Runner& r, const std::string& line) {
  Value a = Value::parse(r.Execute(line));
  EXPECT_TRUE(a["ok"].get<bool>()) << line << ": " << a.dump();
  return a;
}

// The first swipe, in reading order, after which a line of one colour runs through a moved cell.
std::optional<std::string> LineMakingSwipe(const Value& board) {
  const Value& s = board["sweets"];
  const Value& m = board["mods"];
  const int H = board["fieldHeight"].get<int>(), W = board["fieldWidth"].get<int>();
  std::vector<std::vector<int>> colour(static_cast<size_t>(H), std::vector<int>(static_cast<size_t>(W)));
  // A cell that may belong to a line. movable below is stricter: a cell with one of its four extra
  // codes can still complete a line where it lies, but the bot must not swipe it.
  auto inLine = [&](int i, int j) { return s[i][j]["blockID"] == 2 && m[i][j]["blockID"] != 1 && s[i][j]["candyID"].get<int>() >= 0; };
  auto movable = [&](int i, int j) {
    const int b = m[i][j]["blockID"].get<int>();
    return inLine(i, j) && b != 3 && b != 4 && b != 5 && b != 6;
  };
  // A cell that can't join a line gets a negative value of its own, so it matches no neighbour:
  // [0, 0] gets -100 and [1, 2] gets -122. The values stay distinct while a row has at most 20
  // cells.
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j) colour[size_t(i)][size_t(j)] = inLine(i, j) ? s[i][j]["candyID"].get<int>() : -100 - i * 20 - j;
  // Outside the board the answer is -1, which is neither a colour nor a filler value, so the walks
  // in line stop at the edges.
  auto at = [&](int i, int j) { return i < 0 || j < 0 || i >= H || j >= W ? -1 : colour[size_t(i)][size_t(j)]; };
  auto line = [&](int i, int j) {
    const int c = at(i, j);
    // Both counts start at 1 for the cell itself. Two equal cells to the left and none to the
    // right give h = 3, a line.
    int h = 1, v = 1;
    for (int k = 1; at(i, j - k) == c; ++k) ++h;
    for (int k = 1; at(i, j + k) == c; ++k) ++h;
    for (int k = 1; at(i - k, j) == c; ++k) ++v;
    for (int k = 1; at(i + k, j) == c; ++k) ++v;
    return h >= 3 || v >= 3;
  };
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j)
      for (bool right : {true, false}) {
        // Looking only right and down tries each adjacent pair once, from its left or upper cell.
        const int ni = right ? i : i + 1, nj = right ? j + 1 : j;
        if (ni >= H || nj >= W || !movable(i, j) || !movable(ni, nj)) continue;
        // The swap is tried on the colour table and undone before returning or going on, so each
        // trial starts from the real board.
        std::swap(colour[size_t(i)][size_t(j)], colour[size_t(ni)][size_t(nj)]);
        const bool made = line(i, j) || line(ni, nj);
        std::swap(colour[size_t(i)][size_t(j)], colour[size_t(ni)][size_t(nj)]);
        if (made) return "swipe " + std::to_string(i) + " " + std::to_string(j) + (right ? " right" : " down");
      }
  return std::nullopt;
}

class LevelToItsEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    dir = (std::filesystem::temp_directory_path() / ("qy-level-end-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    qy::Automation::ResetForTests();
    game::SceneConnect::returnData.reset();
    game::Save::gameData.reset();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};

// Packaged levels, and the same levels with four moves each, which the bot can't win: the first
// and last of every world and every level that brings in a new kind of cell.
TEST_F(LevelToItsEnd, PackagedLevelsEndExactlyOnce) {
  const std::string packaged = qy::Files::Join(qy::Folders::assets(), "data.qy");
  auto loaded = game::Save::LoadGameDataFile(packaged);
  ASSERT_NE(loaded, nullptr);
  std::vector<int> nums;
  for (size_t k = 0; k < loaded->levels.size(); ++k) {
    const auto& l = *loaded->levels[k];
    // Worlds are 15 levels long and k counts from 0, so k = 14 closes one world and k = 15 opens
    // the next. The last test keeps the final level even when its world is not full.
    const bool worldEdge = k % 15 == 0 || k % 15 == 14 || k + 1 == loaded->levels.size();
    if (worldEdge || !game::Save::NewCellKinds(*loaded, l).empty()) nums.push_back(l.levelNum);
  }
  ASSERT_GE(nums.size(), 10u);
  Value data = Value::parse(qy::Files::ReadAllText(packaged).value_or("{}"));
  for (auto& l : data["levels"]) l["goals"] = 4;
  const std::string fourMoves = qy::Files::Join(dir, "four_moves.qy");
  ASSERT_TRUE(qy::Files::WriteAllText(fourMoves, data.dump()));
  int wins = 0, losses = 0;
  // The first half of the runs plays the packaged levels, the second half the four-move copies.
  // With 10 levels chosen, run 13 is the fourth level with four moves.
  const int runs = int(nums.size()) * 2;
  for (int run = 0; run < runs; ++run) {
    const int num = nums[size_t(run) % nums.size()];
    const bool short_ = run >= int(nums.size());
    SCOPED_TRACE("level " + std::to_string(num) + (short_ ? " with four moves" : ""));
    qy::Automation::ResetForTests();
    qy::AppOptions opt;
    opt.headless = true;
    opt.userDir = dir;
    opt.level = num;
    qy::Folders::Configure(dir, "", short_ ? fourMoves : "");
    // Seeding with the level number makes a failing run repeatable.
    qy::Random::Seed(uint64_t(num));
    qy::Engine engine;
    qy::InitRendering(engine, false);
    qy::InitUI(engine);
    ASSERT_EQ(game::Boot(engine, opt), 0);
    qy::Runner r(engine, 1.0 / 60);
    // Reading the log also empties it, so lines written during boot are not counted below.
    Answer(r, "log");

    int ends = 0, moves = 0;
    Value info, board;
    for (int guard = 0; guard < 200; ++guard) {
      Value settled = Answer(r, "settle 6000");
      ASSERT_TRUE(settled["settled"].get<bool>()) << "move " << moves << " never came to rest";
      board = Answer(r, "state")["state"]["board"];
      info = board["gameInfo"];
      ASSERT_GE(info["currentMoves"].get<int>(), 0);
      Value log = Answer(r, "log");
      // The log is read before the loop can break, so the line written by the ending itself is
      // counted.
      for (auto& line : log["lines"])
        if (line["text"].get<std::string>().find("Interstitial moment") != std::string::npos) ++ends;
      if (info["isLevelWin"].get<bool>() || info["isLevelLose"].get<bool>()) break;
      ASSERT_TRUE(board["canTouch"].get<bool>());
      auto swipe = LineMakingSwipe(board);
      ASSERT_TRUE(swipe) << "the board at rest has no move";
      Answer(r, *swipe);
      ++moves;
    }
    // Also fails when the guard ran out with the level undecided, since both flags are then false.
    ASSERT_NE(info["isLevelWin"].get<bool>(), info["isLevelLose"].get<bool>());
    // The settle that saw the end waited for its pop-up to arrive.
    const char* popup = info["isLevelWin"].get<bool>() ? "gameWin" : "gameLose";
    EXPECT_NEAR(board["popups"][popup].get<double>(), 0, 1e-3) << popup << " still on its way after settle";
    (info["isLevelWin"].get<bool>() ? wins : losses) += 1;
    EXPECT_TRUE(!short_ || info["isLevelLose"].get<bool>());
    EXPECT_EQ(ends, 1);
    EXPECT_LE(moves, info["maxMoves"].get<int>());

    // Once ended, a swipe changes nothing and nothing ends again.
    Value before = Answer(r, "state")["state"]["board"];
    // The ended board may have no line-making swap left; the steps and comparisons below still
    // run.
    if (auto swipe = LineMakingSwipe(before)) Answer(r, *swipe);
    Answer(r, "step 120");
    Value after = Answer(r, "state")["state"]["board"];
    EXPECT_EQ(after["sweets"], before["sweets"]);
    EXPECT_EQ(after["gameInfo"]["currentMoves"], before["gameInfo"]["currentMoves"]);
    Value log = Answer(r, "log");
    for (auto& line : log["lines"])
      EXPECT_EQ(line["text"].get<std::string>().find("Interstitial moment"), std::string::npos);
    // The pop-up stays, once an alert still up ("Refresh...", the greeting) has gone.
    for (int f = 0; f < 900 && std::abs(after["popups"][popup].get<double>()) > 1e-3; f += 10) {
      Answer(r, "step 10");
      after = Answer(r, "state")["state"]["board"];
    }
    EXPECT_NEAR(after["popups"][popup].get<double>(), 0, 1e-3);
  }
  EXPECT_EQ(wins + losses, runs);
  // Each four-move run must be lost, so losses number at least the chosen levels, plus any
  // packaged level the bot failed.
  EXPECT_GE(losses, int(nums.size()));
}

}  // namespace
