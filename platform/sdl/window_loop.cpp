// The window: an SDL window and renderer, events into the engine, one frame per loop turn,
// and a frame-rate cap of our own (software renderers don't honour vsync; the loop never spins).
// At rest (the picture stands still and no routine needs a frame) the loop waits for input or
// the next timed wait instead of stepping; game time catches up with the wait afterwards. While
// only ambient motion changes the picture (drifting clouds) it steps at a lower rate, and the
// software renderer presents only the rectangles that changed, those frames composed on the CPU
// from layers of the picture under and over the ambient motion (ambient_layers.hpp).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/app.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/render/draw_diff.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/frame.hpp"
#include "platform/sdl/ambient_layers.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/sdl/executor.hpp"
#include "platform/sdl/present_fit.hpp"

namespace qy {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTargetFps = 60.0;
constexpr double kMaxFrameTime = 0.1;
// Frames in a row that came out unchanged before the picture counts as standing still.
constexpr int kStillFrames = 3;
// Frame rate while nothing but ambient motion changes the picture: slow drift looks as smooth.
constexpr double kAmbientFps = 30.0;

std::string ScreenshotPath() {
  std::time_t t = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
  return Files::Join(Folders::persistentData(), std::string("screenshot-") + stamp + ".png");
}

struct Window;
Window* current = nullptr;  // the open window, for the checks of backend.hpp

struct Window {
  Engine& engine;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<sdl::Executor> executor;
  DrawList list, shown;
  bool dirty = true;  // the window needs drawing whatever the frame holds (exposed, resized)
  // The software renderer keeps the window's pixels between frames, so a frame may redraw only
  // what changed; other renderers leave the back buffer undefined after presenting.
  bool keepsPixels = false;
  sdl::WindowStats stats;
  long long skipped = 0;
  int stillFrames = 0;  // frames in a row that drew nothing new
  int quietFrames = 0;  // frames in a row that drew nothing new or only ambient motion
  float scaleX = 1, scaleY = 1;  // drawable pixels per window pixel
  // The picture of the commands under the lowest one that ambient motion changes (the map's
  // ground under its clouds): a frame redrawn in part copies its rectangles from here and draws
  // only the commands from `underCount` on.
  SDL_Texture* under = nullptr;
  size_t underCount = 0;  // commands it holds; 0 when it holds none
  // Better still: the pictures under and over the ambient motion, from which a frame where only
  // that moved is composed without the renderer.
  sdl::AmbientLayers layers;
  bool layersFailed = false;  // for this stretch of ambient motion
  std::vector<SDL_Rect> presentRects;
  bool presented = false;
  int w = 540, h = 960;
  int outW = 540, outH = 960;  // the drawable's pixels when w and h were last taken
  bool minimised = false, focused = true, paused = false;
  bool screenshotWanted = false;

  explicit Window(Engine& e) : engine(e) { current = this; }
  ~Window() {
    current = nullptr;
    DropUnder();
    executor.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }

  bool Open() {
    // Touches arrive as finger events; mouse events made up from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window = SDL_CreateWindow("Quimbly", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
      return false;
    }
    // The software renderer presents through the window surface; left alone SDL backs that
    // surface with an OpenGL texture, which without a GPU costs more than the drawing itself.
    if (const char* d = SDL_GetHint(SDL_HINT_RENDER_DRIVER); d && std::string(d) == "software")
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL_RENDER_DRIVER in the environment picks the driver; vsync is asked for, not trusted.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
      Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
      return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    keepsPixels = info.name && std::string(info.name) == "software";
    Log::Info(std::string("Renderer: ") + (info.name ? info.name : "?") +
              ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " (vsync asked for)" : " (no vsync)"));
    executor = std::make_unique<sdl::Executor>(renderer);
    Resized();
    return true;
  }

  void Resized() {
    SDL_GetWindowSize(window, &w, &h);
    w = std::max(1, w);
    h = std::max(1, h);
    int ow = w, oh = h;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    // Draw at the drawable's resolution; lay out in logical window pixels.
    float sx = static_cast<float>(ow) / static_cast<float>(w), sy = static_cast<float>(oh) / static_cast<float>(h);
    SDL_RenderSetScale(renderer, sx, sy);
    outW = ow;
    outH = oh;
    scaleX = sx;
    scaleY = sy;
    executor->SetPixelScale(std::max(sx, sy));
    engine.SetScreenSize(w, h);
    dirty = true;
  }

  void UpdatePause() {
    bool p = minimised || !focused;
    if (p == paused) return;
    paused = p;
    engine.NotifyPause(p);
  }

  void Render() {
    if (minimised) {
      ++stillFrames;
      ++quietFrames;
      return;
    }
    FrameBuilder::Build(engine, list);
    // A frame identical to the one on screen is not drawn again; the loop keeps its pace.
    if (!dirty && SameFrame(list, shown)) {
      ++skipped;
      ++stillFrames;
      ++quietFrames;
      return;
    }
    const bool onlyAmbient = !dirty && OnlyAmbientChanged(list, shown);
    quietFrames = onlyAmbient ? quietFrames + 1 : 0;
    stillFrames = 0;
    // Composed from the layers: ambient motion, and a small change beside it (a countdown).
    if (dirty) layers.Drop();
    if (layers.made() && ComposeAmbient(onlyAmbient)) return;
    std::optional<std::vector<Rect>> regions;
    if (!dirty && keepsPixels) regions = ChangedRegions(list, shown, w, h);
    if (regions) {
      ++stats.drawnInPart;
      size_t first = FirstChange(list, shown);
      if (underCount > first) DropUnder();
      // The layers come first; the picture under the change only where they can't be made.
      if (!under && quietFrames > 0 && layersFailed) MakeUnder(first);
      for (const Rect& r : *regions) {
        if (under) {
          SDL_Rect px{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
          SDL_RenderSetClipRect(renderer, &px);
          SDL_RenderCopy(renderer, under, &px, &px);
          executor->RunPart(list, w, h, &r, underCount, list.size());
        } else {
          executor->Run(list, w, h, &r);
        }
      }
    } else {
      DropUnder();
      executor->Run(list, w, h, nullptr);
    }
    Present(regions ? &*regions : nullptr);
    ++stats.drawn;
    // Ambient motion has the picture to itself now: split it for the frames to come.
    if (quietFrames == 0) layersFailed = false;
    if (quietFrames > 0 && keepsPixels && scaleX == 1 && scaleY == 1 && !layers.made() && !layersFailed) {
      layersFailed = !layers.Make(renderer, *executor, list, w, h, SDL_GetWindowPixelFormat(window));
      if (!layersFailed) DropUnder();
    }
    if (!presented) {
      presented = true;
      // Read by tools/perf_figures.py: the time from start to the first picture.
      Log::Info("First frame on screen");
    }
    std::swap(list, shown);
    dirty = false;
  }

  // Composes a frame of ambient motion from the layers and presents what it rewrote; false
  // when the frame doesn't fit them (then it is drawn the ordinary way).
  bool ComposeAmbient(bool onlyAmbient) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    presentRects.clear();
    if (!surface) {
      layers.Drop();
      return false;
    }
    if (!layers.Next(renderer, *executor, list, shown, onlyAmbient, surface, presentRects)) return false;
    if (!UpdateRects()) SDL_RenderPresent(renderer);
    ++stats.drawn;
    ++stats.drawnInPart;
    ++stats.composed;
    std::swap(list, shown);
    return true;
  }

  void DropUnder() {
    if (under) SDL_DestroyTexture(under);
    under = nullptr;
    underCount = 0;
  }

  // Draws the first `count` commands of the frame into `under`; only where window pixels are
  // drawable pixels, and only when something lies under the change.
  void MakeUnder(size_t count) {
    if (count == 0 || scaleX != 1 || scaleY != 1) return;
    under = SDL_CreateTexture(renderer, SDL_GetWindowPixelFormat(window), SDL_TEXTUREACCESS_TARGET, w, h);
    if (!under) return;
    SDL_SetTextureBlendMode(under, SDL_BLENDMODE_NONE);
    if (SDL_SetRenderTarget(renderer, under) != 0) {
      DropUnder();
      return;
    }
    executor->RunPart(list, w, h, nullptr, 0, count);
    SDL_SetRenderTarget(renderer, nullptr);
    underCount = count;
  }

  // The software renderer draws straight into the window surface: after a partial redraw only
  // the changed rectangles need to reach the screen, not the whole window.
  void Present(const std::vector<Rect>* regions) {
    if (regions && keepsPixels) {
      SDL_RenderFlush(renderer);
      if (regions->empty()) return;
      presentRects.clear();
      for (const Rect& r : *regions) {
        int x0 = static_cast<int>(std::floor(r.x * scaleX)), y0 = static_cast<int>(std::floor(r.y * scaleY));
        int x1 = static_cast<int>(std::ceil((r.x + r.w) * scaleX)), y1 = static_cast<int>(std::ceil((r.y + r.h) * scaleY));
        presentRects.push_back({x0, y0, x1 - x0, y1 - y0});
      }
      if (UpdateRects()) return;
    }
    SDL_RenderPresent(renderer);
  }

  // Sends presentRects to the screen; false when SDL can't, and the whole frame is to be
  // presented instead. A window resized since the frame's size was taken (the resize is read
  // during a wait, and its event handled only next frame) gets nothing: the resize's own frame
  // redraws it whole.
  bool UpdateRects() {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    if (!sdl::FitToSurface(presentRects, surface->w, surface->h, outW, outH)) {
      dirty = true;
      return true;
    }
    return presentRects.empty() ||
           SDL_UpdateWindowSurfaceRects(window, presentRects.data(), static_cast<int>(presentRects.size())) == 0;
  }

  void Pointer(InputEvent::Type type, float x, float y) {
    InputEvent ev{};
    ev.type = type;
    ev.position = {x, y};
    engine.QueueInput(ev);
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        engine.NotifyQuit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: Resized(); break;
          case SDL_WINDOWEVENT_EXPOSED: dirty = true; break;
          case SDL_WINDOWEVENT_MINIMIZED: minimised = true; UpdatePause(); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; UpdatePause(); Resized(); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; UpdatePause(); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; UpdatePause(); break;
          case SDL_WINDOWEVENT_CLOSE: engine.NotifyQuit(); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        InputEvent ev{};
        ev.type = InputEvent::keyDown;
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE: ev.key = Key::escape; break;
          case SDLK_AC_BACK: ev.key = Key::back; break;
          case SDLK_F11: {
            ev.key = Key::f11;
            bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
          }
          case SDLK_F12: ev.key = Key::f12; screenshotWanted = true; break;
          default: ev.key = Key::other; break;
        }
        engine.QueueInput(ev);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          Pointer(InputEvent::press, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          Pointer(InputEvent::release, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          Pointer(InputEvent::move, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEWHEEL: {
        InputEvent ev{};
        ev.type = InputEvent::scroll;
        ev.wheel = e.wheel.preciseY;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        ev.position = {static_cast<float>(mx), static_cast<float>(my)};
        engine.QueueInput(ev);
        break;
      }
      // Finger positions are 0..1 of the window.
      case SDL_FINGERDOWN: Pointer(InputEvent::press, e.tfinger.x * w, e.tfinger.y * h); break;
      case SDL_FINGERMOTION: Pointer(InputEvent::move, e.tfinger.x * w, e.tfinger.y * h); break;
      case SDL_FINGERUP: Pointer(InputEvent::release, e.tfinger.x * w, e.tfinger.y * h); break;
      default: break;
    }
  }
};

}  // namespace

int RunWindow(Engine& engine, const AppOptions& opt) {
  (void)opt;
  sdl::Init(true);
  Window win(engine);
  if (!win.Open()) return 1;
  auto oldRender = engine.hooks.render;
  engine.hooks.render = [&win] { win.Render(); };

  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kTargetFps));
  auto last = Clock::now(), started = last;
  sdl::WindowStats& stats = win.stats;
  double dt = 1.0 / kTargetFps;
  const double periodSeconds = std::chrono::duration<double>(period).count();
  const auto ambientPeriod =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kAmbientFps));
  while (!engine.quitRequested()) {
    auto frameStart = Clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) win.Handle(e);
    if (engine.quitRequested()) break;
    engine.Step(dt);
    ++stats.steps;
    if (win.screenshotWanted) {
      win.screenshotWanted = false;
      std::string path = ScreenshotPath();
      ScreenshotResult r = sdl::SaveEngineScreenshot(engine, path);
      if (r.ok) Log::Info("Screenshot written to " + path);
      else Log::Error("Screenshot failed: " + r.error);
    }
    const bool ambient = win.quietFrames >= kStillFrames && !win.minimised && engine.HasAmbientMotion() &&
                         !win.screenshotWanted && !engine.quitRequested();
    if (ambient) {
      // Only ambient motion: one wait to the next frame at the ambient rate, sooner for input or
      // a timed wait (a frame early, as below).
      double wait = std::min(std::chrono::duration<double>(frameStart + ambientPeriod - Clock::now()).count(),
                             engine.SecondsUntilDue() - periodSeconds);
      if (wait > 0.001) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
        ++stats.ambientWaits;
      }
    }
    // Vsync that holds makes the frame take the whole period and this sleep nothing; a renderer
    // that ignores it would otherwise spin a core (so would input that changes nothing on screen
    // and ends each ambient wait at once).
    auto deadline = frameStart + period;
    if (Clock::now() < deadline) std::this_thread::sleep_until(deadline);
    if (!ambient && win.stillFrames >= kStillFrames && !win.screenshotWanted && !engine.quitRequested()) {
      double due = engine.SecondsUntilDue() - periodSeconds;
      if (due > periodSeconds) {
        // Wake a frame early: the step after the wait is the one that resumes the routine.
        if (std::isinf(due)) SDL_WaitEvent(nullptr);
        else SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(std::min(due * 1000.0, 24.0 * 3600 * 1000))));
        ++stats.rests;
        // The wait's time passes in a step of its own, before any input that ended it, so
        // timed waits and countdowns stay exact and nothing the input starts leaps ahead.
        auto woke = Clock::now();
        double away = std::chrono::duration<double>(woke - last).count() - periodSeconds;
        if (away > 0) {
          engine.Step(away);
          last += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(away));
        }
      }
    }
    auto now = Clock::now();
    dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kMaxFrameTime);
    last = now;
  }
  engine.hooks.render = oldRender;
  double secs = std::chrono::duration<double>(Clock::now() - started).count();
  if (secs > 0) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "Window closed after %lld frames in %.1f s (%.1f fps, %lld unchanged frames not redrawn, %lld redrawn in part, %lld rests, %lld ambient waits, %lld composed)",
                  stats.steps, secs, double(stats.steps) / secs, win.skipped, stats.drawnInPart, stats.rests, stats.ambientWaits, stats.composed);
    Log::Info(line);
  }
  return 0;
}

namespace sdl {

WindowStats CurrentWindowStats() { return current ? current->stats : WindowStats{}; }

long long WindowPixelsOffFullRedraw(int tolerance) {
  if (!current || !current->presented) return -1;
  Window& win = *current;
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(win.renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return -1;
  auto read = [&](std::vector<uint32_t>& px) {
    px.assign(static_cast<size_t>(ow) * static_cast<size_t>(oh), 0);
    SDL_RenderFlush(win.renderer);
    return SDL_RenderReadPixels(win.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), ow * 4) == 0;
  };
  std::vector<uint32_t> shown, full;
  if (!read(shown)) return -1;
  win.executor->Run(win.shown, win.w, win.h, nullptr);
  if (!read(full)) return -1;
  long long off = 0;
  for (size_t k = 0; k < shown.size(); ++k) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
      most = std::max(most, std::abs(static_cast<int>((shown[k] >> shift) & 0xFF) - static_cast<int>((full[k] >> shift) & 0xFF)));
    off += most > tolerance;
  }
  return off;
}

}  // namespace sdl
}  // namespace qy
