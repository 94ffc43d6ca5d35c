// The rules of a level's end that need no scene: the coins a win pays and the stars it earns.
// The turn cycle itself is GameController's (board/turn_cycle.cpp).
#pragma once
#include "board/board_types.hpp"
#include "data/game_data.hpp"

namespace game::board {

// Coins for a win, by the level's saved stars and whether this play reached the third star:
//   saved 0 (or less), no third star   lvlComplete
//   saved 0..2,        third star      lvlSuperComplete
//   saved 1..2,        no third star   lvlCompleteAgain
//   saved 3 or more                    lvlCompleteAgain
int WinReward(const Save::Level& level, int savedStars, bool thirdStar);

// 1 + the stars reached in this play.
int WonStars(const GameInformation& info);

}  // namespace game::board
