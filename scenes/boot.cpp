#include "scenes/boot.hpp"

#include <cstdio>
#include <optional>

#include "audio/sound_controller.hpp"
#include "board/board_automation.hpp"
#include "menu/menu_automation.hpp"
#include "data/game_data.hpp"
#include "data/scene_connect.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/scenes.hpp"

namespace game {

namespace {

// --level N: the game data is read now, as the map would have, and level N handed over.
int HandOverLevel(int levelNum) {
  std::string path = Save::GameDataFilePath();
  std::string error;
  auto data = Save::LoadGameDataFile(path, &error);
  if (!data) {
    std::fprintf(stderr, "quimbly: cannot read the game data %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  Save::gameData = data;
  std::shared_ptr<Save::Level> found;
  for (auto& l : data->levels)
    if (l && l->levelNum == levelNum) found = l;  // with duplicate numbers the last one wins
  if (!found) {
    std::fprintf(stderr, "quimbly: --level %d: there is no level %d in %s (%zu levels)\n", levelNum, levelNum,
                 path.c_str(), data->levels.size());
    return 2;
  }
  SceneConnect::returnData = std::make_shared<SceneConnect::LevelData>(found, levelNum);
  return 0;
}

}  // namespace

int Boot(qy::Engine& engine, const qy::AppOptions& opt) {
  RegisterScenes(engine);
  engine.RegisterScene("Game", BuildGameScene);
  RegisterSoundAutomation();
  RegisterBoardAutomation();
  RegisterMenuAutomation();
  std::optional<int> level = opt.level;
  std::string first = level ? "Game" : opt.scene;
  if (!engine.HasScene(first)) {
    std::fprintf(stderr, "quimbly: there is no scene \"%s\"\n", first.c_str());
    return 2;
  }
  if (level)
    if (int rc = HandOverLevel(*level); rc != 0) return rc;
  engine.LoadSceneNow(first);
  return 0;
}

}  // namespace game
