// Benchmarks of a frame as a window that sleeps between frames finds its caches: emptied.
#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace bench {

// Writes 64 MB outside the timing before each use when `cold`; nothing otherwise.
class ColdCaches {
 public:
  explicit ColdCaches(bool cold) : flush_(cold ? size_t{64} << 20 : 0) {}
  void Empty(benchmark::State& st) {
    if (flush_.empty()) return;
    st.PauseTiming();
    for (size_t k = 0; k < flush_.size(); k += 64) flush_[k] = char(flush_[k] + 1);
    benchmark::ClobberMemory();
    st.ResumeTiming();
  }

 private:
  std::vector<char> flush_;
};

}  // namespace bench
