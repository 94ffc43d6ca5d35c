#include "scenes/boot.hpp"

#include <cstdio>

#include "platform/engine.hpp"
#include "scenes/scenes.hpp"

namespace game {

int Boot(qy::Engine& engine, const qy::AppOptions& opt) {
  RegisterScenes(engine);
  std::string first = opt.level ? "Game" : opt.scene;
  if (!engine.HasScene(first)) {
    std::fprintf(stderr, "quimbly: there is no scene \"%s\"\n", first.c_str());
    return 2;
  }
  engine.LoadSceneNow(first);
  return 0;
}

}  // namespace game
