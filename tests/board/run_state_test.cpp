// The game's static stores take part in the one reset of the run.
#include <algorithm>

#include "board/booster_bar.hpp"
#include "tests/board/board_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;

class GameRunState : public BoardFixture {};

TEST_F(GameRunState, EveryGameStoreIsRegistered) {
  auto stores = qy::RunState::Stores();
  // Names are compared as whole strings. Extra stores in the list do not fail the test, and EXPECT
  // lets one run report each name that is absent.
  for (const char* name : {"Save game data", "SceneConnect", "GameController", "SoundController", "Boosters"})
    EXPECT_NE(std::find(stores.begin(), stores.end(), name), stores.end()) << name;
}

TEST_F(GameRunState, ResetAllLeavesNoLevelBehind) {
  // Filled by hand, so that the reset has game data to drop when Save::gameData is checked below.
  Save::gameData = Save::GameData::SetDefualt();
  Load({"R G B", "G B R", "B R #"});
  Settle();
  // Checked before the reset: a store that was empty all along would pass the checks below without
  // having been reset.
  ASSERT_TRUE(GC::Instance);
  ASSERT_TRUE(Boosters::Instance);
  ASSERT_TRUE(SoundController::isInited);

  qy::RunState::ResetAll();

  EXPECT_EQ(GC::Instance, nullptr);
  EXPECT_EQ(Boosters::Instance, nullptr);
  EXPECT_TRUE(GC::sweets.empty());
  EXPECT_TRUE(GC::mods.empty());
  EXPECT_TRUE(GC::blocks.empty());
  EXPECT_TRUE(GC::FieldCell::particle.empty());
  EXPECT_FALSE(GC::gameInfo);
  EXPECT_FALSE(GC::levelData);
  EXPECT_TRUE(GC::candiesOperationsEnded.empty());
  EXPECT_TRUE(GC::onGameOver.empty());
  EXPECT_FALSE(SceneConnect::returnData);
  EXPECT_FALSE(Save::gameData);
  EXPECT_FALSE(SoundController::isInited);
  EXPECT_FALSE(SoundController::swipe);
}

}  // namespace
}  // namespace game::test
