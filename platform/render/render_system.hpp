// Wires the renderer into the engine: the world layer of the frame, the SDL backend (window,
// audio in window mode, headless screenshots), and the PNG loader of Assets.
#pragma once

namespace qy {

class Engine;

// Call once before the scenes are built; window = false for the headless runner and tests.
void InitRendering(Engine& engine, bool window);
void ShutdownRendering();

// The world layer alone: background, sprites and particles, far to near.
class DrawList;
void BuildWorldLayer(Engine& engine, DrawList& out);
// Particles of systems marked overInterface, drawn above the UI canvases.
void BuildOverlayParticles(Engine& engine, DrawList& out);

}  // namespace qy
