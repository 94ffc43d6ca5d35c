// The window's loop at rest, in a real window: the `window` test runs this under Xvfb, with real
// pointer input from xdotool. Elsewhere (no display) it is skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/app.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_system.hpp"
#include "platform/routine.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/ui/builders.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui.hpp"
#include "platform/ui/ui_system.hpp"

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
  sdl::WindowStats from, to;
  long long pixelsOff = -2;
  void OnBegin() override { StartRoutine(Run()); }
  Routine Run() {
    co_await Wait::Seconds(0.5);
    from = sdl::CurrentWindowStats();
    co_await Wait::Seconds(1.0);
    to = sdl::CurrentWindowStats();
    pixelsOff = sdl::WindowPixelsOffFullRedraw();
    engine().RequestQuit();
  }
};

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
    Engine engine;
    InitRendering(engine, true);
    InitUI(engine);
    Watch* watch = nullptr;
    engine.RegisterScene("Sky", [&](Engine& e) {
      e.CreateObject("Main Camera")->AddComponent<Camera>();
      auto canvas = ui::MakeCanvas(e, "Canvas");
      ui::MakeImage(canvas, "Ground", ui::Place::Fill(), {}, Color{0.3f, 0.6f, 0.3f, 1});
      ui::MakeImage(canvas, "Hill", ui::Place::At({0, -200}, {300, 200}), {}, Color{0.2f, 0.4f, 0.2f, 1});
      auto cloud = ui::MakeImage(canvas, "Cloud", ui::Place::At({-100, 100}, {120, 60}), {}, Color{1, 1, 1, 0.8f});
      cloud->object().SetAmbient(c.ambient);
      cloud->object().AddComponent<Drift>()->speed = c.speed;
      watch = e.CreateObject("Watch")->AddComponent<Watch>().get();
    });
    ASSERT_TRUE(engine.LoadSceneNow("Sky"));
    AppOptions opt;
    ASSERT_EQ(RunWindow(engine, opt), 0);
    ShutdownRendering();
    ASSERT_NE(watch, nullptr);
    const long long steps = watch->to.steps - watch->from.steps, drawn = watch->to.drawn - watch->from.drawn;
    EXPECT_GE(steps, c.minSteps) << c.what;
    EXPECT_LE(steps, c.maxSteps) << c.what;
    EXPECT_LE(drawn, c.maxDrawn) << c.what;
    EXPECT_GT(drawn, 4) << c.what << ": it moves";
    EXPECT_EQ(watch->to.drawnInPart - watch->from.drawnInPart, drawn) << c.what << ": redrawn only where it moved";
    EXPECT_EQ(watch->pixelsOff, 0) << c.what << ": the window shows what a full redraw does";
  }
}
