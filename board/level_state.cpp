/*
 * Forwards to the controller's static records and fader; the returned pointers own nothing, so
 * they last only while the controller keeps the record.
 */
#include "board/level_state.hpp"

#include "board/game_controller.hpp"

namespace game::board {

GameInformation* GameInfo() { return GameController::gameInfo.get(); }

SceneConnect::LevelData* LevelData() { return GameController::levelData.get(); }

qy::Routine GameSceneFader(FaderMethods function, FaderFunctions functionIndex) {
  return GameController::GameSceneFader(std::move(function), functionIndex);
}

}  // namespace game::board
