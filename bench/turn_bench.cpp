// The turn cycle's costs: the move search on a 9 x 9 board with no move (every anchor tested,
// the worst case), and whole levels played by a line-making bot at 1/60 s frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "bench/bench_board.hpp"
#include "board/game_controller.hpp"
#include "board/move_search.hpp"
#include "data/game_data.hpp"
#include "data/scene_connect.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/render/assets.hpp"
#include "scenes/game_scene.hpp"

// Every allocation of the process is counted, so a benchmark can show it makes none. GCC takes
// the replaced pair for a mismatch of new and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> allocations{0};
}  // namespace
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using game::GameController;
namespace Save = game::Save;
using Cells = game::Grid<game::board::FieldCell>;

// Colour (i + 3j) mod 6: no two neighbours share a colour and no split line has a fitting candy.
void NoMoveBoard(Cells& sweets, Cells& mods) {
  sweets = Cells(9, 9);
  mods = Cells(9, 9);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) {
      sweets(i, j).blockID = Save::BlockID::candy;
      sweets(i, j).candyID = Save::CandyType((i + 3 * j) % 6);
    }
}

void BM_FindOutcomeNoMove(benchmark::State& st) {
  Cells sweets, mods;
  NoMoveBoard(sweets, mods);
  if (std::get<0>(game::board::FindOutcome(sweets, mods))) {
    st.SkipWithError("the board has a move");
    return;
  }
  const long before = allocations.load();
  for (auto _ : st) benchmark::DoNotOptimize(game::board::FindOutcome(sweets, mods));
  st.counters["allocations_per_call"] = double(allocations.load() - before) / double(st.iterations());
}
BENCHMARK(BM_FindOutcomeNoMove)->Unit(benchmark::kNanosecond);


// The first swap in reading order after which a line runs through a moved cell.
bool LineMakingSwap(int& ri, int& rj, GameController::Direction& rd) {
  auto& s = GameController::sweets;
  auto& m = GameController::mods;
  auto colour = [&](int i, int j) {
    if (!s.Contains(i, j) || s(i, j).blockID != Save::BlockID::candy || int(s(i, j).candyID) < 0 ||
        m(i, j).blockID == Save::BlockID::empty)
      return -100 - i * 20 - j;
    return int(s(i, j).candyID);
  };
  auto movable = [&](int i, int j) {
    if (!s.Contains(i, j) || colour(i, j) < 0) return false;
    auto b = m(i, j).blockID;
    return b != Save::BlockID::ice && b != Save::BlockID::block && b != Save::BlockID::cookie && b != Save::BlockID::locked;
  };
  for (int i = 0; i < s.rows(); ++i)
    for (int j = 0; j < s.cols(); ++j)
      for (auto d : {GameController::Direction::right, GameController::Direction::down}) {
        int ni = i + (d == GameController::Direction::down), nj = j + (d == GameController::Direction::right);
        if (!movable(i, j) || !movable(ni, nj)) continue;
        std::swap(s(i, j).candyID, s(ni, nj).candyID);
        bool line = false;
        for (auto [ci, cj] : {std::pair{i, j}, std::pair{ni, nj}}) {
          int c = colour(ci, cj), h = 1, v = 1;
          for (int k = 1; colour(ci, cj - k) == c; ++k) ++h;
          for (int k = 1; colour(ci, cj + k) == c; ++k) ++h;
          for (int k = 1; colour(ci - k, cj) == c; ++k) ++v;
          for (int k = 1; colour(ci + k, cj) == c; ++k) ++v;
          line = line || h >= 3 || v >= 3;
        }
        std::swap(s(i, j).candyID, s(ni, nj).candyID);
        if (line) {
          ri = i, rj = j, rd = d;
          return true;
        }
      }
  return false;
}

// One whole packaged level per iteration, from loading the scene to its end pop-up: the bot
// swipes, the frames run at 1/60 s until the board is at rest, and again until it ends.
void BM_LevelPlayedByBot(benchmark::State& st) {
  static bench::Quiet quiet;
  std::string error;
  auto data = Save::LoadGameDataFile(qy::Files::Join(qy::Folders::assets(), "data.qy"), &error);
  std::shared_ptr<Save::Level> level;
  for (auto& l : data ? data->levels : decltype(data->levels){})
    if (l->levelNum == int(st.range(0))) level = l;
  if (!level) {
    st.SkipWithError("no such packaged level");
    return;
  }
  long moves = 0, frames = 0;
  uint64_t seed = 1;
  for (auto _ : st) {
    qy::Random::Seed(seed++);
    game::SceneConnect::returnData = std::make_shared<game::SceneConnect::LevelData>(level, level->levelNum);
    auto e = std::make_unique<qy::Engine>();
    e->RegisterScene("Game", game::BuildGameScene);
    e->LoadSceneNow("Game");
    auto& gc = *GameController::Instance;
    auto& info = *GameController::gameInfo;
    auto rest = [&] {
      for (int n = 0; n < 20000 && !gc.IsAtRest(); ++n, ++frames) e->Step(1.0 / 60);
    };
    rest();
    while (!info.isLevelWin && !info.isLevelLose) {
      int i, j;
      GameController::Direction d;
      if (!LineMakingSwap(i, j, d)) break;
      gc.ChangeCandiesPositions(true, GameController::sweets(i, j), d);
      ++moves;
      rest();
    }
    st.PauseTiming();
    e.reset();
    st.ResumeTiming();
  }
  st.counters["moves"] = benchmark::Counter(double(moves) / double(st.iterations()));
  st.counters["moves_per_second"] = benchmark::Counter(double(moves), benchmark::Counter::kIsRate);
  st.counters["frames_per_move"] = double(frames) / double(std::max(1L, moves));
}
BENCHMARK(BM_LevelPlayedByBot)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace
