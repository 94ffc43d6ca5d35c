#include "scenes/scenes.hpp"

#include "platform/engine.hpp"
#include "scenes/gallery.hpp"

namespace game {
void RegisterScenes(qy::Engine& engine) { RegisterGallery(engine); }
}  // namespace game
