// One frame of the "Menu" scene's level map with 60 level buttons and its clouds, as the window
// draws it (software renderer, 540 x 960): stepping the scene (clouds, the star flicker, the
// timer) and building and drawing the whole frame. Goal: under 4 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/cold_caches.hpp"
#include "data/startup.hpp"
#include "menu/level_manager.hpp"
#include "menu/menu.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/frame.hpp"
#include "platform/render/render_system.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/sdl/executor.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/menu_scene.hpp"

namespace {

// A user folder with a game-data file of n small levels.
void SixtyLevels() {
  auto dir = std::filesystem::temp_directory_path() / "qy-bench-menu";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  qy::json::Value levels = qy::json::Value::array();
  for (int n = 1; n <= 60; ++n) {
    qy::json::Value blocks = qy::json::Value::array();
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) blocks.push_back({{"x", i}, {"y", j}, {"z", 3}});
    levels.push_back({{"levelNum", n}, {"fieldWidth", 5}, {"fieldHeight", 5}, {"goals", 20}, {"maxScore", 5000},
                      {"levelColors", {"#FFFFFF", "#EEEEEE"}}, {"starScore", {100, 200, 300}}, {"target", {10}},
                      {"savedBlock", blocks}});
  }
  std::string data = (dir / "data.qy").string();
  qy::Files::WriteAllText(data, qy::json::Value{{"levels", levels}, {"settings", {{"delayEnergy", 15}}}}.dump());
  qy::Folders::Configure(dir.string(), qy::Folders::assets(), data);
}

// The map as "#play_btn" leaves it, scrolled to the current level, the fade-in over.
void OpenMap(qy::Engine& e) {
  qy::Log::SetStderr(false);
  SixtyLevels();
  qy::Assets::Preload();
  qy::Random::Seed(1);
  qy::InitRendering(e, false);
  qy::InitUI(e);
  e.RegisterScene("Menu", game::BuildMenuScene);
  e.LoadSceneNow("Menu");
  game::Menu& menu = *e.FindObjectOfType<game::Menu>();
  menu.menu->SetActive(false);
  menu.levels->SetActive(true);
  game::LevelManager::UpdateLevels();
  menu.ScrollToCurrentLevel();
  for (int k = 0; k < 60; ++k) e.Step(1.0 / 60);
}

void BM_MenuMapFrame(benchmark::State& st) {
  qy::Engine e;
  OpenMap(e);
  qy::sdl::OffscreenTarget target(540, 960);
  if (!target.ok()) {
    st.SkipWithError("no software renderer");
    return;
  }
  qy::DrawList list;
  for (auto _ : st) {
    e.Step(1.0 / 60);
    qy::FrameBuilder::Build(e, list);
    target.Draw(list);
  }
  st.counters["buttons"] = double(game::LevelManager::levels.size());
  st.counters["clouds"] = double(game::LevelManager::Live() ? game::LevelManager::Live()->clouds.size() : 0);
  st.counters["commands"] = double(list.size());
}
BENCHMARK(BM_MenuMapFrame)->Unit(benchmark::kMillisecond);

// The parts: one frame-loop step of the map, and building its draw list.
void BM_MenuMapStep(benchmark::State& st) {
  qy::Log::SetStderr(false);
  SixtyLevels();
  qy::Engine e;
  qy::InitRendering(e, false);
  qy::InitUI(e);
  e.RegisterScene("Menu", game::BuildMenuScene);
  e.LoadSceneNow("Menu");
  game::Menu& menu = *e.FindObjectOfType<game::Menu>();
  menu.menu->SetActive(false);
  menu.levels->SetActive(true);
  game::LevelManager::UpdateLevels();
  for (int k = 0; k < 60; ++k) e.Step(1.0 / 60);
  qy::DrawList list;
  bool build = st.range(0) == 1;
  for (auto _ : st) {
    if (build) qy::FrameBuilder::Build(e, list);
    else e.Step(1.0 / 60);
  }
}
BENCHMARK(BM_MenuMapStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame of the map left alone, as the window makes it: stepped at the ambient rate, built, and
// composed from the layers under and over the clouds (the first frame draws and splits them).
void BM_MenuMapAmbientFrame(benchmark::State& st) {
  qy::Engine e;
  OpenMap(e);
  qy::sdl::OffscreenTarget target(540, 960);
  if (!target.ok()) {
    st.SkipWithError("no software renderer");
    return;
  }
  qy::DrawList shown, list;
  qy::FrameBuilder::Build(e, shown);
  target.Draw(shown);
  double composed = 0, frames = 0;
  for (auto _ : st) {
    e.Step(1.0 / 30);
    qy::FrameBuilder::Build(e, list);
    if (target.ComposeAmbient(list, shown)) ++composed;
    else target.Draw(list);
    ++frames;
    std::swap(list, shown);
  }
  st.counters["composed"] = frames > 0 ? composed / frames : 0;
}
BENCHMARK(BM_MenuMapAmbientFrame)->Unit(benchmark::kMicrosecond);

// Building the frame's draw list of the map as the game shows it after loading (scrolled to
// the current level, clouds drifting), the window's two lists taking turns as it keeps them:
// what the window spends per frame on the map before drawing anything.
void BM_MenuMapBuild(benchmark::State& st) {
  qy::Engine e;
  OpenMap(e);
  qy::DrawList lists[2];
  int turn = 0;
  // Arg 1: the caches emptied before each build, as a window that sleeps between frames finds
  // them (what the window's profile shows, several times the warm figure).
  bench::ColdCaches caches(st.range(0) == 1);
  for (auto _ : st) {
    caches.Empty(st);
    qy::FrameBuilder::Build(e, lists[turn]);
    benchmark::DoNotOptimize(lists[turn].size());
    turn ^= 1;
  }
  st.counters["commands"] = double(lists[0].size());
  st.counters["objects"] = double(e.objectCount());
}
// The cold runs spend most of their time emptying the caches: a fixed count keeps them short.
BENCHMARK(BM_MenuMapBuild)->Arg(0)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MenuMapBuild)->Arg(1)->Iterations(2000)->Unit(benchmark::kNanosecond);

}  // namespace
