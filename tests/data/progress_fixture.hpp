// A user folder of its own and a small game data for the progress, energy and start-up tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "data/coroutine_manager.hpp"
#include "data/energy.hpp"
#include "data/game_data.hpp"
#include "data/progress.hpp"
#include "data/scene_connect.hpp"
#include "data/startup.hpp"
#include "platform/files.hpp"
#include "platform/run_state.hpp"

namespace progress_test {

using game::Save::LevelStatus;

inline std::shared_ptr<game::Save::GameData> GameDataOf(std::initializer_list<int32_t> numbers) {
  auto data = game::Save::GameData::SetDefualt();
  for (int32_t n : numbers) {
    auto l = std::make_shared<game::Save::Level>();
    l->levelNum = n;
    data->levels.push_back(l);
  }
  return data;
}

// Every static of the run back to what a fresh process has.
inline void ResetStore() { qy::RunState::ResetAll(); }

class ProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    oldUser_ = qy::Folders::persistentData();
    oldAssets_ = qy::Folders::assets();
    oldData_ = qy::Folders::dataFileOverride();
    dir = (std::filesystem::temp_directory_path() /
           ("qy-progress-" + std::to_string(::getpid()) + "-" + std::to_string(++n))).string();
    ResetStore();
    qy::Folders::Configure(dir, oldAssets_, "");
    game::Save::gameData = GameDataOf({1, 2, 3});
  }
  void TearDown() override {
    ResetStore();
    qy::Folders::Configure(oldUser_, oldAssets_, oldData_);
    std::filesystem::remove_all(dir);
  }

  // What the next process finds: every static fresh, the same user folder.
  void FreshProcess() {
    ResetStore();
    qy::Folders::Configure(dir, oldAssets_, "");
  }

  // Start-up reads this game-data text from a file of the test's own.
  std::string UseGameData(const std::string& text) {
    std::string path = qy::Files::Join(dir, "data.qy");
    EXPECT_TRUE(qy::Files::WriteAllText(path, text));
    UseGameDataFile(path);
    return path;
  }
  void UseGameDataFile(const std::string& path) { qy::Folders::Configure(dir, oldAssets_, path); }

  std::string SavePath() const { return qy::Files::Join(dir, "save.qy"); }
  std::string FileText() const { return qy::Files::ReadAllText(SavePath()).value_or("<no file>"); }
  void WriteSave(const std::string& text) const { ASSERT_TRUE(qy::Files::WriteAllText(SavePath(), text)); }

  std::string dir;

 private:
  std::string oldUser_, oldAssets_, oldData_;
};

}  // namespace progress_test
