// The board's costs: building a 9 x 9 level, and playing moves on it frame by frame.
#include <benchmark/benchmark.h>

#include "bench/bench_board.hpp"
#include "bench/cold_caches.hpp"

#include <filesystem>
#include <vector>

#include "audio/sound_controller.hpp"
#include "board/game_controller.hpp"
#include "data/game_data.hpp"
#include "data/scene_connect.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/render/assets.hpp"
#include "scenes/game_scene.hpp"

namespace {

using game::GameController;
namespace Save = game::Save;

using bench::NineByNine;
using bench::Quiet;

std::unique_ptr<qy::Engine> BuildBoard() {
  game::SceneConnect::returnData = std::make_shared<game::SceneConnect::LevelData>(NineByNine(), 1);
  auto e = std::make_unique<qy::Engine>();
  e->RegisterScene("Game", game::BuildGameScene);
  e->LoadSceneNow("Game");
  return e;
}

// From loading the "Game" scene to a built 9 x 9 board, set-up scan included.
void BM_BuildNineByNine(benchmark::State& st) {
  static Quiet quiet;
  qy::Random::Seed(1);
  for (auto _ : st) {
    auto e = BuildBoard();
    benchmark::DoNotOptimize(GameController::sweets.rows());
    st.PauseTiming();
    e.reset();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_BuildNineByNine)->Unit(benchmark::kMillisecond);

// Reading and checking the packaged data.qy, as the start-up does before the first level.
void BM_LoadPackagedData(benchmark::State& st) {
  static Quiet quiet;
  const std::string path = qy::Files::Join(qy::Folders::assets(), "data.qy");
  for (auto _ : st) {
    auto data = Save::LoadGameDataFile(path);
    if (!data) st.SkipWithError("data.qy did not load");
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_LoadPackagedData)->Unit(benchmark::kMillisecond);

// The first swap on the board that makes a line, or none.
bool FindSwap(int& ri, int& rj, GameController::Direction& rd) {
  auto& s = GameController::sweets;
  auto colour = [&](int i, int j) { return s.Contains(i, j) ? int(s(i, j).candyID) : -100 - i * 9 - j; };
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      for (auto d : {GameController::Direction::right, GameController::Direction::down}) {
        int ni = i + (d == GameController::Direction::down), nj = j + (d == GameController::Direction::right);
        if (!s.Contains(ni, nj)) continue;
        std::swap(s(i, j).candyID, s(ni, nj).candyID);
        bool line = false;
        for (auto [ci, cj] : {std::pair{i, j}, std::pair{ni, nj}}) {
          int c = colour(ci, cj);
          int h = 1, v = 1;
          for (int k = 1; colour(ci, cj - k) == c; ++k) ++h;
          for (int k = 1; colour(ci, cj + k) == c; ++k) ++h;
          for (int k = 1; colour(ci - k, cj) == c; ++k) ++v;
          for (int k = 1; colour(ci + k, cj) == c; ++k) ++v;
          line = line || h >= 3 || v >= 3;
        }
        std::swap(s(i, j).candyID, s(ni, nj).candyID);
        if (line) { ri = i; rj = j; rd = d; return true; }
      }
  return false;
}

// A swipe that clears a line, stepped at 1/60 s until the board is at rest: CPU per frame and
// per move. The figure the level simulator stands on.
void BM_MoveOnNineByNine(benchmark::State& st) {
  static Quiet quiet;
  qy::Random::Seed(2);
  auto e = BuildBoard();
  auto& gc = *GameController::Instance;
  for (int k = 0; k < 30; ++k) e->Step(1.0 / 60);
  long frames = 0, moves = 0;
  for (auto _ : st) {
    int i, j;
    GameController::Direction d;
    if (!FindSwap(i, j, d)) {
      st.SkipWithError("no swap makes a line");
      break;
    }
    gc.ChangeCandiesPositions(true, GameController::sweets(i, j), d);
    int n = 0;
    do {
      e->Step(1.0 / 60);
      ++n;
    } while (!gc.IsAtRest() && n < 100000);
    frames += n;
    ++moves;
  }
  st.counters["frames_per_move"] = benchmark::Counter(double(frames) / double(std::max(1L, moves)));
  st.counters["us_per_frame"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_MoveOnNineByNine)->Unit(benchmark::kMillisecond);

}  // namespace

#include "platform/render/frame.hpp"
#include "platform/render/render_system.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/sdl/executor.hpp"
#include "platform/ui/ui_system.hpp"

namespace {

// One frame of the "Game" scene on a 9 x 9 board, drawn as the window draws it (software
// renderer, 540 x 960): what an animating board costs the window per frame.
void BM_GameSceneFrame(benchmark::State& st) {
  static Quiet quiet;
  qy::Random::Seed(3);
  auto e = BuildBoard();
  qy::InitRendering(*e, false);
  qy::InitUI(*e);
  for (int k = 0; k < 200; ++k) e->Step(1.0 / 60);  // past the greeting
  qy::sdl::OffscreenTarget target(540, 960);
  if (!target.ok()) {
    st.SkipWithError("no software renderer");
    return;
  }
  qy::DrawList list;
  for (auto _ : st) {
    qy::FrameBuilder::Build(*e, list);
    target.Draw(list);
  }
  st.counters["commands"] = double(list.size());
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMillisecond);

// Building the draw list alone of the same frame, the window's two lists taking turns.
void BM_GameSceneBuild(benchmark::State& st) {
  static Quiet quiet;
  qy::Random::Seed(3);
  auto e = BuildBoard();
  qy::InitRendering(*e, false);
  qy::InitUI(*e);
  for (int k = 0; k < 200; ++k) e->Step(1.0 / 60);
  qy::DrawList lists[2];
  int turn = 0;
  // Arg 1: the caches emptied before each build, as a window that sleeps between frames finds them.
  bench::ColdCaches caches(st.range(0) == 1);
  for (auto _ : st) {
    caches.Empty(st);
    qy::FrameBuilder::Build(*e, lists[turn]);
    benchmark::DoNotOptimize(lists[turn].size());
    turn ^= 1;
  }
  st.counters["commands"] = double(lists[0].size());
}
// The cold runs spend most of their time emptying the caches: a fixed count keeps them short.
BENCHMARK(BM_GameSceneBuild)->Arg(0)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GameSceneBuild)->Arg(1)->Iterations(2000)->Unit(benchmark::kNanosecond);

}  // namespace
