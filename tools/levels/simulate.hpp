// quimbly-levels simulate: plays levels many times with a bot on the game's own board (see
// sim_game.hpp), in worker processes of this tool, and sums up how hard each level is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace levels {

enum class Policy { greedy, random };

struct SimulateOptions {
  std::string file;             // the game-data file
  std::string game;             // unused: games are played in this tool's own processes
  int firstLevel = 1, lastLevel = -1;  // -1: up to the file's last level
  int games = 100;
  Policy policy = Policy::greedy;
  int jobs = 1;
  uint64_t seed = 1;
  bool json = false;
  std::string chart;            // a .png or .svg of the win rates, written after the run
};

// One game to its end.
struct GameResult {
  int level = 0;
  int game = 0;
  bool ended = false;  // false: the game process failed or never came to rest
  bool won = false;
  int stars = 0;
  int movesLeft = 0;
  int score = 0;
  int shuffles = 0;
  int moves = 0;
  int lines = 0;  // lines cleared by the moves and their cascades
  std::string failure;
};

// The seed of game `game` of level `level` in a run seeded `seed`: each game's own, so the
// figures don't depend on which process plays it.
uint64_t GameSeed(uint64_t seed, int level, int game);

// Plays one game in this process, with `userDir` as its scratch user folder.
GameResult PlayGame(const SimulateOptions& opt, int level, int game, const std::string& userDir);

// Parses the arguments after `simulate`; false with *why on bad usage.
bool ParseSimulate(const std::vector<std::string>& args, SimulateOptions& opt, std::string* why);

// Runs the whole simulation and prints the table (or JSON); the exit code.
int Simulate(SimulateOptions opt);

}  // namespace levels
