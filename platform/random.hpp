// Integer random draws, in two seeded streams: the rules' (Random: the board, the greeting,
// every draw that changes what the game does) and the effects' (EffectsRandom: particles,
// shakes, anything cosmetic). Effects never draw from the rules' stream, so a change to an
// effect leaves a seeded game's boards and score as they were. Seeded, a run repeats exactly.
#pragma once
#include <cstdint>

namespace qy {

class Random {
 public:
  // A whole number from min to max - 1 (upper bound excluded); min when max <= min.
  static int Range(int min, int maxExclusive);
  static float Value();  // 0 inclusive to 1 exclusive
  // Seeds the rules' stream, and the effects' stream from the same number, so one seed
  // repeats a whole run, pictures included.
  static void Seed(uint64_t seed);
  static uint64_t seed();
  // The rules' stream as it stands, to look ahead at what draws would come and go back after.
  struct State {
    uint64_t s[4];
    uint64_t seed;
  };
  static State Save();
  static void Restore(const State& state);
};

class EffectsRandom {
 public:
  static int Range(int min, int maxExclusive);
  static float Value();
  // Seeds the effects' stream alone.
  static void Seed(uint64_t seed);
  static uint64_t seed();
};

}  // namespace qy
