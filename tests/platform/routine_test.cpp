/*
 * Steps an engine by hand and compares what routines did, and in which frame, with the order
 * expected. The host's OnFrame and its routines append to one trace owned by the fixture, each
 * entry ending in the frame number, so a single list shows both order and timing. Within a step
 * the expected order is OnFrame, then routines waiting for a frame, then the render hook, then
 * routines waiting for the end of the frame. Later tests cover how routines end: by failure, by
 * Stop, or with their host or scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/log.hpp"

using namespace qy;

namespace {

constexpr double kDt = 1.0 / 60.0;

// A host that records what its routines did, frame by frame.
struct Host : Behaviour<Host> {
  // Borrowed, and used without a null check: it must be set before the host's first frame or
  // routine.
  std::vector<std::string>* trace = nullptr;
  void Note(const std::string& s) { trace->push_back(s + "@" + std::to_string(Engine::Current().frame())); }
  void OnFrame() override { trace->push_back("frame@" + std::to_string(Engine::Current().frame())); }

  // The co_return is what makes this a coroutine; without a co_ keyword in the body it would be a
  // plain function that returns no Routine.
  Routine NoWait() { Note("nowait"); co_return; }
  // Makes n waits and n + 1 notes: with n = 2 started at frame 0, next0 falls in frame 0, next1 in
  // frame 1 and next-end in frame 2.
  Routine NextFrames(int n) {
    for (int k = 0; k < n; ++k) { Note("next" + std::to_string(k)); co_await Wait::NextFrame(); }
    Note("next-end");
  }
  Routine EndOfFrame() { Note("eof-start"); co_await Wait::EndOfFrame(); Note("eof"); }
  Routine Seconds(double s) { co_await Wait::Seconds(s); Note("seconds"); }
  // The flag is read through the pointer at each check, so the caller's variable must outlive the
  // wait.
  Routine Until(bool* flag) { co_await Wait::Until([flag] { return *flag; }); Note("until"); }
  Routine While(bool* flag) { co_await Wait::While([flag] { return *flag; }); Note("while"); }
  Routine Child() { Note("child"); co_await Wait::NextFrame(); Note("child-end"); }
  Routine Parent() { Note("parent"); co_await Child(); Note("parent-end"); }
  Routine ParentOfInstant() { co_await NoWait(); Note("parent-after-instant"); }
  // The wait comes first so that the exception leaves the routine during a later step, not inside
  // the StartRoutine call.
  Routine Throws() { co_await Wait::NextFrame(); throw std::runtime_error("boom"); }
  Routine Forever() { while (true) { co_await Wait::NextFrame(); Note("tick"); } }
};

// Members are destroyed in reverse order, so trace, declared before engine, outlives the hosts
// that point to it.
struct RoutineFixture : ::testing::Test {
  std::vector<std::string> trace;
  Engine engine;
  Ref<Host> host;
  void SetUp() override {
    auto o = engine.CreateObject("host");
    host = o->AddComponent<Host>();
    host->trace = &trace;
  }
  bool Has(const std::string& s) { return std::find(trace.begin(), trace.end(), s) != trace.end(); }
};

}  // namespace

TEST_F(RoutineFixture, RoutineWithoutWaitEndsInsideTheStartCall) {
  RoutineHandle h = host->StartRoutine(host->NoWait());
  // No step has run, so the routine can only have finished inside StartRoutine; its note carries
  // frame 0 for the same reason.
  EXPECT_TRUE(h.done());
  EXPECT_EQ(trace, std::vector<std::string>{"nowait@0"});
}

TEST_F(RoutineFixture, NextFrameResumesAfterOnFrameOfTheFollowingFrame) {
  host->StartRoutine(host->NextFrames(2));
  engine.Step(kDt);
  engine.Step(kDt);
  EXPECT_EQ(trace, (std::vector<std::string>{"next0@0", "frame@1", "next1@1", "frame@2", "next-end@2"}));
}

TEST_F(RoutineFixture, EndOfFrameResumesInTheSameFrameAfterRendering) {
  bool rendered = false;
  engine.hooks.render = [&] { rendered = true; trace.push_back("render"); };
  engine.Step(kDt);
  // Drops the entries of frame 1, so that the trace compared below holds one frame only.
  trace.clear();
  // Started from outside a frame: resumes at the end of the next frame, after rendering.
  host->StartRoutine(host->EndOfFrame());
  engine.Step(kDt);
  EXPECT_EQ(trace, (std::vector<std::string>{"eof-start@1", "frame@2", "render", "eof@2"}));
  EXPECT_TRUE(rendered);
}

TEST_F(RoutineFixture, SecondsCountFrameLoopTime) {
  host->StartRoutine(host->Seconds(0.5));
  // 29 steps make about 0.483 seconds, short of 0.5; the thirtieth reaches it.
  for (int k = 0; k < 29; ++k) engine.Step(kDt);
  EXPECT_FALSE(Has("seconds@29"));
  engine.Step(kDt);
  EXPECT_TRUE(Has("seconds@30"));
}

TEST_F(RoutineFixture, UntilAndWhileAreCheckedOncePerFrame) {
  bool go = false, hold = true;
  host->StartRoutine(host->Until(&go));
  host->StartRoutine(host->While(&hold));
  engine.Step(kDt);
  EXPECT_FALSE(Has("until@1"));
  go = true;
  hold = false;
  engine.Step(kDt);
  EXPECT_TRUE(Has("until@2"));
  EXPECT_TRUE(Has("while@2"));
}

TEST_F(RoutineFixture, ConditionAlreadyTrueStillWaitsOneFrame) {
  bool go = true;
  auto h = host->StartRoutine(host->Until(&go));
  // Until does not test its condition at the start: even a true one is first looked at in the next
  // frame.
  EXPECT_FALSE(h.done());
  engine.Step(kDt);
  EXPECT_TRUE(h.done());
}

TEST_F(RoutineFixture, ParentWaitsForChildAndResumesWhenItEnds) {
  host->StartRoutine(host->Parent());
  // The child runs up to its own first wait within the parent's start, so both notes are in frame
  // 0. When the child ends, the parent goes on in that same frame and does not lose another.
  EXPECT_EQ(trace, (std::vector<std::string>{"parent@0", "child@0"}));
  engine.Step(kDt);
  EXPECT_EQ(trace, (std::vector<std::string>{"parent@0", "child@0", "frame@1", "child-end@1", "parent-end@1"}));
}

TEST_F(RoutineFixture, AwaitingAnInstantChildDoesNotSuspend) {
  auto h = host->StartRoutine(host->ParentOfInstant());
  // The child is over before the parent could wait for it, so the parent too ends inside the start
  // call.
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(Has("parent-after-instant@0"));
}

TEST_F(RoutineFixture, AwaitingAStartedHandle) {
  struct Waiter : Behaviour<Waiter> {
    bool after = false;
    // Awaits a routine that is already running and belongs to another host, where Parent awaits
    // one it creates itself.
    Routine WaitFor(RoutineHandle h) { co_await h; after = true; }
  };
  auto child = host->StartRoutine(host->NextFrames(1));
  auto w = engine.CreateObject("w")->AddComponent<Waiter>();
  w->StartRoutine(w->WaitFor(child));
  EXPECT_FALSE(w->after);
  engine.Step(kDt);
  EXPECT_TRUE(w->after);
}

TEST_F(RoutineFixture, FailureIsLoggedAndEndsOnlyThatRoutine) {
  LogCapture log;
  auto bad = host->StartRoutine(host->Throws());
  auto good = host->StartRoutine(host->Forever());
  // The bad routine throws in this first step; the second shows that the other one still ticks
  // afterwards.
  engine.Step(kDt);
  engine.Step(kDt);
  EXPECT_TRUE(bad.done());
  EXPECT_FALSE(good.done());
  EXPECT_TRUE(log.Contains("boom", LogLevel::error));
  EXPECT_TRUE(Has("tick@2"));
}

TEST_F(RoutineFixture, StoppedRoutineNeverResumes) {
  auto h = host->StartRoutine(host->Forever());
  engine.Step(kDt);
  h.Stop();
  engine.Step(kDt);
  // One tick happened before the stop. The step after it must add none, and the handle reports
  // done.
  EXPECT_TRUE(h.done());
  EXPECT_FALSE(Has("tick@2"));
}

TEST_F(RoutineFixture, RoutineEndsWithItsHostAndWithItsScene) {
  auto h = host->StartRoutine(host->Forever());
  engine.Destroy(host->objectRef());
  // Destroying the host ends the routine at once, before the step that frees its memory.
  EXPECT_TRUE(h.done());
  engine.Step(kDt);  // the frame is freed at the end of this frame: no resume, no crash

  engine.RegisterScene("A", [&](Engine& e) {
    auto o = e.CreateObject("h2");
    auto h2 = o->AddComponent<Host>();
    h2->trace = &trace;
  });
  engine.RegisterScene("B", [](Engine&) {});
  engine.LoadSceneNow("A");
  auto h2 = engine.FindObjectOfType<Host>();
  ASSERT_TRUE(h2);
  auto r = h2->StartRoutine(h2->Forever());
  // Unlike LoadSceneNow, whose objects can be found straight after the call, this change is
  // checked only after a step. It ends the routine, and the Ref to the old scene's component then
  // reads as empty.
  engine.LoadScene("B");
  engine.Step(kDt);
  EXPECT_TRUE(r.done());
  EXPECT_FALSE(h2);
}

TEST_F(RoutineFixture, RoutineDestroyingItsOwnHostFinishesSafely) {
  struct SelfDestruct : Behaviour<SelfDestruct> {
    // Points to a variable of the test, since the component is gone by the time the result is
    // checked.
    bool* reached = nullptr;
    Routine Go() {
      co_await Wait::NextFrame();
      Engine::Current().Destroy(objectRef());
      *reached = true;  // still running: memory stays until the end of the frame
      co_await Wait::NextFrame();
      ADD_FAILURE() << "resumed after its host was destroyed";
    }
  };
  bool reached = false;
  auto s = engine.CreateObject("s")->AddComponent<SelfDestruct>();
  s->reached = &reached;
  auto h = s->StartRoutine(s->Go());
  engine.Step(kDt);
  EXPECT_TRUE(reached);
  EXPECT_TRUE(h.done());
  EXPECT_FALSE(s);
  // Two more frames give a wrongly kept wait the chance to resume and reach the ADD_FAILURE.
  engine.Step(kDt);
  engine.Step(kDt);
  EXPECT_TRUE(h.done());
}

TEST_F(RoutineFixture, SecondsUntilDueIsTheNearestTimedWaitOrNothingWhenAFrameIsNeeded) {
  EXPECT_EQ(engine.SecondsUntilDue(), 0) << "the host has yet to begin";
  engine.Step(kDt);
  // With the host begun and no routine waiting, nothing is due, which is reported as infinity.
  EXPECT_TRUE(std::isinf(engine.SecondsUntilDue()));
  host->StartRoutine(host->Seconds(2));
  host->StartRoutine(host->Parent());  // waits on a child waiting a frame
  // The two-second wait is pending as well, but the child needs the very next frame, and the
  // nearest need wins.
  EXPECT_EQ(engine.SecondsUntilDue(), 0);
  engine.Step(kDt);
  engine.Step(kDt);  // the child and its parent are done
  // Two steps of 1/60 have gone from the 2 seconds, leaving about 1.967; the half-second step
  // below leaves about 1.467.
  EXPECT_NEAR(engine.SecondsUntilDue(), 2 - 2 * kDt, 1e-9);
  engine.Step(0.5);
  EXPECT_NEAR(engine.SecondsUntilDue(), 1.5 - 2 * kDt, 1e-9);
  bool flag = false;
  struct Case { const char* what; std::function<void()> start; };
  const Case cases[] = {
      {"a frame wait", [&] { host->StartRoutine(host->NextFrames(1)); }},
      {"a condition", [&] { host->StartRoutine(host->Until(&flag)); }},
      {"an end-of-frame wait", [&] { host->StartRoutine(host->EndOfFrame()); }},
      {"queued input", [&] { engine.QueueInput(InputEvent{}); }},
  };
  // The two-second wait stays pending throughout, so the answer returns to a positive number once
  // each case is over. Four cases of three steps take 0.2 seconds, leaving about 1.267 at the end.
  // Steps added here must not use that up.
  for (const auto& c : cases) {
    c.start();
    EXPECT_EQ(engine.SecondsUntilDue(), 0) << c.what;
    // Lets the condition case finish; the other cases do not read the flag. It is cleared again so
    // that the condition case starts out unmet.
    flag = true;
    for (int k = 0; k < 3; ++k) engine.Step(kDt);
    flag = false;
    EXPECT_GT(engine.SecondsUntilDue(), 0) << c.what << " still counted once over";
  }
}
