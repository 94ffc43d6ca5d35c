// The SDL backend as the rest of the platform sees it; no SDL header leaks from here.
// Limits: the software renderer scales with nearest-neighbour sampling; audio only in window mode.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation.hpp"

namespace qy {

class DrawList;
class Engine;
struct Rect;

namespace sdl {

// Starts SDL (no video subsystem unless window) and SDL_ttf; installs the PNG
// loader and the headless screenshot. In window mode also opens the audio device. Idempotent.
void Init(bool window);
void Shutdown();
bool initialised();

// Runs a draw list on an offscreen software renderer of w x h pixels.
// Pixels come back as 0xRRGGBBAA, top row first.
bool RenderOffscreen(const DrawList& list, int w, int h, std::vector<uint32_t>& rgba, std::string* error = nullptr);
ScreenshotResult SaveScreenshot(const DrawList& list, int w, int h, const std::string& path);
// Builds the current frame of the engine and saves it.
ScreenshotResult SaveEngineScreenshot(Engine& engine, const std::string& path);

// A software-rendered offscreen picture that keeps its textures between frames (benchmarks,
// repeated screenshots).
class Executor;
class AmbientLayers;
class OffscreenTarget {
 public:
  OffscreenTarget(int w, int h);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  bool ok() const { return renderer_ != nullptr; }
  // Executes the list and waits for the drawing to land in the pixels; with a region, only
  // there (the rest keeps the last frame's pixels, as in the window).
  void Draw(const DrawList& list, const Rect* region = nullptr);
  // After Draw(before), composes `now` as the window does a frame of ambient motion: from layers
  // of the picture under and over the ambient commands (made from `before` at the first call),
  // where only those commands or a small part besides changed. False when it can't (nothing is
  // drawn then, and the layers are dropped).
  bool ComposeAmbient(const DrawList& now, const DrawList& before);
  // The picture as 0xRRGGBBAA, top row first.
  std::vector<uint32_t> Pixels() const;
  Executor& executor() { return *executor_; }

 private:
  int w_, h_;
  void* surface_ = nullptr;
  void* renderer_ = nullptr;
  Executor* executor_ = nullptr;
  std::unique_ptr<AmbientLayers> layers_;
};

// What the window loop has done since it opened the window (tests, the closing log line).
struct WindowStats {
  long long steps = 0;          // frames stepped
  long long drawn = 0;          // frames drawn and presented
  long long drawnInPart = 0;    // of those, redrawn only where they changed
  long long rests = 0;          // waits with nothing due
  long long ambientWaits = 0;   // waits between frames of ambient motion
  long long composed = 0;       // frames of ambient motion composed without the renderer
};
WindowStats CurrentWindowStats();
// How many of the window's pixels differ from a full redraw of the frame it shows by more than
// `tolerance` in a colour channel; -1 when no window loop runs. For tests, between the loop's
// frames (from a step).
long long WindowPixelsOffFullRedraw(int tolerance = 0);

// Decodes a PNG into 0xRRGGBBAA pixels (what Assets uses for replacement art).
bool DecodePng(const std::string& path, int& w, int& h, std::vector<uint32_t>& rgba, std::string& error);

// The audio backend: SDL's audio device and a mixer of our own; false (logged once) when no
// device opens.
bool InstallMixerAudio();
void RemoveMixerAudio();

}  // namespace sdl
}  // namespace qy
