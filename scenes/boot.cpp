#include "scenes/boot.hpp"

#include <cstdio>
#include <optional>

#include "audio/sound_controller.hpp"
#include "board/board_automation.hpp"
#include "data/game_data.hpp"
#include "data/progress_automation.hpp"
#include "data/scene_connect.hpp"
#include "data/startup.hpp"
#include "menu/menu.hpp"
#include "menu/menu_automation.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/instance_lock.hpp"
#include "platform/log.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/scenes.hpp"

namespace game {

namespace {

// Two copies on one user folder would overwrite each other's progress: the second one stops.
int LockUserFolder() {
  std::string why;
  if (qy::InstanceLock::Acquire(qy::Folders::persistentData(), &why)) return 0;
  std::fprintf(stderr, "quimbly: %s; close it first, two copies would overwrite each other's progress\n", why.c_str());
  return 3;
}

// The start-up chain as the menu runs it: game data, progress, energy. The direct read finishes
// inside Init; a packaged-file request needs a few frames.
void RunStartUp(qy::Engine& engine) {
  Save::Init();
  for (int k = 0; k < 600 && !Save::isLoaded; ++k) engine.Step(1.0 / 60.0);
}

// --level N: the level handed over as the map would (the progress written first), no energy spent.
int HandOverLevel(int levelNum) {
  SceneConnect::OpenScene(levelNum);
  auto handed = SceneConnect::returnData;
  if (!handed || handed->levelNum != levelNum) {
    std::string why = Save::gameDataError.empty() ? "" : " (" + Save::gameDataError + ")";
    std::fprintf(stderr, "quimbly: --level %d: there is no level %d in %s (%zu levels)%s\n", levelNum, levelNum,
                 Save::GameDataFilePath().c_str(), Save::gameData ? Save::gameData->levels.size() : size_t(0),
                 why.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

void BootAhead(const qy::AppOptions& opt) {
  // Only a start that reads the game data at once: a level, or the menu with its map.
  if (opt.level || opt.scene == "Menu") Save::ReadGameDataAhead();
}

int Boot(qy::Engine& engine, const qy::AppOptions& opt) {
  if (int rc = LockUserFolder(); rc != 0) return rc;
  RegisterScenes(engine);
  engine.RegisterScene("Game", BuildGameScene);
  RegisterSoundAutomation();
  RegisterBoardAutomation();
  RegisterProgressAutomation();
  RegisterMenuAutomation();
  std::optional<int> level = opt.level;
  std::string first = level ? "Game" : opt.scene;
  if (!engine.HasScene(first)) {
    std::fprintf(stderr, "quimbly: there is no scene \"%s\"\n", first.c_str());
    return 2;
  }
  if (level) {
    // A mistyped --data is a mistake on the command line, not a game without levels.
    // A directory, a device or a FIFO is refused from its kind, unread.
    const std::string& given = qy::Folders::dataFileOverride();
    std::string unread;
    if (!given.empty() && !qy::Files::ReadAllText(given, &unread)) {
      std::fprintf(stderr, "quimbly: cannot read the game data %s: %s\n", given.c_str(), unread.c_str());
      return 2;
    }
    RunStartUp(engine);
    if (int rc = HandOverLevel(*level); rc != 0) return rc;
  }
  // The map, as the menu shows it on coming back from a level.
  if (opt.map) Menu::firstOpen = false;
  engine.LoadSceneNow(first);
  return 0;
}

}  // namespace game
