// The player's progress: one record held by Save, written whole to "save.qy" in the user folder.
//
// Index:
//   [SECTION] Records     LevelStatus, SaveSlot, GameSave
//   [SECTION] Statics     saveData, saveFileName, currentSavePath
//   [SECTION] Operations  fresh progress, loading and repair, writing, the pause/quit stamp
//
// The file is one compact JSON object, keys in the order the records list their fields:
//   {"levels":[{"levelNum":1,"status":1,"stars":0,"score":0}],"coins_":10000,"energy":5,
//    "timeToRenewEnergy":-1,"closeTime":"2026-12-23T08:05:23.1234567+01:00",
//    "boostersCount":[0,0,0],"bombBooster":0,"searchBooster":0,"multiCandyBooster":0}
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/save.hpp"
#include "platform/datetime.hpp"
#include "platform/event.hpp"
#include "platform/run_state.hpp"

namespace game {

namespace Save {
  // [SECTION] Records

  enum class LevelStatus : int32_t { locked = 0, enabled = 1, completed = 2 };

  // One level's progress.
  struct SaveSlot {
    int32_t levelNum = 0;
    LevelStatus status = LevelStatus::locked;
    int32_t stars = 0;  // best, 0..3
    int32_t score = 0;  // best

    SaveSlot() = default;
    SaveSlot(int32_t num, LevelStatus status_) : levelNum(num), status(status_) {}
    SaveSlot(int32_t num, LevelStatus status_, int32_t score_, int32_t stars_)
        : levelNum(num), status(status_), stars(stars_), score(score_) {}

    bool operator==(const SaveSlot&) const = default;

    template <class V>
    void Fields(V& v) {
      v("levelNum", levelNum);
      v("status", status);
      v("stars", stars);
      v("score", score);
    }
  };

  // The whole progress.
  struct GameSave {
    static constexpr int32_t kMaxEnergy = 5;

    // One entry per level, in the order of the game data's level list.
    std::vector<std::shared_ptr<SaveSlot>> levels;
    // Raised after the coin balance is set; never stored.
    qy::Event<> uiUpdate;
    int32_t coins_ = 0;  // public only to be saved; change it through SetCoins
    int32_t energy = kMaxEnergy;
    // Seconds left on the renewal countdown at the last pause or close; -1 when none was pending.
    int32_t timeToRenewEnergy = -1;
    // When the game was last paused or closed, with the local offset of that moment.
    qy::DateTime closeTime = qy::DateTime::Now();
    // Booster stock by BoosterID: bomb, colorFinder, multiCandy.
    std::array<int32_t, 3> boostersCount{0, 0, 0};
    // Stored and read back, used nowhere else.
    int32_t bombBooster = 0;
    int32_t searchBooster = 0;
    int32_t multiCandyBooster = 0;

    int32_t Coins() const { return coins_; }
    // Clamps to 0..2147483647, stores, then raises uiUpdate.
    void SetCoins(int64_t value);

    // Records a won level: every entry numbered num; then writes the file.
    void UnlockNewLevel(int num, int score, int stars);
    // Repairs statuses: a locked level 1 is enabled (and the file written) and nothing else
    // happens on that call; otherwise every locked entry right after a completed one is enabled.
    void LevelsCollisionRemove();
    // A fresh progress in place of this one, written at once. Replaces Save::saveData, so the
    // record it is called on may be gone when it returns.
    void ResetProgress();

    template <class V>
    void Fields(V& v) {
      v("levels", levels);
      v("coins_", coins_);
      v("energy", energy);
      v("timeToRenewEnergy", timeToRenewEnergy);
      v("closeTime", closeTime);
      v("boostersCount", boostersCount);
      v("bombBooster", bombBooster);
      v("searchBooster", searchBooster);
      v("multiCandyBooster", multiCandyBooster);
    }
  };

  // [SECTION] Statics

  // The current progress; replaced whole by loading and by a reset.
  inline std::shared_ptr<GameSave> saveData;
  inline std::string saveFileName = "save.qy";
  // The save file's full path; "" until InitSavedData has set it.
  inline std::string currentSavePath;
  inline const qy::RunState::Entry kProgressRunState{"Save progress", [] {
    saveData.reset();
    saveFileName = "save.qy";
    currentSavePath.clear();
  }};

  // [SECTION] Operations

  // The first entry numbered `number`, or none.
  std::shared_ptr<SaveSlot> FindByNumber(int number);

  // A fresh progress from the game data's levels (the first enabled, 10000 coins), written.
  void RestorePlayerData();

  // Reads the save file, or makes a fresh progress when there is none or it can't be read (an
  // unreadable file is first kept beside it under a name with the time). Then adds a locked
  // entry for every level of the game data that has none; that repair is not written.
  // A failure of another kind is reported in the start-up diagnostics.
  void InitSavedData();

  // Writes saveData to the save file through a temporary file and a rename. A failed write
  // keeps the old file, logs why and returns false; so does a call before InitSavedData.
  bool SaveAllUserData();

  // The stamp of a pause or quit: closeTime now, the renewal countdown's seconds left (-1 at
  // full energy); then writes.
  void GameQuitOrPause();

  // The save file's text for a record: compact JSON, keys in field order.
  std::string SaveText(const GameSave& save);
  // Reads a save file's text; throws qy::json::ReadError naming what was wrong.
  std::shared_ptr<GameSave> ReadSaveText(const std::string& text);
}  // namespace Save

}  // namespace game
