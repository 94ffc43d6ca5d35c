// Start-up of the store: the platform line, the game data, then the progress and energy.
//
//   Init()                 platform, quitting subscription, an empty game data, InitGameData()
//   InitGameData()         android: the packaged-file routine; ios/undefined: a direct read
//   InitGameDataAndroid()  reads data.qy (by request when it lies inside a package), parses it
//   common tail            defaults, the level sort, InitSavedData(), InitEnergy(), isLoaded
//
// Game data that can't be read gives the default game data (no levels): the reason is logged
// as an error and kept in gameDataError for the map; the save file keeps every entry.
#pragma once
#include <string>
#include <string_view>

#include "data/game_data.hpp"  // the advertising record with CurrentPlatform
#include "data/save.hpp"
#include "platform/event.hpp"
#include "platform/routine.hpp"
#include "platform/run_state.hpp"

namespace game {

namespace Save {
  // Selects the paths; Init sets it to android.
  inline Advert::CurrentPlatform curPlatform = Advert::CurrentPlatform::android;
  // Set once game data, progress and energy are up; never cleared.
  inline bool isLoaded = false;

  // Start-up, each time the menu scene is created. On the direct path (no package request) it
  // has finished, isLoaded set, when it returns.
  void Init();
  void InitGameData();
  qy::Routine InitGameDataAndroid();

  // The text of the map's diagnostic label: start-up appends to it and the map shows it.
  // Kept here, not on the label, so that it outlives the menu scene and reads before the map exists.
  inline std::string debugText;
  // Raised after debugText changed.
  inline qy::Event<> debugChanged;
  // Appends text directly after the current text.
  void AppendDebug(std::string_view text);
  // Appends a line break, then the message.
  void DebugMessage(std::string_view message);

  // Why the game data could not be read ("" when it was): the map shows it to the player.
  inline std::string gameDataError;

  // Reads and parses this run's game-data file on a thread of its own, for the first Init to
  // take instead of reading it then: the program starts SDL and its window meanwhile. Nothing
  // of it is logged until Init takes it, so the start-up reads and logs as it always does. A
  // later Init, or one for another file, reads the file itself.
  void ReadGameDataAhead();
  // Waits for a read-ahead nobody took, and forgets it.
  void DropGameDataAhead();

  inline const qy::RunState::Entry kStartupRunState{"Save start-up", [] {
    curPlatform = Advert::CurrentPlatform::android;
    isLoaded = false;
    debugText.clear();
    debugChanged.Clear();
    gameDataError.clear();
    DropGameDataAhead();
  }};
}  // namespace Save

}  // namespace game
