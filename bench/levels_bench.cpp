// The level tool's simulation speed on one core: whole games of the packaged levels played by
// the bot, each through the real turn cycle with its cascades, shuffles and cookies, as
// `quimbly-levels simulate` plays them in each worker. Items per second are simulated moves.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "data/save.hpp"
#include "platform/console.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "tools/levels/sim_game.hpp"

namespace {

void Simulated(benchmark::State& st, levels::Policy policy) {
  qy::Log::SetStderr(false);
  qy::Console::SetStdoutReserved(true);
  const std::string file = qy::Files::Join(qy::Folders::DefaultAssetsDir(), game::Save::gameDataPath);
  std::string error;
  auto data = game::Save::LoadGameDataFile(file, &error);
  if (!data || data->levels.empty()) {
    st.SkipWithError(("no packaged levels: " + error).c_str());
    return;
  }
  std::vector<int> nums;
  for (auto& l : data->levels)
    if (game::Save::IsPlayable(*l)) nums.push_back(l->levelNum);
  const std::filesystem::path shm = "/dev/shm";
  const auto dir = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
                   ("qy-levels-bench-" + std::to_string(::getpid()));
  levels::SimGame g;
  g.dataFile = file;
  g.userDir = dir.string();
  g.policy = policy;
  long moves = 0, games = 0, failed = 0;
  for (auto _ : st) {
    // Every packaged level in turn, a new seed each round.
    g.level = nums[size_t(games) % nums.size()];
    g.seed = g.botSeed = uint64_t(games / long(nums.size())) + 1;
    const levels::GameResult r = levels::PlaySimGame(g);
    moves += r.moves;
    failed += !r.ended;
    ++games;
  }
  std::filesystem::remove_all(dir);
  st.SetItemsProcessed(moves);
  st.counters["moves_per_game"] = double(moves) / double(std::max(1L, games));
  st.counters["failed"] = double(failed);
}

void BM_SimulatedMovesGreedy(benchmark::State& st) { Simulated(st, levels::Policy::greedy); }
void BM_SimulatedMovesRandom(benchmark::State& st) { Simulated(st, levels::Policy::random); }
BENCHMARK(BM_SimulatedMovesGreedy)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_SimulatedMovesRandom)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
