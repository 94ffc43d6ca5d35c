// One reset for the run: the engine's stores register themselves and come back as a fresh run
// finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "platform/audio.hpp"
#include "platform/automation.hpp"
#include "platform/files.hpp"
#include "platform/random.hpp"
#include "platform/run_state.hpp"
#include "platform/settings.hpp"

using namespace qy;

TEST(RunState, EveryEngineStoreIsRegistered) {
  auto stores = RunState::Stores();
  for (const char* name : {"Automation", "Audio", "Settings", "Folders", "Random", "UI pointer"})
    EXPECT_NE(std::find(stores.begin(), stores.end(), name), stores.end()) << name;
}

TEST(RunState, ANameRegisteredTwiceIsRefusedAndTheFirstStays) {
  const size_t before = RunState::Stores().size();
  EXPECT_THROW(RunState::Add("Random", [] {}), std::logic_error);
  EXPECT_EQ(RunState::Stores().size(), before);
}

TEST(RunState, ResetAllPutsTheEngineStoresBack) {
  auto dir = std::filesystem::temp_directory_path() / ("qy-runstate-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Folders::Configure(dir.string(), "", "");
  Settings::SetString("sound", "dis");
  Automation::AddCommand("poke", [](Automation::Context&, const std::vector<std::string>&) { return json::Value(); });
  Automation::SetStateMember("extra", [] { return json::Value(1); });
  Automation::screenshot = [](const std::string&) { return ScreenshotResult{}; };
  Audio::Record("swipe");
  Random::Seed(99);
  Random::Range(0, 10);

  RunState::ResetAll();

  EXPECT_EQ(Automation::FindCommand("poke"), nullptr);
  EXPECT_TRUE(Automation::ExtraStateMembers().empty());
  EXPECT_FALSE(Automation::screenshot);
  EXPECT_TRUE(Audio::TakePlayed().empty());
  EXPECT_EQ(Random::seed(), 0u);
  // Folders forget the configured one; the stored settings are read again from where they live.
  EXPECT_NE(Folders::persistentData(), dir.string());
  Folders::Configure(dir.string(), "", "");
  EXPECT_EQ(Settings::GetString("sound"), "dis");

  RunState::ResetAll();
  std::filesystem::remove_all(dir);
}

TEST(RunState, EffectsDrawLeaveTheRulesStreamAlone) {
  Random::Seed(5);
  std::vector<int> plain;
  for (int k = 0; k < 20; ++k) plain.push_back(Random::Range(0, 1000));
  Random::Seed(5);
  std::vector<int> mixed;
  for (int k = 0; k < 20; ++k) {
    EffectsRandom::Range(0, 1000);
    EffectsRandom::Value();
    mixed.push_back(Random::Range(0, 1000));
  }
  EXPECT_EQ(plain, mixed);
  // One seed repeats the effects too, and they are not a copy of the rules' draws.
  Random::Seed(5);
  std::vector<int> effects;
  for (int k = 0; k < 20; ++k) effects.push_back(EffectsRandom::Range(0, 1000));
  Random::Seed(5);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(EffectsRandom::Range(0, 1000), effects[size_t(k)]);
  EXPECT_NE(effects, plain);
}
