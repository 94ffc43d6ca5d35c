// The window's loop at rest, in a real window: the `window` test runs this under Xvfb, with real
// pointer input from xdotool. Elsewhere (no display) it is skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "platform/app.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sprite.hpp"
#include "platform/routine.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/ui/builders.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/render/test_sprites.hpp"

using namespace qy;

namespace {

using Clock = std::chrono::steady_clock;

struct Probe : Behaviour<Probe> {
  Clock::time_point t0 = Clock::now();
  std::vector<double> steps;  // real seconds of each frame step
  double quietFrom = -1, resumedAt = -1, gameQuietFrom = 0, gameResumed = 0;
  double pressedAt = -1, pressDelta = -1;
  std::atomic<bool> resumed{false};

  double Now() const { return std::chrono::duration<double>(Clock::now() - t0).count(); }
  void OnBegin() override {
    StartRoutine(Quiet());
    StartRoutine(GiveUp());
  }
  void OnFrame() override {
    steps.push_back(Now());
    if (Input::PointerDown() && pressedAt < 0) {
      pressedAt = Now();
      pressDelta = Time::deltaTime();
      engine().RequestQuit();
    }
  }
  Routine Quiet() {
    co_await Wait::Seconds(0.3);
    quietFrom = Now();
    gameQuietFrom = Time::time();
    co_await Wait::Seconds(1.2);
    resumedAt = Now();
    gameResumed = Time::time();
    resumed = true;
  }
  Routine GiveUp() {
    co_await Wait::Seconds(10);
    engine().RequestQuit();
  }
};

int StepsBetween(const std::vector<double>& steps, double from, double to) {
  int n = 0;
  for (double s : steps) n += s > from && s < to;
  return n;
}

}  // namespace

TEST(WindowLoop, SleepsAtRestResumesTimedWaitsOnTimeAndWakesOnInput) {
  if (!std::getenv("QY_WINDOW_TESTS")) GTEST_SKIP() << "needs a display; the window test runs it under Xvfb";
  Engine engine;
  InitRendering(engine, true);
  Probe* probe = nullptr;
  engine.RegisterScene("Quiet", [&probe](Engine& e) {
    e.CreateObject("Main Camera")->AddComponent<Camera>();
    probe = e.CreateObject("Probe")->AddComponent<Probe>().get();
  });
  ASSERT_TRUE(engine.LoadSceneNow("Quiet"));
  ASSERT_NE(probe, nullptr);

  std::atomic<double> clickAt{-1};
  std::thread clicker([&] {
    while (!probe->resumed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // quiet again, with nothing due
    clickAt = probe->Now();
    int rc = std::system("xdotool search --sync --onlyvisible --name '^Quimbly$' mousemove --window %1 200 300 click 1");
    if (rc != 0) clickAt = -2;
  });
  AppOptions opt;
  int rc = RunWindow(engine, opt);
  clicker.join();
  ShutdownRendering();
  ASSERT_EQ(rc, 0);

  // The timed wait resumed on time, and game time kept pace with real time across the rest.
  ASSERT_GT(probe->resumedAt, 0);
  const double waited = probe->resumedAt - probe->quietFrom;
  EXPECT_GE(waited, 1.2 - 0.01);
  EXPECT_LE(waited, 1.2 + 0.15);
  EXPECT_NEAR(probe->gameResumed - probe->gameQuietFrom, waited, 0.04);
  // A few frames to see the picture stand still, then none until a frame before the wait ends.
  EXPECT_EQ(StepsBetween(probe->steps, probe->quietFrom + 0.15, probe->resumedAt - 0.05), 0);

  // Asleep again with nothing due; the click wakes the loop, and the step that takes the press
  // is an ordinary short one (the wait's time passed in a step before it).
  ASSERT_GT(clickAt.load(), 0) << "xdotool failed";
  EXPECT_EQ(StepsBetween(probe->steps, probe->resumedAt + 0.15, clickAt - 0.01), 0);
  ASSERT_GT(probe->pressedAt, 0) << "the press never arrived";
  EXPECT_LT(probe->pressedAt - clickAt, 0.5);
  EXPECT_LT(probe->pressDelta, 0.05);
}

namespace {

// Moves its rectangle `speed` window pixels a second, every frame.
struct Drift : Behaviour<Drift> {
  float speed = 0;
  void OnFrame() override {
    auto rt = object().GetComponent<RectTransform>();
    rt->anchoredPosition.x += speed * float(Time::deltaTime());
  }
};

// Counts the frames stepped and drawn over a quiet second, then checks the window's pixels
// against a full redraw and quits.
struct Watch : Behaviour<Watch> {
  int tolerance = 0;  // levels of 255 a channel may be off by
  sdl::WindowStats from, to;
  long long pixelsOff = -2;
  void OnBegin() override { StartRoutine(Run()); }
  Routine Run() {
    co_await Wait::Seconds(0.5);
    from = sdl::CurrentWindowStats();
    co_await Wait::Seconds(1.0);
    to = sdl::CurrentWindowStats();
    pixelsOff = sdl::WindowPixelsOffFullRedraw(tolerance);
    engine().RequestQuit();
  }
};

// What a Watch saw of a window on the "Sky" scene that `build` makes (under its camera and
// canvas); `ok` false when the window didn't run.
struct Watched {
  bool ok = false;
  sdl::WindowStats from, to;
  long long pixelsOff = -2;
};
Watched WatchSky(int tolerance, const std::function<void(Engine&, Ref<Canvas>)>& build) {
  Engine engine;
  InitRendering(engine, true);
  InitUI(engine);
  Watch* watch = nullptr;
  engine.RegisterScene("Sky", [&](Engine& e) {
    e.CreateObject("Main Camera")->AddComponent<Camera>();
    build(e, ui::MakeCanvas(e, "Canvas"));
    watch = e.CreateObject("Watch")->AddComponent<Watch>().get();
    watch->tolerance = tolerance;
  });
  Watched w;
  if (!engine.LoadSceneNow("Sky")) return w;
  AppOptions opt;
  const int rc = RunWindow(engine, opt);
  ShutdownRendering();
  if (rc != 0 || !watch) return w;
  w = {true, watch->from, watch->to, watch->pixelsOff};
  return w;
}

}  // namespace

// Ambient motion (a drifting cloud) is stepped at a lower rate and shown only when it moves a
// whole pixel, redrawn and presented in part; the game's own motion keeps the full rate.
TEST(WindowLoop, AmbientMotionStepsAtALowerRateAndShowsOnlyWholePixelMoves) {
  if (!std::getenv("QY_WINDOW_TESTS")) GTEST_SKIP() << "needs a display; the window test runs it under Xvfb";
  struct Case {
    const char* what;
    float speed;
    bool ambient;
    int minSteps, maxSteps, maxDrawn;
  };
  for (const Case& c : {Case{"fast cloud", 45, true, 20, 40, 40}, Case{"slow cloud", 8, true, 20, 40, 12},
                        Case{"the game's own motion", 45, false, 50, 70, 70}}) {
    Watched watch = WatchSky(0, [&](Engine&, Ref<Canvas> canvas) {
      ui::MakeImage(canvas, "Ground", ui::Place::Fill(), {}, Color{0.3f, 0.6f, 0.3f, 1});
      ui::MakeImage(canvas, "Hill", ui::Place::At({0, -200}, {300, 200}), {}, Color{0.2f, 0.4f, 0.2f, 1});
      auto cloud = ui::MakeImage(canvas, "Cloud", ui::Place::At({-100, 100}, {120, 60}), {}, Color{1, 1, 1, 0.8f});
      cloud->object().SetAmbient(c.ambient);
      cloud->object().AddComponent<Drift>()->speed = c.speed;
    });
    ASSERT_TRUE(watch.ok) << c.what;
    const long long steps = watch.to.steps - watch.from.steps, drawn = watch.to.drawn - watch.from.drawn;
    EXPECT_GE(steps, c.minSteps) << c.what;
    EXPECT_LE(steps, c.maxSteps) << c.what;
    EXPECT_LE(drawn, c.maxDrawn) << c.what;
    EXPECT_GT(drawn, 4) << c.what << ": it moves";
    EXPECT_EQ(watch.to.drawnInPart - watch.from.drawnInPart, drawn) << c.what << ": redrawn only where it moved";
    EXPECT_EQ(watch.pixelsOff, 0) << c.what << ": the window shows what a full redraw does";
  }
}

namespace {

// A picture painted by a formula of its pixel and its size, 0xRRGGBBAA.
SpriteRef Painted(const char* name, int w, int h, uint32_t (*px)(int x, int y, int w, int h)) {
  return testsprites::Painted(name, w, h, [=](int x, int y) { return px(x, y, w, h); }, 1);
}

// A soft puff: white inside, blue-grey towards its foot, its rim fading out.
uint32_t Puff(int x, int y, int w, int h) {
  float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
  float d = 1 - std::sqrt(dx * dx + dy * dy);
  uint32_t a = d <= 0 ? 0 : d >= 0.25f ? 220 : static_cast<uint32_t>(220 * d / 0.25f);
  uint32_t b = 255 - static_cast<uint32_t>(40 * y / h);
  return (b - 20) << 24 | (b - 10) << 16 | 255u << 8 | a;
}
// Grass with stripes and specks, so that what lies under a cloud differs from pixel to pixel.
uint32_t Grass(int x, int y, int, int) {
  uint32_t g = 120 + static_cast<uint32_t>((x * 7 + y * 13) % 50), r = 40 + static_cast<uint32_t>((x / 9 + y / 5) % 2) * 30;
  return r << 24 | g << 16 | 60u << 8 | 255u;
}
// Counts down on its label every so often, as the map's energy countdown does.
struct Countdown : Behaviour<Countdown> {
  int left = 600;
  void OnBegin() override { StartRoutine(Tick()); }
  Routine Tick() {
    while (left > 0) {
      co_await Wait::Seconds(0.25);
      object().GetComponent<Text>()->text = std::to_string(--left);
    }
  }
};

uint32_t Sign(int x, int y, int w, int h) {
  bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
  return edge ? 0x80402080u : 0xE0A0C0B0u;
}

}  // namespace

// Clouds drawn from pictures are composed from the layers under and over them: overlapping
// clouds, a see-through sign over their path, the window's edge and a scroll view's clip, and a
// cloud leaving the scroll view's sight; the window still shows what a full redraw does.
TEST(WindowLoop, AmbientPicturesAreComposedAsAFullRedrawDrawsThem) {
  if (!std::getenv("QY_WINDOW_TESTS")) GTEST_SKIP() << "needs a display; the window test runs it under Xvfb";
  struct Case {
    const char* what;
    bool inScrollView, countdown;
  };
  for (const Case& c : {Case{"clouds on the canvas", false, false}, Case{"clouds in a scroll view", true, false},
                        Case{"clouds and a countdown under one", false, true}}) {
    // Blending in another order rounds a little differently: a few levels of 255, never more.
    Watched watch = WatchSky(8, [&](Engine&, Ref<Canvas> canvas) {
      ui::MakeImage(canvas, "Ground", ui::Place::Fill(), Painted("grass", 64, 64, Grass));
      ui::Parent sky = canvas;
      if (c.inScrollView) sky = ui::MakeScrollView(canvas, "View", ui::Place::At({0, 0}, {300, 400}), {0, 600})->content;
      if (c.countdown)  // under the clouds' path
        ui::MakeText(sky, "Under", ui::Place::At({-150, 110}, {80, 40}), "600", 28)->object().AddComponent<Countdown>();
      auto puff = Painted("puff", 120, 60, Puff);
      struct Drifting {
        Vec2 at;
        float speed;
      };
      for (auto [at, speed] : {Drifting{{-200, 100}, 60}, Drifting{{-150, 120}, 37}, Drifting{{100, -60}, -45}}) {
        auto cloud = ui::MakeImage(sky, "Cloud", ui::Place::At(at, {120, 60}), puff, Color{1, 1, 1, 0.85f});
        cloud->object().SetAmbient(true);
        cloud->object().AddComponent<Drift>()->speed = speed;
      }
      ui::MakeImage(canvas, "Sign", ui::Place::At({-60, 110}, {100, 50}), Painted("sign", 100, 50, Sign));
      if (c.countdown)  // over the clouds' path
        ui::MakeText(canvas, "Over", ui::Place::At({-60, 110}, {80, 40}), "600", 20, Color::White())
            ->object()
            .AddComponent<Countdown>();
    });
    ASSERT_TRUE(watch.ok) << c.what;
    const long long drawn = watch.to.drawn - watch.from.drawn, composed = watch.to.composed - watch.from.composed;
    EXPECT_GT(drawn, 10) << c.what << ": they move";
    EXPECT_GE(composed, drawn - 2) << c.what << ": composed, not drawn again";
    EXPECT_EQ(watch.pixelsOff, 0) << c.what << ": the window shows what a full redraw does";
  }
}
