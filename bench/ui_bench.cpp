// The level's interface in motion: a frame of the "Game" scene with a pop-up sliding in over a
// 9 x 9 board and the score label counting up, drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_board.hpp"
#include "board/game_controller.hpp"
#include "data/scene_connect.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/frame.hpp"
#include "platform/render/render_system.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/sdl/executor.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/game_scene.hpp"
#include "ui/ui_controller.hpp"

namespace {

using game::GameController;
using game::ShowUI;
using game::UIController;

// The shared board with a reachable move limit and star scores, so the pop-ups have their stars.
std::shared_ptr<game::Save::Level> NineByNine() {
  auto l = bench::NineByNine();
  l->goals = 30;
  l->starScore = {300000000, 600000000, 900000000};
  return l;
}

void BM_GameSceneFrame_PopupAndCountUp(benchmark::State& st) {
  static bench::Quiet quiet;
  qy::Random::Seed(3);
  game::SceneConnect::returnData = std::make_shared<game::SceneConnect::LevelData>(NineByNine(), 1);
  qy::Engine e;
  e.RegisterScene("Game", game::BuildGameScene);
  e.LoadSceneNow("Game");
  qy::InitRendering(e, false);
  qy::InitUI(e);
  for (int k = 0; k < 200; ++k) e.Step(1.0 / 60);  // past the greeting
  qy::sdl::OffscreenTarget target(540, 960);
  if (!target.ok()) {
    st.SkipWithError("no software renderer");
    return;
  }
  UIController& ui = *GameController::Instance->ui<UIController>();
  // A score far ahead of its label keeps the count-up going for the whole run.
  GameController::gameInfo->currentScore = 900000000;
  ui.SetScore(GameController::gameInfo->currentScore);
  qy::RoutineHandle slide;
  qy::DrawList list;
  for (auto _ : st) {
    if (slide.done()) {
      // Park the panel again and slide it in once more.
      ui.fader->SetActive(false);
      ui.winPanelRect->SetLocalPosition({0, UIController::kPanelParkedY});
      slide = ui.StartRoutine(ui.ShowMessage({"You win!", "Your score: 3120"}, true, ShowUI::gameWin, {3}));
    }
    e.Step(1.0 / 60);
    qy::FrameBuilder::Build(e, list);
    target.Draw(list);
  }
  st.counters["commands"] = double(list.size());
  st.counters["score"] = std::stod(ui.scoreTxt->text);
}
BENCHMARK(BM_GameSceneFrame_PopupAndCountUp)->Unit(benchmark::kMillisecond);

}  // namespace
