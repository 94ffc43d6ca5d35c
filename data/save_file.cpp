// The save file: reading it (or making a fresh progress), the repair against the game data,
// writing it, and the stamp taken on pause or quit.
#include <exception>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "data/energy.hpp"
#include "data/game_data.hpp"
#include "data/progress.hpp"
#include "data/startup.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"

namespace game {

namespace {

namespace fs = std::filesystem;

// save.qy -> save.qy.unreadable-2026-12-23T12-04-27, made unique with -2, -3, ...
std::string UnreadableName(const std::string& path) {
  std::string stamp = qy::DateTime::Now().ToIso().substr(0, 19);
  for (char& c : stamp)
    if (c == ':') c = '-';
  std::string base = path + ".unreadable-" + stamp;
  std::string name = base;
  for (int n = 2; qy::Files::Exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Moves an unreadable save file aside so that the fresh progress written next doesn't destroy
// what the player may still want back.
void KeepUnreadable(const std::string& path, const std::string& text) {
  std::string kept = UnreadableName(path);
  std::error_code ec;
  fs::rename(path, kept, ec);
  std::string why;
  if (ec && !qy::Files::WriteAllText(kept, text, &why)) {
    qy::Log::Error("[Quimbly Editor] The unreadable save file " + path + " could not be kept as " + kept + ": " + why);
    return;
  }
  qy::Log::Info("[Quimbly Editor] The unreadable save file is kept as " + kept);
}

void FreshProgress() {
  Save::saveData = std::make_shared<Save::GameSave>();
  Save::RestorePlayerData();
}

// A locked entry for every level of the game data that has none; nothing removed or reordered.
void RepairAgainstGameData() {
  auto& levels = Save::saveData->levels;
  const auto& records = Save::gameData ? Save::gameData->levels : std::vector<std::shared_ptr<Save::Level>>{};
  if (records.size() == levels.size()) return;
  std::unordered_set<int32_t> present;
  for (auto& slot : levels)
    if (slot) present.insert(slot->levelNum);
  for (auto& level : records) {
    if (!level || present.count(level->levelNum)) continue;
    levels.push_back(std::make_shared<Save::SaveSlot>(level->levelNum, Save::LevelStatus::locked, 0, 0));
    present.insert(level->levelNum);
  }
}

}  // namespace

std::string Save::SaveText(const GameSave& save) { return qy::json::Write(save); }

std::shared_ptr<Save::GameSave> Save::ReadSaveText(const std::string& text) {
  auto save = std::make_shared<GameSave>();
  qy::json::Read(text, *save);
  // A null entry is no level; the rest of the game walks the list without checking.
  std::erase(save->levels, nullptr);
  return save;
}

void Save::InitSavedData() {
  try {
    currentSavePath = qy::Files::Join(qy::Folders::persistentData(), saveFileName);
    // Only this process writes here (the user folder is locked at start-up).
    qy::Files::RemoveLeftoverTemps(currentSavePath);
    if (!qy::Files::Exists(currentSavePath)) {
      FreshProgress();
      return;
    }
    auto text = qy::Files::ReadAllText(currentSavePath);
    if (!text) throw std::runtime_error("the save file " + currentSavePath + " can't be read");
    if (text->empty()) {
      qy::Log::Info("[Quimbly Editor] Save data empty or null");
      FreshProgress();
    } else {
      try {
        saveData = ReadSaveText(*text);
      } catch (const std::exception& e) {
        qy::Log::Info(std::string("[Quimbly Editor] Can't parse saved data: ReadError: ") + e.what() + " (" +
                      currentSavePath + ")");
        KeepUnreadable(currentSavePath, *text);
        FreshProgress();
      }
    }
    RepairAgainstGameData();
  } catch (const std::exception& e) {
    AppendDebug(std::string(" Saveddata: ") + e.what());
  }
}

bool Save::SaveAllUserData() {
  if (!saveData || currentSavePath.empty()) return false;
  std::string why;
  if (qy::Files::WriteAllText(currentSavePath, SaveText(*saveData), &why)) return true;
  qy::Log::Error("[Quimbly Editor] Can't write saved data: " + why);
  return false;
}

void Save::GameQuitOrPause() {
  if (!saveData) return;
  saveData->closeTime = qy::DateTime::Now();
  saveData->timeToRenewEnergy = EnergyCount() > 4 ? -1 : RenewalSecondsLeft();
  SaveAllUserData();
}

}  // namespace game
