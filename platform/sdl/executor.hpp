// Runs a DrawList on an SDL renderer: sprites as cached textures (tinted by colour and alpha
// mod), fills, and text labels through SDL_ttf, each cut to its clip rectangle and masks.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace qy {

class DrawList;
struct DrawCmd;
struct Rect;

namespace sdl {

class Executor {
 public:
  explicit Executor(SDL_Renderer* renderer);
  ~Executor();
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  // The surface a software renderer draws on, when known: large see-through fills are then
  // blended straight into its pixels.
  void SetTargetSurface(SDL_Surface* surface);
  // Output pixels per logical pixel (high-DPI windows), so text renders crisp.
  void SetPixelScale(float s);
  // Clears with the list's background and draws every command; logical size w x h. With a
  // region, only the pixels inside it are cleared and drawn, the rest is left as it was.
  void Run(const DrawList& list, int w, int h, const Rect* region = nullptr);
  // Only the commands [first, end): from first > 0 over what is there already (the picture of
  // the commands before first), without clearing to the background.
  void RunPart(const DrawList& list, int w, int h, const Rect* region, size_t first, size_t end);

  // What an ambient image command puts on the window, for a compositor that blends it itself:
  // premultiplied 0xAARRGGBB rows, w x h, whose top-left lands at (x, y). None when the command
  // isn't drawn as such a picture (masked, scaled or tinted as it is drawn, high-DPI, no pixels).
  struct Picture {
    std::shared_ptr<const std::vector<uint32_t>> pixels;
    int x = 0, y = 0, w = 0, h = 0;
  };
  std::optional<Picture> PictureOf(const DrawCmd& c, int w, int h);

  struct Stats {
    int images = 0, fills = 0, labels = 0, pieces = 0;
    size_t textures = 0, textTextures = 0;
    long long scaledPixels = 0;  // held in pre-scaled copies, after the run
  };
  const Stats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Closes the shared fonts (at shutdown).
void CloseFonts();

}  // namespace sdl
}  // namespace qy
