/*
 * Holds the backend and sandbox builder the program installs until InitRendering uses them: it
 * registers the frame's layers, starts the backend and adds the sandbox scene unless one of that
 * name exists. Install both before that call, which does not look again later.
 */
#include "platform/render/render_system.hpp"

#include "platform/engine.hpp"
#include "platform/render/frame.hpp"

namespace qy {
namespace {

struct Installed {
  RenderBackend backend;
  std::function<void(Engine&)> sandbox;
};

Installed& I() {
  static Installed i;
  return i;
}

}  // namespace

void InstallRenderBackend(RenderBackend backend) { I().backend = std::move(backend); }

void InstallRenderSandbox(std::function<void(Engine&)> build) { I().sandbox = std::move(build); }

void InitRendering(Engine& engine, bool window) {
  FrameBuilder::SetLayer(0, BuildWorldLayer);
  // Above the UI canvases (order 100): effects that play on pop-ups.
  FrameBuilder::SetLayer(200, BuildOverlayParticles);
  if (I().backend.start) I().backend.start(window);
  if (I().sandbox && !engine.HasScene("RenderSandbox")) engine.RegisterScene("RenderSandbox", I().sandbox);
}

void ShutdownRendering() {
  if (I().backend.stop) I().backend.stop();
}

}  // namespace qy
