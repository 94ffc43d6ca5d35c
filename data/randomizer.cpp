#include "data/save.hpp"

#include "platform/random.hpp"

namespace game {

int Save::Randomizer(int from, int to) {
  const int n = to - from + 1;
  // An empty range has no bucket: drawing again would never end.
  if (n <= 0) return from;
  const float w = 100.0f / float(n);
  while (true) {
    const int r = qy::Random::Range(1, 101);
    for (int i = 0; i < n; ++i) {
      // Products in single precision, as the buckets were always drawn.
      const float lo = w * float(i), hi = w * float(i + 1);
      if (lo < float(r) && float(r) <= hi) return from + i;
    }
  }
}

}  // namespace game
