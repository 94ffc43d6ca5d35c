#include "platform/random.hpp"

#include <chrono>

namespace qy {
namespace {

// xoshiro256** with splitmix64 seeding: fast, and the same sequence on every machine.
struct Gen {
  uint64_t s[4];
  uint64_t seed;
  void Seed(uint64_t v) {
    seed = v;
    for (auto& x : s) {
      v += 0x9E3779B97F4A7C15ull;
      uint64_t z = v;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      x = z ^ (z >> 31);
    }
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    uint64_t r = Rotl(s[1] * 5, 7) * 9, t = s[1] << 17;
    s[2] ^= s[0]; s[3] ^= s[1]; s[1] ^= s[2]; s[0] ^= s[3]; s[2] ^= t; s[3] = Rotl(s[3], 45);
    return r;
  }
};

Gen& G() {
  static Gen g = [] {
    Gen x{};
    x.Seed(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return x;
  }();
  return g;
}

}  // namespace

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = G().Next(); while (r >= limit);
  return int(int64_t(min) + int64_t(r % span));
}

float Random::Value() { return float(G().Next() >> 40) / float(1ull << 24); }
void Random::Seed(uint64_t seed) { G().Seed(seed); }
uint64_t Random::seed() { return G().seed; }

}  // namespace qy
