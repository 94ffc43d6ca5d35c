// One game played in this process on the game's own "Game" scene: the real loader, board
// controller, rules and turn cycle, with no window and no audio device. Frames are stepped at a
// long fixed frame time and nothing is drawn; the rules never read the clock, so a seed plays
// the same game at any frame time.
#pragma once
#include <cstdint>
#include <string>

#include "simulate.hpp"

namespace levels {

// How long one stepped frame lasts: the longest frame the game's window loop ever steps, so
// every wait and slide runs as it can in play, in the fewest frames.
inline constexpr double kSimFrameTime = 0.1;

struct SimGame {
  std::string dataFile;  // the game-data file
  std::string userDir;   // a scratch user folder, emptied first
  int level = 1;
  uint64_t seed = 1;     // the rules' random stream
  Policy policy = Policy::greedy;
  uint64_t botSeed = 1;  // the random policy's own draws
  double frameTime = kSimFrameTime;
};

// Plays the level from its start until it is won or lost.
GameResult PlaySimGame(const SimGame& g);

}  // namespace levels
