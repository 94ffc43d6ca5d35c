// The save file's costs at 1,000 levels: loading it with the repair against the game data, and
// writing it (serialised, then durably: temporary file, flush, rename, folder flush).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "data/game_data.hpp"
#include "data/progress.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace {

namespace Save = game::Save;
constexpr int kLevels = 1000;

struct ThousandLevels {
  std::string dir;
  std::string text;
  ThousandLevels() {
    qy::Log::SetStderr(false);
    dir = (std::filesystem::temp_directory_path() / ("qy-bench-progress-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    qy::Folders::Configure(dir, "", "");
    Save::gameData = Save::GameData::SetDefualt();
    for (int n = 1; n <= kLevels; ++n) {
      auto l = std::make_shared<Save::Level>();
      l->levelNum = n;
      Save::gameData->levels.push_back(l);
    }
    // The save of a player who is 400 levels in, written before the last 10 levels were added:
    // the load has a real repair to do.
    Save::GameSave s;
    for (int n = 1; n <= kLevels - 10; ++n)
      s.levels.push_back(std::make_shared<Save::SaveSlot>(
          n, n <= 400 ? Save::LevelStatus::completed : n == 401 ? Save::LevelStatus::enabled : Save::LevelStatus::locked,
          n <= 400 ? 1000 + n : 0, n <= 400 ? 1 + n % 3 : 0));
    s.coins_ = 123456;
    text = Save::SaveText(s);
  }
  ~ThousandLevels() { std::filesystem::remove_all(dir); }
};

ThousandLevels& Fixture() {
  static ThousandLevels f;
  return f;
}

void BM_SaveLoadAndRepair(benchmark::State& state) {
  auto& f = Fixture();
  const std::string path = qy::Files::Join(f.dir, "save.qy");
  qy::Files::WriteAllText(path, f.text);
  for (auto _ : state) {
    Save::InitSavedData();
    benchmark::DoNotOptimize(Save::saveData->levels.size());
  }
  if (Save::saveData->levels.size() != size_t(kLevels)) state.SkipWithError("the repair did not add the missing levels");
}
BENCHMARK(BM_SaveLoadAndRepair)->Unit(benchmark::kMillisecond);

void BM_SaveSerialise(benchmark::State& state) {
  auto& f = Fixture();
  auto save = Save::ReadSaveText(f.text);
  for (auto _ : state) benchmark::DoNotOptimize(Save::SaveText(*save));
}
BENCHMARK(BM_SaveSerialise)->Unit(benchmark::kMillisecond);

void BM_SaveWriteDurable(benchmark::State& state) {
  auto& f = Fixture();
  qy::Files::WriteAllText(qy::Files::Join(f.dir, "save.qy"), f.text);
  Save::InitSavedData();
  for (auto _ : state)
    if (!Save::SaveAllUserData()) state.SkipWithError("the write failed");
}
BENCHMARK(BM_SaveWriteDurable)->Unit(benchmark::kMillisecond);

}  // namespace
