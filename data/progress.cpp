// The progress record: coins, a won level, the status repair, fresh progress and lookup.
#include "data/progress.hpp"

#include <algorithm>
#include <limits>

#include "data/game_data.hpp"
#include "platform/log.hpp"

namespace game {

void Save::GameSave::SetCoins(int64_t value) {
  // The 64-bit parameter lets callers add or subtract without overflow before the clamp: 300 coins
  // less 2000 arrives as -1700 and is stored as 0.
  coins_ = int32_t(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
  uiUpdate.Raise();
}

void Save::GameSave::UnlockNewLevel(int num, int score, int stars) {
  // Every entry of that number is handled: a list with duplicates gets all of them completed.
  for (size_t i = 0; i < levels.size(); ++i) {
    SaveSlot* slot = levels[i].get();
    if (!slot || slot->levelNum != num) continue;
    switch (slot->status) {
      case LevelStatus::completed:
        // Score and stars are raised separately, so the stored bests may come from two different
        // games.
        if (score > slot->score) slot->score = score;
        if (stars > slot->stars) slot->stars = stars;
        break;
      case LevelStatus::enabled:
        slot->status = LevelStatus::completed;
        slot->score = score;
        slot->stars = stars;
        // The level unlocked is the next entry in the list, not number num + 1, so gaps in the
        // numbering do no harm.
        if (i + 1 < levels.size()) {
          SaveSlot* next = levels[i + 1].get();
          // Just a locked entry is raised; a completed one would otherwise lose its status.
          if (next && next->status == LevelStatus::locked) next->status = LevelStatus::enabled;
        } else {
          qy::Log::Info("[Quimbly Editor] This is last level.");
        }
        break;
      case LevelStatus::locked:
        qy::Log::Error("[Quimbly Editor] Unknown error");
        break;
    }
  }
  SaveAllUserData();
}

void Save::GameSave::LevelsCollisionRemove() {
  for (auto& slot : levels) {
    if (slot && slot->levelNum == 1 && slot->status == LevelStatus::locked) {
      slot->status = LevelStatus::enabled;
      SaveAllUserData();
      // Returns before the sweep, so the other entries wait for a later call.
      return;
    }
  }
  // One forward sweep; an entry it enables is not completed, so the one after it stays locked.
  for (size_t i = 1; i < levels.size(); ++i) {
    if (!levels[i] || !levels[i - 1]) continue;
    if (levels[i]->status == LevelStatus::locked && levels[i - 1]->status == LevelStatus::completed)
      levels[i]->status = LevelStatus::enabled;
  }
}

void Save::GameSave::ResetProgress() {
  // This may destroy the record the method runs on, so nothing after it may touch a member.
  saveData = std::make_shared<GameSave>();
  RestorePlayerData();
}

std::shared_ptr<Save::SaveSlot> Save::FindByNumber(int number) {
  if (!saveData) return nullptr;
  for (auto& slot : saveData->levels)
    if (slot && slot->levelNum == number) return slot;
  return nullptr;
}

void Save::RestorePlayerData() {
  saveData = std::make_shared<GameSave>();
  saveData->levels.clear();
  saveData->energy = GameSave::kMaxEnergy;
  // Written directly, without SetCoins: the record is new, so nobody listens to its uiUpdate yet.
  // Listeners of the old record are not carried over.
  saveData->coins_ = 10000;
  if (gameData)
    for (auto& level : gameData->levels)
      if (level) saveData->levels.push_back(std::make_shared<SaveSlot>(level->levelNum, LevelStatus::locked, 0, 0));
  // The slots follow the sorted level list, so the first one is the lowest-numbered level.
  if (!saveData->levels.empty()) saveData->levels.front()->status = LevelStatus::enabled;
  SaveAllUserData();
}

}  // namespace game
