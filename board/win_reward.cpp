/*
 * Works out a win's coins and stars; three saved stars are tested first, so they outrank reaching
 * the third star again.
 */
#include "board/turn_cycle.hpp"

namespace game::board {

int WinReward(const Save::Level& level, int savedStars, bool thirdStar) {
  if (savedStars >= 3) return level.lvlCompleteAgain;
  if (thirdStar) return level.lvlSuperComplete;
  return savedStars <= 0 ? level.lvlComplete : level.lvlCompleteAgain;
}

int WonStars(const GameInformation& info) { return 1 + int(info.hasStar[0]) + int(info.hasStar[1]); }

}  // namespace game::board
