// The booster bar's cost while a colour finder is dragged across a 9 x 9 board, one cell per
// frame: the highlight rebuilt for each cell, and the whole frame around it.
#include <benchmark/benchmark.h>

#include "bench/bench_board.hpp"

#include <filesystem>

#include "board/booster_bar.hpp"
#include "board/game_controller.hpp"
#include "data/game_data.hpp"
#include "data/progress.hpp"
#include "data/scene_connect.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/game_scene.hpp"

namespace {

using game::Boosters;
using game::GameController;
namespace Save = game::Save;

using bench::NineByNine;
using bench::Quiet;

std::unique_ptr<qy::Engine> BuildBoard() {
  static Quiet quiet;
  qy::Random::Seed(1);
  Save::saveData = std::make_shared<Save::GameSave>();
  Save::saveData->boostersCount = {1, 1, 1};
  game::SceneConnect::returnData = std::make_shared<game::SceneConnect::LevelData>(NineByNine(), 1);
  auto e = std::make_unique<qy::Engine>();
  e->RegisterScene("Game", game::BuildGameScene);
  e->LoadSceneNow("Game");
  e->Step(1.0 / 60.0);
  return e;
}

// Row after row, one cell per step, then back to the start.
struct Walk {
  int k = 0;
  std::pair<int, int> Next() {
    const int c = k++ % 81;
    return {c / 9, c % 9};
  }
};

// The highlight alone, rebuilt for a new cell each time.
void BM_ColorFinderHighlight(benchmark::State& st) {
  auto e = BuildBoard();
  Boosters& bar = *Boosters::Instance;
  bar.BoosterSelected(Boosters::BoosterID::colorFinder);
  Walk walk;
  for (auto _ : st) {
    auto [i, j] = walk.Next();
    bar.Highlight(i, j);
  }
  benchmark::DoNotOptimize(bar.selectedField.rows());
}
BENCHMARK(BM_ColorFinderHighlight)->Unit(benchmark::kMicrosecond);

// A whole frame of the game while the pointer enters the next cell: input, the bar's step with
// its ray casts and highlight, the board's and the interface's steps.
void BM_ColorFinderDragFrame(benchmark::State& st) {
  auto e = BuildBoard();
  Boosters& bar = *Boosters::Instance;
  auto icon = bar.boosters[1].booster->GetComponent<qy::RectTransform>()->ScreenRect().center();
  e->QueueInput({qy::InputEvent::move, icon, 0, qy::Key::other});
  e->QueueInput({qy::InputEvent::press, icon, 0, qy::Key::other});
  e->Step(1.0 / 60.0);
  if (bar.dragged() != Boosters::BoosterID::colorFinder) st.SkipWithError("the colour finder was not lifted");
  GameController& gc = *GameController::Instance;
  Walk walk;
  for (auto _ : st) {
    auto [i, j] = walk.Next();
    auto p = gc.mainCamera->WorldToScreenPoint(GameController::blocks(i, j)->position());
    e->QueueInput({qy::InputEvent::move, {p.x, p.y}, 0, qy::Key::other});
    e->Step(1.0 / 60.0);
  }
}
BENCHMARK(BM_ColorFinderDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same frames with no booster lifted: what the frame costs without the bar's work.
void BM_PointerMovingFrameWithoutDrag(benchmark::State& st) {
  auto e = BuildBoard();
  GameController& gc = *GameController::Instance;
  Walk walk;
  for (auto _ : st) {
    auto [i, j] = walk.Next();
    auto p = gc.mainCamera->WorldToScreenPoint(GameController::blocks(i, j)->position());
    e->QueueInput({qy::InputEvent::move, {p.x, p.y}, 0, qy::Key::other});
    e->Step(1.0 / 60.0);
  }
}
BENCHMARK(BM_PointerMovingFrameWithoutDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
