/*
 * Resolves a level number to its shared record and leaves it in returnData for the next scene.
 */
#include "data/scene_connect.hpp"

#include <stdexcept>

#include "data/game_data.hpp"
#include "data/progress.hpp"
#include "platform/log.hpp"

namespace game {

void SceneConnect::OpenScene(int lvl) {
  Save::SaveAllUserData();
  try {
    if (!Save::gameData) throw std::runtime_error("no game data");
    for (auto& record : Save::gameData->levels)
      if (record && record->levelNum == lvl) returnData = std::make_shared<LevelData>(record, lvl);
  } catch (const std::exception&) {
    // A number without a match throws nothing, so it is not logged here.
    qy::Log::Error("[Quimbly Editor] Can't load game scene.");
  }
}

}  // namespace game
