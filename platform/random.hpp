// Integer random draws for the whole game; seeded, a run repeats exactly.
#pragma once
#include <cstdint>

namespace qy {

class Random {
 public:
  // A whole number from min to max - 1 (upper bound excluded); min when max <= min.
  static int Range(int min, int maxExclusive);
  static float Value();  // 0 inclusive to 1 exclusive
  static void Seed(uint64_t seed);
  static uint64_t seed();
};

}  // namespace qy
