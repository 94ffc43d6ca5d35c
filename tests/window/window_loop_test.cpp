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
