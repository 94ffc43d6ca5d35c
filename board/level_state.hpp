// The board's records that the in-level interface reads, and the scene fader it runs, without
// the whole board controller: GameController::gameInfo, ::levelData and ::GameSceneFader.
#pragma once
#include <functional>

#include "board/board_types.hpp"
#include "data/scene_connect.hpp"
#include "platform/routine.hpp"

namespace game::board {

enum class FaderFunctions { toBlackAndBack = 1, fromBlack = 2, imperfectBlack = 3, fromImperfectBlack = 4, toBlack = 5 };
using FaderMethods = std::function<void()>;

// GameController::gameInfo: the state of the level being played; null before the first start.
GameInformation* GameInfo();
// GameController::levelData: the level handed to the scene; null without one.
SceneConnect::LevelData* LevelData();
// GameController::GameSceneFader.
qy::Routine GameSceneFader(FaderMethods function, FaderFunctions functionIndex);

}  // namespace game::board
