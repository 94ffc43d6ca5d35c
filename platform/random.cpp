#include "platform/random.hpp"

#include <chrono>

#include "platform/run_state.hpp"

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
  int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next(); while (r >= limit);
    return int(int64_t(min) + int64_t(r % span));
  }
  float Value() { return float(Next() >> 40) / float(1ull << 24); }
};

// The effects' stream starts elsewhere than the rules' one, even from the same seed.
constexpr uint64_t kEffectsSalt = 0xE1F3C7A5B9D2E4F6ull;

uint64_t ClockSeed() { return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()); }

Gen& Rules() {
  static Gen g = [] {
    Gen x{};
    x.Seed(ClockSeed());
    return x;
  }();
  return g;
}

Gen& Effects() {
  static Gen g = [] {
    Gen x{};
    x.Seed(ClockSeed() ^ kEffectsSalt);
    return x;
  }();
  return g;
}

// A fresh run is seeded; seed 0 keeps an unseeded test repeatable whatever ran before it.
const RunState::Entry kRunState{"Random", [] { Random::Seed(0); }};

}  // namespace

int Random::Range(int min, int maxExclusive) { return Rules().Range(min, maxExclusive); }
float Random::Value() { return Rules().Value(); }
void Random::Seed(uint64_t seed) {
  Rules().Seed(seed);
  Effects().Seed(seed ^ kEffectsSalt);
}
uint64_t Random::seed() { return Rules().seed; }
Random::State Random::Save() {
  const Gen& g = Rules();
  return State{{g.s[0], g.s[1], g.s[2], g.s[3]}, g.seed};
}
void Random::Restore(const State& state) {
  Gen& g = Rules();
  for (int k = 0; k < 4; ++k) g.s[k] = state.s[k];
  g.seed = state.seed;
}

int EffectsRandom::Range(int min, int maxExclusive) { return Effects().Range(min, maxExclusive); }
float EffectsRandom::Value() { return Effects().Value(); }
void EffectsRandom::Seed(uint64_t seed) { Effects().Seed(seed); }
uint64_t EffectsRandom::seed() { return Effects().seed; }

}  // namespace qy
