// The cost of one frame of the engine: empty, and loaded with 10,000 objects and 1,000 routines.
#include <benchmark/benchmark.h>

#include "platform/engine.hpp"

namespace {

struct Ticker : qy::Behaviour<Ticker> {
  int frames = 0;
  void OnFrame() override { ++frames; }
};

struct Waiter : qy::Behaviour<Waiter> {
  qy::Routine Loop(double seconds) {
    while (true) co_await qy::Wait::Seconds(seconds);
  }
};

void BM_EmptyFrame(benchmark::State& st) {
  qy::Engine e;
  for (auto _ : st) e.Step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

// 10,000 objects, each with a component stepped every frame, and 1,000 routines waiting on
// timers that mostly do not fire this frame (one in a hundred does).
void BM_LoadedFrame(benchmark::State& st) {
  qy::Engine e;
  for (int k = 0; k < 10000; ++k) e.CreateObject("obj" + std::to_string(k))->AddComponent<Ticker>();
  auto host = e.CreateObject("host")->AddComponent<Waiter>();
  for (int k = 0; k < 1000; ++k) host->StartRoutine(host->Loop(1.0 + k % 100 / 60.0));
  for (auto _ : st) e.Step(1.0 / 60);
  st.counters["objects"] = double(e.objectCount());
  st.counters["routines"] = double(e.routineCount());
}
BENCHMARK(BM_LoadedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

struct Rare : qy::Behaviour<Rare> {};
struct Common : qy::Behaviour<Common> {};

// A lookup by type in a scene of 10,000 objects of which 50 carry the type (as the renderer
// looks up sprites, masks and particles every frame).
void BM_FindObjectsOfType(benchmark::State& st) {
  qy::Engine e;
  for (int k = 0; k < 10000; ++k) {
    auto o = e.CreateObject("obj" + std::to_string(k));
    o->AddComponent<Common>();
    if (k % 200 == 0) o->AddComponent<Rare>();
  }
  size_t found = 0;
  for (auto _ : st) found = e.FindObjectsOfType<Rare>().size();
  st.counters["found"] = double(found);
}
BENCHMARK(BM_FindObjectsOfType)->Unit(benchmark::kMicrosecond);

// A frame of a scene whose 10,000 objects are hidden (closed panels, a template's parts): their
// components wait to begin until they are shown.
void BM_FrameWithHiddenObjects(benchmark::State& st) {
  qy::Engine e;
  auto hidden = e.CreateObject("hidden");
  hidden->SetActive(false);
  for (int k = 0; k < 10000; ++k) {
    auto o = e.CreateObject("obj" + std::to_string(k));
    o->SetParent(hidden);
    o->AddComponent<Common>();
  }
  for (auto _ : st) e.Step(1.0 / 60);
}
BENCHMARK(BM_FrameWithHiddenObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
