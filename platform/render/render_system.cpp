#include "platform/render/render_system.hpp"

#include "platform/render/frame.hpp"
#include "platform/sdl/backend.hpp"

namespace qy {

void RegisterRenderSandbox(Engine& engine);

void InitRendering(Engine& engine, bool window) {
  FrameBuilder::SetLayer(0, BuildWorldLayer);
  sdl::Init(window);
  RegisterRenderSandbox(engine);
}

void ShutdownRendering() { sdl::Shutdown(); }

}  // namespace qy
