// The level's interface in motion: a frame of the "Game" scene with a pop-up sliding in over a
// 9 x 9 board and the score label counting up, drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>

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

std::shared_ptr<game::Save::Level> NineByNine() {
  auto l = std::make_shared<game::Save::Level>();
  l->levelNum = 1;
  l->fieldWidth = l->fieldHeight = 9;
  l->goals = 30;
  l->maxScore = 1000000000;
  l->starScore = {300000000, 600000000, 900000000};
  l->candyReward = 10;
  l->levelColors = {"#F3E6CF", "#E4CDA6"};
  l->target = {1000000000};
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) l->savedBlock.push_back({i, j, 3});
  return l;
}

void BM_GameSceneFrame_PopupAndCountUp(benchmark::State& st) {
  qy::Log::SetStderr(false);
  auto dir = std::filesystem::temp_directory_path() / "qy-bench";
  std::filesystem::create_directories(dir);
  qy::Folders::Configure(dir.string(), "", "");
  qy::Assets::Preload();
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
