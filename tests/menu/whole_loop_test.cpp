// The whole loop as a new player meets it, through the automation protocol: start, the main
// menu, the map, level 1 played and won by a bot, and back on the map.
#include "board/board_automation.hpp"
#include "board/game_controller.hpp"
#include "data/progress_automation.hpp"
#include "menu/menu_automation.hpp"
#include "platform/automation.hpp"
#include "platform/headless/runner.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace menu_test {
namespace {

using GC = game::GameController;

// One swap in the form the swipe command takes: row i, column j and the direction of the neighbour
// to trade with.
struct Swipe {
  int i, j;
  const char* dir;
  bool red;  // it makes a red line
};

// The swaps that make a line of three, read off the board; those making a red line first.
std::vector<Swipe> LineMakingSwipes() {
  auto& s = GC::sweets;
  auto& m = GC::mods;
  // A plain candy gives its id, 0 to 5; anything else, and any cell off the board, gives a
  // negative number built from its place, such as -143 for (2, 3). No run of candies can match it,
  // so the counting loops below stop at the edges without bounds checks. Contains must come first,
  // as it guards the reads after it.
  auto colour = [&](int i, int j) -> int {
    if (!s.Contains(i, j) || s(i, j).blockID != Save::BlockID::candy || int(s(i, j).candyID) < 0 || int(s(i, j).candyID) > 5)
      return -100 - i * 20 - j;
    return int(s(i, j).candyID);
  };
  auto movable = [&](int i, int j) {
    // Also keeps m from being read off the board, since a neighbour past the last row or column
    // has a negative colour.
    if (colour(i, j) < 0) return false;
    auto b = m(i, j).blockID;
    return b != Save::BlockID::ice && b != Save::BlockID::block && b != Save::BlockID::cookie && b != Save::BlockID::locked;
  };
  std::vector<Swipe> out;
  for (int i = 0; i < s.rows(); ++i)
    for (int j = 0; j < s.cols(); ++j)
      for (bool down : {false, true}) {
        // Right and down are enough: a swap to the left or up is the neighbour's swap to the right
        // or down.
        int ni = i + down, nj = j + !down;
        if (!movable(i, j) || !movable(ni, nj)) continue;
        // Tries the swap on the live board, ids only, and undoes it below. Nothing may leave the
        // loop body in between, or the game would go on with a changed board.
        std::swap(s(i, j).candyID, s(ni, nj).candyID);
        bool line = false, red = false;
        // Either candy may complete a line where it lands. With 0 0 3 0 in a row, swapping the
        // last two brings a 0 to the third cell, whose count to the left gives h = 3: a red line.
        for (auto [ci, cj] : {std::pair{i, j}, std::pair{ni, nj}}) {
          int c = colour(ci, cj), h = 1, v = 1;
          for (int k = 1; colour(ci, cj - k) == c; ++k) ++h;
          for (int k = 1; colour(ci, cj + k) == c; ++k) ++h;
          for (int k = 1; colour(ci - k, cj) == c; ++k) ++v;
          for (int k = 1; colour(ci + k, cj) == c; ++k) ++v;
          if (h >= 3 || v >= 3) {
            line = true;
            red = red || c == 0;
          }
        }
        std::swap(s(i, j).candyID, s(ni, nj).candyID);
        if (line) out.push_back({i, j, down ? "down" : "right", red});
      }
  // Keeps the board order within each group, so the same board gives the same choice.
  std::stable_partition(out.begin(), out.end(), [](const Swipe& w) { return w.red; });
  return out;
}

class WholeLoop : public MenuTest {
 protected:
  // A failed command is reported but doesn't stop the test, since ASSERT can't be used in a
  // function that returns a value.
  qy::json::Value Do(qy::Runner& r, const std::string& line) {
    auto a = qy::json::Value::parse(r.Execute(line));
    EXPECT_TRUE(a["ok"].get<bool>()) << line << ": " << a.dump();
    return a;
  }
  qy::json::Value State(qy::Runner& r) { return Do(r, "state")["state"]; }
};

TEST_F(WholeLoop, ANewPlayerWinsLevelOneAndFindsLevelTwoOpenWithOneEnergySpent) {
  // No save file is written, so progress starts as a new player's.
  UsePackagedData();
  qy::Automation::ResetForTests();
  engine = std::make_unique<qy::Engine>();
  engine->SetScreenSize(540, 960);
  qy::InitUI(*engine);
  engine->RegisterScene("Menu", game::BuildMenuScene);
  engine->RegisterScene("Game", game::BuildGameScene);
  game::RegisterSoundAutomation();
  game::RegisterBoardAutomation();
  game::RegisterProgressAutomation();
  game::RegisterMenuAutomation();
  ASSERT_TRUE(engine->LoadSceneNow("Menu"));
  qy::Runner r(*engine, 1.0 / 60);

  Do(r, "step 20");
  auto s = State(r);
  EXPECT_EQ(s["map"]["canvas"], "menu");
  Do(r, "click #play_btn");
  Do(r, "step 40");
  s = State(r);
  ASSERT_EQ(s["map"]["canvas"], "levels");
  EXPECT_EQ(s["map"]["levels"][0]["status"], "enabled");
  EXPECT_EQ(s["map"]["levels"][1]["status"], "locked");
  EXPECT_EQ(s["energy"]["count"], 5);

  Do(r, "click #level:1");
  Do(r, "step 20");
  EXPECT_EQ(State(r)["map"]["panels"], qy::json::Value::array({"LevelInfo"}));
  Do(r, "click #play");
  Do(r, "step 30");
  s = State(r);
  ASSERT_EQ(s["scene"], "Game");
  EXPECT_EQ(s["board"]["levelNum"], 1);
  EXPECT_EQ(s["energy"]["count"], 4);

  // The bot: a line-making swap each turn, red lines first (the level's goal is red candies).
  bool won = false;
  // Settling first lets the last move play out before the flags and the board are read; 40 turns
  // bound a game that never ends.
  for (int turn = 0; turn < 40 && !won; ++turn) {
    Do(r, "settle");
    auto& gi = GC::gameInfo;
    ASSERT_TRUE(gi);
    if (gi->isLevelWin) won = true;
    if (won || gi->isLevelLose) break;
    auto swipes = LineMakingSwipes();
    ASSERT_FALSE(swipes.empty()) << "no line to make on turn " << turn;
    Do(r, "swipe " + std::to_string(swipes[0].i) + " " + std::to_string(swipes[0].j) + " " + swipes[0].dir);
  }
  ASSERT_TRUE(won) << "the bot did not win level 1";
  Do(r, "settle");
  Do(r, "click #QuitFromWin");
  // Steps until the menu is loaded, at most 120 frames; the scene check below fails if it never
  // is.
  for (int k = 0; k < 120 && engine->sceneName() != "Menu"; ++k) Do(r, "step 1");
  Do(r, "step 40");

  s = State(r);
  ASSERT_EQ(s["scene"], "Menu");
  EXPECT_EQ(s["map"]["canvas"], "levels");
  auto levels = s["map"]["levels"];
  EXPECT_EQ(levels[0]["status"], "completed");
  EXPECT_GE(levels[0]["stars"].get<int>(), 1);
  EXPECT_EQ(levels[1]["status"], "enabled");
  EXPECT_TRUE(levels[1]["clickable"].get<bool>());
  EXPECT_EQ(levels[2]["status"], "locked");
  EXPECT_EQ(s["energy"]["count"], 4);
  EXPECT_TRUE(s["energy"]["isRunning"].get<bool>());
  // The labels of the map show it too.
  std::string energyLabel;
  for (auto& u : s["ui"])
    if (u["name"] == "#EnergyTxt") energyLabel = u["text"];
  EXPECT_EQ(energyLabel, "4");
  // Scrolled to the current level: level 2 can be clicked at once.
  Do(r, "click #level:2");
  qy::Automation::ResetForTests();
}

}  // namespace
}  // namespace menu_test
