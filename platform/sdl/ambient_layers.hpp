// A frame's picture split around its ambient motion (the clouds drifting over the map): the
// pixels of everything drawn under the ambient pictures and, for each run of them, of what is
// drawn over it, kept so that a frame in which only ambient motion moved is composed here, a row
// at a time, from those layers and the moving pictures, instead of running the draw list again.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/executor.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace qy {

class DrawList;

namespace sdl {

// Per row of a picture, the columns where its pixel differs from the one to its left (the
// picture is transparent beyond its edges), as runs [at[k], at[k + 1]): where a sideways slide
// changes anything.
struct PictureBreaks {
  std::shared_ptr<const std::vector<uint32_t>> keep;  // so the pixels it was made from live on
  std::vector<uint32_t> rowStart;                      // row y's columns: at[rowStart[y] .. rowStart[y + 1])
  std::vector<int> at;
};

// A box of whole pixels, [x0, x1) x [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  PixelBox Cut(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  PixelBox Join(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  bool Overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

class AmbientLayers {
 public:
  // Makes the layers of `list`, drawn at one pixel per unit on a w x h target of the given SDL
  // pixel format; false (and none kept) when the list can't be composed so: no ambient
  // commands, ambient commands that aren't plain pictures, too many runs of them, or a format it
  // can't blend.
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
  // it), the layers made from either. Appends the rectangles it rewrote to `changed`. False when
  // the frames don't fit the layers; the target is not touched then.
  bool Compose(const DrawList& now, const DrawList& before, Executor& executor, SDL_Surface* target,
               std::vector<SDL_Rect>& changed);
  // The next frame from made layers: refreshed first unless only ambient commands changed, then
  // composed. False when either can't be done; the layers are dropped then.
  bool Next(SDL_Renderer* renderer, Executor& executor, const DrawList& now, const DrawList& before, bool onlyAmbient,
            SDL_Surface* target, std::vector<SDL_Rect>& changed);

 private:
  static constexpr size_t kMostGroups = 4;  // runs of ambient commands, each a layer over it
  struct Run {
    size_t begin, end;  // a frame's ambient commands of one group
  };
  struct Layer {
    std::vector<uint32_t> px;    // premultiplied 0xAARRGGBB, transparent where nothing lies
    std::vector<int> from, to;   // per row, the columns where it isn't transparent
  };
  bool Parse(const DrawList& frame, std::vector<Run>& runs) const;
  static std::pair<size_t, size_t> LayerOf(const std::vector<Run>& runs, size_t g, size_t size);
  // Draws the layers of `list` into their pixels, all of them or only inside `part`.
  bool DrawLayers(SDL_Renderer* renderer, Executor& executor, const DrawList& list, const std::vector<Run>& runs,
                  const PixelBox* part);
  void FindSpan(Layer& layer, int y) const;
  const PictureBreaks& BreaksOf(const Executor::Picture& pic);

  int w_ = 0, h_ = 0;
  uint32_t format_ = 0;
  // How many other commands lie under the first group of ambient commands, between one group
  // and the next, and over the last: the frames that fit have as many.
  std::vector<size_t> between_;
  std::vector<uint32_t> under_;  // opaque, in the target's format
  std::vector<Layer> over_;      // per group, what lies over it up to the next group
  std::unordered_map<const std::vector<uint32_t>*, PictureBreaks> breaks_;
  std::vector<PixelBox> redo_;  // drawn again into the layers since the last Compose
};

}  // namespace sdl
}  // namespace qy
