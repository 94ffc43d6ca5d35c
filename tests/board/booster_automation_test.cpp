// The booster bar through the headless runner: `drag-booster` drives a real press, drag and
// release, and the state shows the stock, the icons and the drag.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/scene_connect.hpp"
#include "platform/app.hpp"
#include "platform/automation.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/headless/runner.hpp"
#include "platform/random.hpp"
#include "platform/render/render_system.hpp"
#include "platform/run_state.hpp"
#include "platform/ui/ui.hpp"
#include "scenes/boot.hpp"

namespace {

using qy::json::Value;

// Boots the game headless on a 9 x 9 level with a save written to a temporary folder, then drives
// it through command lines and reads the JSON answers. SetUp writes the save, boots the engine and
// makes the runner, in that order, and waits for the board to settle. The tests send lines through
// Ok, or through Run where a refusal is wanted, and compare a fresh state with the starting stock:
// one bomb, no colour finder, two multi candies.
class DragBooster : public ::testing::Test {
 protected:
  void SetUp() override {
    qy::RunState::ResetAll();
    qy::Automation::ResetForTests();
    dir = (std::filesystem::temp_directory_path() / ("qy-drag-booster-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    // A 9 x 9 level: cookies in the middle, ice on row 7, locked tiles in the bottom corners.
    ASSERT_TRUE(qy::Files::WriteAllText(qy::Files::Join(dir, "save.qy"),
                                        "{\"levels\":[{\"levelNum\":1,\"status\":1,\"stars\":0,\"score\":0}],\"coins_\":100,"
                                        "\"energy\":5,\"timeToRenewEnergy\":-1,\"boostersCount\":[1,0,2],\"bombBooster\":0,"
                                        "\"searchBooster\":0,\"multiCandyBooster\":0}"));
    qy::AppOptions opt;
    opt.headless = true;
    opt.userDir = dir;
    opt.level = 9;
    // The save has to be on disk and the folders pointed at it before Boot, because the stock the
    // tests expect, [1, 0, 2], comes out of that file.
    qy::Folders::Configure(dir, "", std::string(QY_TEST_FIXTURES) + "/cookie_cross.qy");
    qy::Random::Seed(5);
    qy::InitRendering(engine, false);
    qy::InitUI(engine);
    ASSERT_EQ(game::Boot(engine, opt), 0);
    runner = std::make_unique<qy::Runner>(engine, 1.0 / 60);
    Ok("settle");
  }
  void TearDown() override {
    // The runner works on the engine, so it goes before the shared state is reset and the folder
    // is deleted.
    runner.reset();
    qy::Automation::ResetForTests();
    qy::RunState::ResetAll();
    std::filesystem::remove_all(dir);
  }
  Value Run(const std::string& line) { return Value::parse(runner->Execute(line)); }
  Value Ok(const std::string& line) {
    Value a = Run(line);
    // A failed command is reported with its line and full answer, but the test goes on, since
    // EXPECT does not stop it.
    EXPECT_TRUE(a["ok"].get<bool>()) << line << ": " << a.dump();
    return a;
  }
  Value Board() { return Ok("state")["state"]["board"]; }
  Value Icon(const std::string& name) {
    const Value list = Ok("state")["state"]["ui"];
    for (auto& u : list)
      if (u["name"] == name) return u;
    // An unknown name gives a null value, which is_object tells apart from an icon.
    return nullptr;
  }

  std::string dir;
  qy::Engine engine;
  std::unique_ptr<qy::Runner> runner;
};

TEST_F(DragBooster, StateListsTheIconsAndTheStock) {
  Value b = Board();
  EXPECT_EQ(b["boostersCount"], Value::parse("[1,0,2]"));
  EXPECT_EQ(b["boosters"]["dragged"], nullptr);
  for (const char* name : {"#BombBooster", "#ColorFinder", "#MultiCandy"}) {
    Value icon = Icon(name);
    ASSERT_TRUE(icon.is_object()) << name;
    EXPECT_EQ(icon["kind"], "image");
    // The rectangle is x, y, width, height, so r[1] + r[3] is the bottom edge, which may not pass
    // 960. Row 8 is the last of the nine rows.
    const Value& r = icon["rect"];
    // Inside the window, below the board.
    EXPECT_GT(r[1].get<double>(), b["cellCenters"][8][0][1].get<double>()) << name;
    EXPECT_LE(r[1].get<double>() + r[3].get<double>(), 960.0) << name;
  }
  // Each icon's stock label, in bar order, from before the first frame.
  std::vector<std::string> counts;
  // The three labels share one name, so they are gathered from the whole list; Icon would stop at
  // the first.
  for (auto& u : Ok("state")["state"]["ui"].get<std::vector<Value>>())
    if (u["name"] == "#Count") counts.push_back(u["text"].get<std::string>());
  EXPECT_EQ(counts, (std::vector<std::string>{"1", "0", "2"}));
}

TEST_F(DragBooster, ABombOnTheCookiesUsesItselfAndAMove) {
  const int moves = Board()["gameInfo"]["currentMoves"].get<int>();
  Ok("drag-booster #BombBooster 4 4");
  Value state = Ok("state")["state"];
  Value b = state["board"];
  EXPECT_EQ(b["boostersCount"], Value::parse("[0,0,2]"));
  EXPECT_EQ(b["gameInfo"]["currentMoves"].get<int>(), moves - 1);
  // The bomb at [4, 4] covers rows 3 to 5 and columns 3 to 5, so the centre and its four side
  // neighbours all lie inside it.
  for (auto [i, j] : {std::pair{3, 4}, {4, 3}, {4, 4}, {4, 5}, {5, 4}}) EXPECT_EQ(b["mods"][i][j]["blockID"], 0) << i << "," << j;
  Value played = state["sound"]["played"];
  EXPECT_NE(std::find(played.begin(), played.end(), Value("cookie_pop")), played.end());
  EXPECT_TRUE(Ok("settle")["settled"].get<bool>());
  // The bomb is used up: its icon no longer lifts.
  Ok("drag-booster #BombBooster 0 0");
  // The bomb stock is 0 by now, so the second drag has to leave the move count where the first one
  // put it, although the command itself answers ok.
  EXPECT_EQ(Board()["gameInfo"]["currentMoves"].get<int>(), moves - 1);
}

TEST_F(DragBooster, OffTheBoardUsesNothing) {
  const Value before = Board();
  Ok("drag-booster #MultiCandy off");
  Value b = Board();
  EXPECT_EQ(b["boostersCount"], Value::parse("[1,0,2]"));
  EXPECT_EQ(b["sweets"], before["sweets"]);
  EXPECT_EQ(b["boosters"]["dragged"], nullptr);
}

TEST_F(DragBooster, AHeldDragShowsTheBoosterAndItsCells) {
  Value icon = Icon("#MultiCandy");
  const double x = icon["rect"][0].get<double>() + icon["rect"][2].get<double>() / 2;
  const double y = icon["rect"][1].get<double>() + icon["rect"][3].get<double>() / 2;
  Value cell = Board()["cellCenters"][0][0];
  Ok("move " + std::to_string(x) + " " + std::to_string(y));
  Ok("press " + std::to_string(x) + " " + std::to_string(y));
  Ok("move " + cell[0].dump() + " " + cell[1].dump());
  Ok("step 3");
  // The button is still down here, so this is the state in the middle of a drag.
  Value drag = Board()["boosters"];
  EXPECT_EQ(drag["dragged"], "#MultiCandy");
  EXPECT_EQ(drag["hovered"], Value::parse("[0,0]"));
  EXPECT_EQ(drag["tinted"], Value::parse("[[0,0]]"));
  // A multi candy tints its cell but marks none with a cross.
  EXPECT_EQ(drag["marked"], Value::array());
  Ok("release " + cell[0].dump() + " " + cell[1].dump());
  Ok("step 1");
  Value state = Ok("state")["state"];
  EXPECT_EQ(state["board"]["boostersCount"], Value::parse("[1,0,1]"));
  EXPECT_EQ(state["board"]["boosters"]["dragged"], nullptr);
  EXPECT_EQ(state["board"]["boosters"]["tinted"], Value::array());
  Value played = state["sound"]["played"];
  EXPECT_NE(std::find(played.begin(), played.end(), Value("clickOpen")), played.end());
}

TEST_F(DragBooster, BadArgumentsAreRefused) {
  // In turn: no arguments, no target, an unknown icon, row 9 where rows end at 8, a row that is no
  // number, and a lone word other than off.
  for (const char* line : {"drag-booster", "drag-booster #BombBooster", "drag-booster #Rocket 1 1",
                           "drag-booster #BombBooster 9 0", "drag-booster #BombBooster x 0", "drag-booster #BombBooster up"}) {
    Value a = Run(line);
    EXPECT_FALSE(a["ok"].get<bool>()) << line;
    EXPECT_TRUE(a["error"].is_string()) << line;
  }
  EXPECT_EQ(Board()["boostersCount"], Value::parse("[1,0,2]"));
}

}  // namespace
