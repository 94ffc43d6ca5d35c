#include "data/save.hpp"

#include "platform/random.hpp"

namespace game {

int Save::RandomizerBucket(int from, int to, int r) {
  const int n = to - from + 1;
  const float w = 100.0f / float(n);
  for (int i = 0; i < n; ++i) {
    // Products in single precision, as the buckets were always drawn.
    const float lo = w * float(i), hi = w * float(i + 1);
    if (lo < float(r) && float(r) <= hi) return from + i;
  }
  return kNoBucket;
}

int Save::Randomizer(int from, int to) {
  // An empty range has no bucket: drawing again would never end.
  if (to < from) return from;
  while (true) {
    int v = RandomizerBucket(from, to, qy::Random::Range(1, 101));
    if (v != kNoBucket) return v;
  }
}

}  // namespace game
