// The hand-off of the chosen level from the menu scene to the game scene.
#pragma once
#include <cstdint>
#include <memory>

#include "data/save.hpp"
#include "platform/run_state.hpp"

namespace game {

struct SceneConnect {
  struct LevelData {
    int32_t levelNum = 0;
    // The record of Save::gameData itself; shared, so a reload of the game data while a level
    // runs leaves the board with the record it started from.
    std::shared_ptr<Save::Level> levelInfo;

    LevelData(std::shared_ptr<Save::Level> levelInfo_, int32_t levelnum)
        : levelNum(levelnum), levelInfo(std::move(levelInfo_)) {}
  };

  // The current hand-off; stays until the next one.
  static inline std::shared_ptr<LevelData> returnData;

  // Writes the progress, then hands over the level numbered lvl (the last record of that number);
  // a number no level has leaves returnData as it was. The caller then loads "Game".
  static void OpenScene(int lvl);

  // returnData: none before the first hand-off.
  static std::shared_ptr<LevelData> GetLevelData() { return returnData; }

 private:
  static inline const qy::RunState::Entry kRunState{"SceneConnect", [] { returnData.reset(); }};
};

}  // namespace game
