// What the first frame of a level waits for, piece by piece: its background (540 x 960) painted
// by our code, read from the file the build exported (PAM), or decoded from a PNG of the same
// pixels, and the pre-scaled copy the software renderer makes of it at the drawn size (675 x 1200
// in the window, of which it makes the 540 x 960 that show). The whole start is measured by
// tools/perf_figures.py and ../shared/perf/compare.sh; the game data's part below.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "assets/art/art.hpp"
#include "data/game_data.hpp"
#include "platform/json.hpp"
#include "platform/files.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/sdl/backend.hpp"

namespace {

using namespace qy;

constexpr const char* kBackground = "background_3";

std::string ExportedPam() { return Files::Join(QY_EXPORTED_DIR, std::string(kBackground) + ".pam"); }

void BM_BackgroundPainted(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(art::MakeSprite(kBackground));
}
BENCHMARK(BM_BackgroundPainted)->Unit(benchmark::kMillisecond);

void BM_BackgroundReadFromItsExportedFile(benchmark::State& state) {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  if (!Assets::ReadPam(ExportedPam(), w, h, px)) {
    state.SkipWithError("no exported file: build the exported_assets target");
    return;
  }
  for (auto _ : state) {
    Assets::ReadPam(ExportedPam(), w, h, px);
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_BackgroundReadFromItsExportedFile)->Unit(benchmark::kMillisecond);

void BM_BackgroundDecodedFromAPng(benchmark::State& state) {
  // The same pixels as a PNG, written once through the screenshot encoder.
  sdl::Init(false);
  const std::string png =
      (std::filesystem::temp_directory_path() / ("qy-bench-" + std::to_string(::getpid()) + ".png")).string();
  DrawList l;
  DrawCmd c;
  c.sprite = Assets::Sprite(kBackground);
  c.dst = {0, 0, 540, 960};
  c.color = Color::White();
  l.Add(c);
  if (!sdl::SaveScreenshot(l, 540, 960, png).ok) {
    state.SkipWithError("could not write the PNG");
    return;
  }
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  std::string err;
  for (auto _ : state) {
    sdl::DecodePng(png, w, h, px, err);
    benchmark::DoNotOptimize(px.data());
  }
  std::filesystem::remove(png);
}
BENCHMARK(BM_BackgroundDecodedFromAPng)->Unit(benchmark::kMillisecond);

void BM_BackgroundPreScaledForTheWindow(benchmark::State& state) {
  sdl::Init(false);
  SpriteRef bg = Assets::Sprite(kBackground);
  Assets::PixelsOf(bg);
  DrawList l;
  DrawCmd c;
  c.sprite = bg;
  c.dst = {-67.5f, -120, 675, 1200};
  c.color = Color::White();
  l.Add(c);
  for (auto _ : state) {
    // A new target each time: its copy is made anew, as on the first frame.
    sdl::OffscreenTarget t(540, 960);
    t.Draw(l);
    benchmark::DoNotOptimize(t.ok());
  }
}
BENCHMARK(BM_BackgroundPreScaledForTheWindow)->Unit(benchmark::kMillisecond);

// The packaged game data as the start-up reads it: parsed into records (with the level checks),
// and written back as the text the start-up log shows.
std::string PackagedGameData() {
  return Files::ReadAllText(Files::Join(QY_SOURCE_DIR, "assets/data.qy")).value_or("");
}

void BM_GameDataParsed(benchmark::State& state) {
  const std::string text = PackagedGameData();
  for (auto _ : state) benchmark::DoNotOptimize(game::Save::ParseGameDataText(text, "data.qy", nullptr));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GameDataParsed)->Unit(benchmark::kMillisecond);

void BM_GameDataWrittenForTheLog(benchmark::State& state) {
  auto data = game::Save::ParseGameDataText(PackagedGameData(), "data.qy", nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(json::Write(*data));
}
BENCHMARK(BM_GameDataWrittenForTheLog)->Unit(benchmark::kMillisecond);

}  // namespace
