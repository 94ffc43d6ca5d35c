// A frame's picture split around its ambient motion (the clouds drifting over the map): the
// pixels of everything drawn under the ambient pictures and of everything drawn over them, kept
// so that a frame in which only ambient motion moved is composed here, a row at a time, from
// those two layers and the moving pictures, instead of running the draw list again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sdl/executor.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace qy {

class DrawList;

namespace sdl {

// Per row of a picture, the columns where its pixel differs from the one to its left (the
// picture is transparent beyond its edges): where a sideways slide changes anything.
struct PictureBreaks {
  std::shared_ptr<const std::vector<uint32_t>> keep;  // so the pixels it was made from live on
  std::vector<uint32_t> rowStart;                      // row y's columns: at[rowStart[y] .. rowStart[y + 1])
  std::vector<int> at;
};

class AmbientLayers {
 public:
  // Makes the layers of `list`, drawn at one pixel per unit on a w x h target of the given SDL
  // pixel format; false (and none kept) when the list can't be composed so: no ambient
  // commands, ambient commands that aren't one run of plain pictures, or a format it can't blend.
  bool Make(SDL_Renderer* renderer, Executor& executor, const DrawList& list, int w, int h, uint32_t format);
  bool made() const { return !under_.empty(); }
  // Brings the layers from `before` to `now`, two frames whose other commands changed in a small
  // part of the window (a countdown label): that part is drawn again into the layers, and the
  // next Compose composes it whole. False when the change is larger or of another shape (a
  // command more or less): the layers no longer fit then and are to be dropped.
  bool Refresh(SDL_Renderer* renderer, Executor& executor, const DrawList& now, const DrawList& before);
  void Drop();
  // Composes into `target` (the window's surface) what changed from `before` to `now`: two
  // frames that differ only in their ambient commands (some may have come into sight or left
  // it), the layers made from either. Appends the
  // rectangles it rewrote to `changed`. False when the frames don't fit the layers; the target
  // is not touched then.
  bool Compose(const DrawList& now, const DrawList& before, Executor& executor, SDL_Surface* target,
               std::vector<SDL_Rect>& changed);
  // Bytes held.
  size_t bytes() const { return (under_.capacity() + over_.capacity()) * sizeof(uint32_t); }

 private:
  bool Fits(const DrawList& frame, size_t& end) const;
  const PictureBreaks& BreaksOf(const Executor::Picture& pic);
  void FindOver(int y);

  int w_ = 0, h_ = 0;
  uint32_t format_ = 0;
  size_t count_ = 0;             // commands in the frames it was made for
  size_t first_ = 0, end_ = 0;  // their ambient commands
  std::vector<uint32_t> under_;  // opaque, in the target's format
  std::vector<uint32_t> over_;   // premultiplied 0xAARRGGBB, transparent where nothing lies over
  std::vector<int> overFrom_, overTo_;  // per row, the columns where `over_` isn't transparent
  std::unordered_map<const std::vector<uint32_t>*, PictureBreaks> breaks_;
  struct Part {
    int x0, y0, x1, y1;
  };
  std::vector<Part> redo_;  // drawn again into the layers since the last Compose
};

// Blends n premultiplied 0xAARRGGBB pixels over n others, in place.
void BlendOver(uint32_t* dst, const uint32_t* src, int n);

}  // namespace sdl
}  // namespace qy
