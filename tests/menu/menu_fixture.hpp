// The "Menu" scene built for real in a user folder of its own, over a small game-data file of
// n levels and, when a test writes one, a save file; with pointer helpers that deliver each
// event in its own frame as the runner does.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "audio/sound_controller.hpp"
#include "data/coroutine_manager.hpp"
#include "data/energy.hpp"
#include "data/game_data.hpp"
#include "data/progress.hpp"
#include "data/scene_connect.hpp"
#include "data/startup.hpp"
#include "menu/level_controller.hpp"
#include "menu/level_manager.hpp"
#include "menu/menu.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/run_state.hpp"
#include "platform/settings.hpp"
#include "platform/ui/ui.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/menu_scene.hpp"

namespace menu_test {

using game::LevelManager;
using game::Menu;
using Status = game::Save::LevelStatus;
namespace Save = game::Save;

struct Entry {
  int levelNum;
  Status status;
  int stars = 0;
};

class MenuTest : public testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    oldUser_ = qy::Folders::persistentData();
    oldAssets_ = qy::Folders::assets();
    oldData_ = qy::Folders::dataFileOverride();
    dir = (std::filesystem::temp_directory_path() / ("qy-menu-" + std::to_string(::getpid()) + "-" + std::to_string(++n))).string();
    std::filesystem::create_directories(dir);
    WriteGameData(3);
    Fresh();
  }
  void TearDown() override {
    engine.reset();
    qy::RunState::ResetAll();
    qy::Folders::Configure(oldUser_, oldAssets_, oldData_);
    qy::Settings::Reload();
    std::filesystem::remove_all(dir);
  }

  // Every static of the run (the store, the menu's, the sound switches) as a fresh process has
  // them, in this test's user folder with its game data.
  void Fresh() {
    engine.reset();
    qy::RunState::ResetAll();
    qy::Folders::Configure(dir, oldAssets_, dataFile);
    qy::Settings::Reload();
    qy::Random::Seed(5);
  }

  // Levels 1..count (or the given numbers), each a small board of random candies.
  void WriteGameData(int count, bool fps = false, const std::string& rateUsLink = "") {
    std::vector<int> numbers;
    for (int k = 1; k <= count; ++k) numbers.push_back(k);
    WriteGameData(numbers, fps, rateUsLink);
  }
  void WriteGameData(const std::vector<int>& numbers, bool fps = false, const std::string& rateUsLink = "") {
    qy::json::Value levels = qy::json::Value::array();
    for (int n : numbers) {
      qy::json::Value blocks = qy::json::Value::array();
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) blocks.push_back({{"x", i}, {"y", j}, {"z", 3}});
      levels.push_back({{"levelNum", n}, {"fieldWidth", 5}, {"fieldHeight", 5}, {"goals", 20}, {"maxScore", 5000},
                        {"candyReward", 10}, {"levelColors", {"#FFFFFF", "#EEEEEE"}}, {"starScore", {100, 200, 300}},
                        {"target", {10}}, {"savedBlock", blocks}});
    }
    qy::json::Value doc = {{"levels", levels},
                           {"levelCount", int(numbers.size())},
                           {"settings", {{"fps", fps}, {"delayEnergy", 15}, {"rateUsLink", rateUsLink}}}};
    dataFile = qy::Files::Join(dir, "data.qy");
    ASSERT_TRUE(qy::Files::WriteAllText(dataFile, doc.dump()));
    qy::Folders::Configure(dir, oldAssets_, dataFile);
    qy::Settings::Reload();
  }

  // The packaged game data instead of the small one.
  void UsePackagedData() {
    dataFile.clear();
    qy::Folders::Configure(dir, oldAssets_, "");
    qy::Settings::Reload();
  }

  // A save file with these entries, energy and coins.
  void WriteSave(const std::vector<Entry>& entries, int energy = 5, int coins = 10000) {
    qy::json::Value levels = qy::json::Value::array();
    for (auto& e : entries) levels.push_back({{"levelNum", e.levelNum}, {"status", int(e.status)}, {"stars", e.stars}, {"score", 0}});
    qy::json::Value doc = {{"levels", levels}, {"coins_", coins}, {"energy", energy}, {"timeToRenewEnergy", -1}};
    ASSERT_TRUE(qy::Files::WriteAllText(SavePath(), doc.dump()));
  }
  std::string SavePath() const { return qy::Files::Join(dir, "save.qy"); }
  std::string SaveText() const { return qy::Files::ReadAllText(SavePath()).value_or("<no file>"); }

  // Builds the scene in a fresh engine and lets its fade-in finish.
  void Open() {
    engine = std::make_unique<qy::Engine>();
    engine->SetScreenSize(540, 960);
    qy::InitUI(*engine);
    engine->RegisterScene("Menu", game::BuildMenuScene);
    engine->RegisterScene("Game", game::BuildGameScene);
    ASSERT_TRUE(engine->LoadSceneNow("Menu"));
    Step(20);
  }
  // Loads the scene again in the same engine, as coming back from a level does.
  void Reopen() {
    ASSERT_TRUE(engine->LoadSceneNow("Menu"));
    Step(20);
  }

  void Step(int frames = 1) {
    for (int k = 0; k < frames; ++k) engine->Step(1.0 / 60.0);
  }
  void Send(qy::InputEvent::Type t, qy::Vec2 p) {
    engine->QueueInput(qy::InputEvent{t, p});
    Step();
  }
  // Presses and releases on the named control, as `click NAME` does; false when it can't be
  // pressed (hidden, covered or not clickable).
  bool Click(const std::string& name) {
    auto c = qy::UiControlCenter(*engine, name);
    if (!c) return false;
    Send(qy::InputEvent::move, *c);
    Send(qy::InputEvent::press, *c);
    Send(qy::InputEvent::release, *c);
    return true;
  }
  // Clicks, then lets a fade or an opening animation finish.
  bool ClickAndWait(const std::string& name, int frames = 30) {
    bool ok = Click(name);
    Step(frames);
    return ok;
  }

  LevelManager& map() { return *engine->FindObjectOfType<LevelManager>(); }
  Menu& menu() { return *engine->FindObjectOfType<Menu>(); }
  qy::Ref<qy::Object> Find(const std::string& name) { return engine->Find(name); }
  bool Shown(const std::string& name) { return bool(engine->Find(name)); }
  std::string TextOf(const std::string& name) { return engine->Find(name)->GetComponent<qy::Text>()->text; }
  qy::Object& Button(int levelNum) { return *engine->Find("#level:" + std::to_string(levelNum)); }
  // Shows the map the way "#play_btn" does and lets the fade finish.
  void ShowMap() { ASSERT_TRUE(ClickAndWait("#play_btn", 40)); }

  std::string dir, dataFile;
  std::unique_ptr<qy::Engine> engine;

 private:
  std::string oldUser_, oldAssets_, oldData_;
};

}  // namespace menu_test
