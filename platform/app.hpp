// The command line, and running the frame loop in a window or headless.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qy {

class Engine;

struct AppOptions {
  bool headless = false;
  std::string dataFile;   // --data
  std::string userDir;    // --user-dir
  std::optional<uint64_t> seed;
  double frameTime = 1.0 / 60.0;
  std::optional<int> level;
  std::string scene = "Menu";
  bool sceneGiven = false;
  bool map = false;       // --map: the Menu scene opens on the level map
  double clockOffset = 0;
};

struct ParseResult {
  std::optional<AppOptions> options;  // set when the game should run
  int exitCode = 0;                   // otherwise: exit with this
  std::string message;                // and print this (stdout for 0, stderr otherwise)
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

// Applies the folder, seed and clock options and opens the log file.
void ApplyOptions(const AppOptions& opt);

// Keeps the allocations of every thread in one heap; call before any thread starts. The
// program's helper threads are few and short-lived (reading ahead, painting, pre-scaling), and
// a heap of their own each would keep holding what they freed.
void ShareOneHeap();

// Runs until quit; returns the process exit code.
int RunHeadless(Engine& engine, const AppOptions& opt);
int RunWindow(Engine& engine, const AppOptions& opt);

}  // namespace qy
