#include "platform/render/render_system.hpp"

#include "platform/render/frame.hpp"
#include "platform/sdl/backend.hpp"

namespace qy {

void RegisterRenderSandbox(Engine& engine);

void InitRendering(Engine& engine, bool window) {
  FrameBuilder::SetLayer(0, BuildWorldLayer);
  // Above the UI canvases (order 100): effects that play on pop-ups.
  FrameBuilder::SetLayer(200, BuildOverlayParticles);
  sdl::Init(window);
  RegisterRenderSandbox(engine);
}

void ShutdownRendering() { sdl::Shutdown(); }

}  // namespace qy
