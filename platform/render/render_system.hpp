// Wires the renderer into the engine: the world layer of the frame, the backend the program
// installs (window, audio in window mode, headless screenshots, the PNG loader of Assets), and
// the sandbox scene the game installs.
#pragma once
#include <functional>

namespace qy {

class Engine;

// What draws the frames. Without one, frames are built but not drawn and screenshots fail.
struct RenderBackend {
  std::function<void(bool window)> start;
  std::function<void()> stop;
};
void InstallRenderBackend(RenderBackend backend);

// "RenderSandbox": a scene showing every world-rendering piece, registered by InitRendering.
void InstallRenderSandbox(std::function<void(Engine&)> build);

// Call once before the scenes are built; window = false for the headless runner and tests.
void InitRendering(Engine& engine, bool window);
void ShutdownRendering();

// The world layer alone: background, sprites and particles, far to near.
class DrawList;
void BuildWorldLayer(Engine& engine, DrawList& out);
// Particles of systems marked overInterface, drawn above the UI canvases.
void BuildOverlayParticles(Engine& engine, DrawList& out);

}  // namespace qy
