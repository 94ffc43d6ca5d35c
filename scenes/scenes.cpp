#include "scenes/scenes.hpp"

#include "platform/engine.hpp"

namespace game {
void RegisterScenes(qy::Engine&) {}
}  // namespace game
