// SDL start-up, the PNG loader of Assets (libpng), and offscreen rendering for headless
// screenshots.
#include "platform/sdl/backend.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/math.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/draw_diff.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/frame.hpp"
#include "platform/sdl/ambient_layers.hpp"
#include "platform/sdl/executor.hpp"

namespace qy::sdl {
namespace {

// Starts and stops SDL and SDL_ttf, and turns draw lists into pixels without a window: an Executor
// runs the list on a software renderer over an ARGB8888 surface, whose pixels are then turned into
// 0xRRGGBBAA words or encoded as a PNG. One-off renders build and free that surface per call,
// while OffscreenTarget keeps its own between frames. gInit is the shared state: the drawing paths
// start SDL headless themselves when it is unset, and Shutdown clears it so that a later Init
// starts afresh.
bool gInit = false;

// The bytes to the path, every write and the close checked: a full disk or a device that
// refuses them is a failure, never a silent half file.
bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "could not write " + path + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked, so each round resumes at `done`: if 4096 of 10000
    // bytes went out, the next asks for the remaining 5904.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // Interrupted by a signal before any byte was written: the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so EIO stands for it. The message is built before the
      // close, which could overwrite errno.
      error = "could not write " + path + ": " + std::strerror(n < 0 ? errno : EIO);
      ::close(fd);
      return false;
    }
    done += size_t(n);
  }
  // Some file systems report a failed write only at the close.
  if (::close(fd) != 0) {
    error = "could not write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

// Reads the header first, for the size, then the pixels. The outputs are assigned only once
// everything has succeeded, so a failure leaves the caller's w, h and rgba as they were.
bool DecodePng(const std::string& path, int& w, int& h, std::vector<uint32_t>& rgba, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message[0] ? image.message : "not a PNG file";
    return false;
  }
  // RGBA bytes: one big-endian 0xRRGGBBAA word per pixel, what sprites hold.
  image.format = PNG_FORMAT_RGBA;
  // Checked before the allocation: at the limit, 16384 x 16384 pixels of four bytes already take 1
  // GiB.
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    error = "the picture is empty or too large";
    return false;
  }
  std::vector<uint32_t> px(static_cast<size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
    error = image.message[0] ? image.message : "the PNG could not be decoded";
    png_image_free(&image);
    return false;
  }
  // The bytes 11 22 33 44 load as 0x44332211 on a little-endian machine; the swap makes them
  // 0x11223344, red on top.
  if (SDL_BYTEORDER == SDL_LIL_ENDIAN)
    for (uint32_t& p : px) p = SDL_Swap32(p);
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  rgba = std::move(px);
  return true;
}

namespace {

// Owns both handles, either of which may be null after a failed Draw. The renderer goes first,
// since it draws into the surface.
struct Offscreen {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Offscreen() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

bool Draw(Offscreen& o, const DrawList& list, int w, int h, std::string* error) {
  if (!gInit) Init(false);
  if (w <= 0 || h <= 0) {
    if (error) *error = "the screen size is empty";
    return false;
  }
  o.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  // Without a surface the renderer stays null too, so the one check below covers both failures.
  if (o.surface) o.renderer = SDL_CreateSoftwareRenderer(o.surface);
  if (!o.renderer) {
    if (error) *error = SDL_GetError();
    return false;
  }
  Executor ex(o.renderer);
  // Lets the executor blend large see-through fills straight into these pixels.
  ex.SetTargetSurface(o.surface);
  ex.Run(list, w, h);
  // SDL queues its drawing; the flush puts it into the surface before the callers read it.
  SDL_RenderFlush(o.renderer);
  return true;
}

}  // namespace

// SDL and SDL_ttf are started once, but the hooks are installed on every call, and a process begun
// headless can still gain video by a later Init(true).
void Init(bool window) {
  if (!gInit) {
    // No video subsystem headless: offscreen software rendering needs none, and there may be no display.
    if (SDL_Init(window ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0) != 0) {
      Log::Error(std::string("SDL failed to start: ") + SDL_GetError());
    }
    // TTF_Init counts its calls, and the executor's fonts may have started it already; the check
    // keeps the count matched to the single TTF_Quit in Shutdown.
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("SDL_ttf failed to start: ") + TTF_GetError());
    gInit = true;
  }
  // Again on every call: a test may have reset the automation hooks since.
  Assets::SetImageLoader(DecodePng);
  // The engine is looked up when a screenshot is taken, not when the hook is installed.
  Automation::screenshot = [](const std::string& path) { return SaveEngineScreenshot(Engine::Current(), path); };
  if (window && !SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      Log::Error(std::string("SDL video failed to start: ") + SDL_GetError());
  }
  if (window) InstallMixerAudio();
}

bool initialised() { return gInit; }

void Shutdown() {
  if (!gInit) return;
  RemoveMixerAudio();
  // Before TTF_Quit: CloseFonts closes the open fonts only while SDL_ttf is still running.
  CloseFonts();
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
  Assets::SetImageLoader(nullptr);
  Automation::screenshot = nullptr;
  gInit = false;
}

bool RenderOffscreen(const DrawList& list, int w, int h, std::vector<uint32_t>& rgba, std::string* error) {
  Offscreen o;
  if (!Draw(o, list, w, h, error)) return false;
  rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  SDL_LockSurface(o.surface);
  for (int y = 0; y < h; ++y) {
    // Rows are found by the pitch, in bytes, which may be more than w * 4.
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(o.surface->pixels) + static_cast<ptrdiff_t>(y) * o.surface->pitch);
    // Rotates alpha from the top byte to the bottom: 0xFF112233 becomes 0x112233FF.
    for (int x = 0; x < w; ++x) rgba[static_cast<size_t>(y) * w + x] = (row[x] << 8) | (row[x] >> 24);
  }
  SDL_UnlockSurface(o.surface);
  return true;
}

// Sets all three handles or none, so ok() needs to test only the renderer.
OffscreenTarget::OffscreenTarget(int w, int h) : w_(w), h_(h) {
  if (!gInit) Init(false);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    SDL_FreeSurface(s);
    return;
  }
  surface_ = s;
  renderer_ = r;
  executor_ = new Executor(r);
  executor_->SetTargetSurface(s);
}

// The executor's textures belong to the renderer, and the renderer draws into the surface, hence
// this order.
OffscreenTarget::~OffscreenTarget() {
  delete executor_;
  if (renderer_) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer_));
  if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}

void OffscreenTarget::Draw(const DrawList& list, const Rect* region) {
  if (!ok()) return;
  executor_->Run(list, w_, h_, region);
  SDL_RenderFlush(static_cast<SDL_Renderer*>(renderer_));
}

// The surface must already show `before`, as only what changed from it is rewritten. Layers
// dropped by a failed call are made again at the next one, from the `before` given then.
bool OffscreenTarget::ComposeAmbient(const DrawList& now, const DrawList& before) {
  if (!ok()) return false;
  auto* r = static_cast<SDL_Renderer*>(renderer_);
  auto* s = static_cast<SDL_Surface*>(surface_);
  if (!layers_) layers_ = std::make_unique<AmbientLayers>();
  if (!layers_->made() && !layers_->Make(r, *executor_, before, w_, h_, s->format->format)) return false;
  std::vector<SDL_Rect> changed;
  return layers_->Next(r, *executor_, now, before, OnlyAmbientChanged(now, before), s, changed);
}

std::vector<uint32_t> OffscreenTarget::Pixels() const {
  std::vector<uint32_t> rgba;
  if (!ok()) return rgba;
  auto* s = static_cast<SDL_Surface*>(surface_);
  rgba.resize(static_cast<size_t>(w_) * static_cast<size_t>(h_));
  SDL_LockSurface(s);
  for (int y = 0; y < h_; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < w_; ++x) rgba[static_cast<size_t>(y) * w_ + x] = (row[x] << 8) | (row[x] >> 24);
  }
  SDL_UnlockSurface(s);
  return rgba;
}

ScreenshotResult SaveScreenshot(const DrawList& list, int w, int h, const std::string& path) {
  ScreenshotResult r;
  Offscreen o;
  if (!Draw(o, list, w, h, &r.error)) return r;
  // The surface is ARGB8888: B, G, R, A bytes in memory on a little-endian machine.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  // libpng names the channels in memory order, so the same ARGB word is BGRA on a little-endian
  // machine.
  image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  png_alloc_size_t size = 0;
  SDL_LockSurface(o.surface);
  // With no buffer this call only works out the size; the second one encodes. The file is not
  // opened until the encoding has succeeded.
  bool sized = png_image_write_to_memory(&image, nullptr, &size, 0, o.surface->pixels, o.surface->pitch, nullptr);
  std::string png(sized ? size : 0, '\0');
  bool ok = sized && png_image_write_to_memory(&image, png.data(), &size, 0, o.surface->pixels, o.surface->pitch, nullptr);
  SDL_UnlockSurface(o.surface);
  if (!ok) {
    r.error = std::string("could not encode ") + path + ": " + (image.message[0] ? image.message : "libpng failed");
    return r;
  }
  // The second call leaves in `size` the bytes it really wrote.
  png.resize(size);
  if (!WriteWhole(path, png, r.error)) return r;
  r.ok = true;
  r.width = w;
  r.height = h;
  return r;
}

ScreenshotResult SaveEngineScreenshot(Engine& engine, const std::string& path) {
  DrawList list;
  FrameBuilder::Build(engine, list);
  return SaveScreenshot(list, engine.screenWidth(), engine.screenHeight(), path);
}

}  // namespace qy::sdl
