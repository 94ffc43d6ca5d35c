// What the board benchmarks share: a plain 9 x 9 level that never ends, and a quiet set-up.
#pragma once
#include <filesystem>
#include <memory>

#include "data/game_data.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/render/assets.hpp"

namespace bench {

// Every cell a random candy; goals and moves out of reach, so a run never ends the level.
inline std::shared_ptr<game::Save::Level> NineByNine() {
  auto l = std::make_shared<game::Save::Level>();
  l->levelNum = 1;
  l->fieldWidth = l->fieldHeight = 9;
  l->goals = 1000000;
  l->maxScore = 1000000000;
  l->candyReward = 10;
  l->levelColors = {"#F3E6CF", "#E4CDA6"};
  l->target = {1000000000};
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) l->savedBlock.push_back({i, j, 3});
  return l;
}

// No log on stderr, a scratch user folder, the art made before timing starts.
struct Quiet {
  Quiet() {
    qy::Log::SetStderr(false);
    auto dir = std::filesystem::temp_directory_path() / "qy-bench";
    std::filesystem::create_directories(dir);
    qy::Folders::Configure(dir.string(), "", "");
    qy::Assets::Preload();
  }
};

}  // namespace bench
