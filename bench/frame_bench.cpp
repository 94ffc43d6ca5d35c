/*
 * Times one 1/60 s engine step with no objects created.
 */
#include <benchmark/benchmark.h>
#include "platform/engine.hpp"
static void BM_EmptyFrame(benchmark::State& st) { qy::Engine e; for (auto _ : st) e.Step(1.0/60); }
BENCHMARK(BM_EmptyFrame);
