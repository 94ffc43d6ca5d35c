/*
 * Hands the engine BuildMenuScene under the name "Menu", after RegisterGallery has run on it.
 */
#include "scenes/scenes.hpp"

#include "platform/engine.hpp"
#include "scenes/gallery.hpp"
#include "scenes/menu_scene.hpp"

namespace game {
void RegisterScenes(qy::Engine& engine) {
  RegisterGallery(engine);
  engine.RegisterScene("Menu", BuildMenuScene);
}
}  // namespace game
