/*
 * Registers the SDL start and stop functions as render backend, then the game's content.
 */
#include "app/install.hpp"

#include "platform/render/render_system.hpp"
#include "platform/sdl/backend.hpp"
#include "scenes/engine_content.hpp"

namespace game {

void InstallIntoEngine() {
  qy::InstallRenderBackend({qy::sdl::Init, qy::sdl::Shutdown});
  InstallEngineContent();
}

}  // namespace game
