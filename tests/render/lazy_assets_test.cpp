// Sprites and clips made when first used come out exactly as they did when everything was made
// at start-up: the fingerprints below are of that output.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/render/assets.hpp"

using namespace qy;

namespace {

// Each byte is mixed in by xor and then a multiply that wraps at 64 bits. The start value, the
// multiplier and the order of the two steps are all part of the fingerprints below: change one and
// every recorded hash has to be taken anew. Bytes are read as they lie in memory, so the hashes
// also depend on the machine's byte order.
uint64_t Fnv(const void* data, size_t bytes) {
  uint64_t h = 1469598103934665603ull;
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

struct SpriteCase {
  const char* name;
  int width, height;
  uint64_t pixels;
};
constexpr SpriteCase kSprites[] = {
    {"candy_red", 96, 96, 0x4e6e8637d7b7f345ull},      {"ice", 96, 96, 0x60ad0ef1b8856e7full},
    {"cell_mask", 100, 100, 0x1a71d40d02c0ba43ull},    {"popup_panel", 460, 560, 0x8a8d4467e71bb91eull},
    {"background_3", 540, 960, 0xbcdcdd97cd518facull}, {"button", 192, 64, 0x386b2b1cdcb4b7bfull},
    {"star_on", 64, 64, 0x3a17cc3d861467fcull},
};

struct ClipCase {
  const char* name;
  int rate, channels;
  // Counts the values of all channels together, not frames.
  size_t samples;
  uint64_t hash;
};
constexpr ClipCase kClips[] = {
    {"swipe", 44100, 2, 24696, 0xb0a0966d2080a8b2ull},
    {"candyCrush", 44100, 2, 30870, 0x6bbf471b60c98570ull},
    {"coins", 44100, 2, 52920, 0xa2719eaa50c58714ull},
    {"music_1", 22050, 2, 705600, 0x0436f720796f9e25ull},
    {"music_4", 22050, 2, 460174, 0x55025d74b646592full},
};

}  // namespace

TEST(LazyAssets, SpritesHaveTheirSizeAtOnceAndTheSamePixelsWhenFirstUsed) {
  // A sprite already painted by an earlier test would fail the check that it has no pixels yet.
  Assets::ClearCache();
  for (const auto& c : kSprites) {
    SCOPED_TRACE(c.name);
    SpriteRef s = Assets::Sprite(c.name);
    EXPECT_EQ(s->width, c.width);
    EXPECT_EQ(s->height, c.height);
    EXPECT_FALSE(s->rgba) << "painted before its first use";
    auto px = Assets::PixelsOf(s);
    ASSERT_TRUE(px);
    ASSERT_EQ(px->size(), static_cast<size_t>(c.width) * c.height);
    EXPECT_EQ(Fnv(px->data(), px->size() * 4), c.pixels);
    // This compares pointers, not contents: the second call must hand back the same buffer.
    EXPECT_EQ(Assets::PixelsOf(s), px) << "painted twice";
  }
}

TEST(LazyAssets, SpritesPaintedTogetherOnSeveralThreadsComeOutTheSame) {
  Assets::ClearCache();
  // The list given to PaintTogether holds bare pointers, so these references keep the sprites
  // alive until the pixels are checked.
  std::vector<SpriteRef> keep;
  std::vector<const Sprite*> all;
  for (const auto& c : kSprites) {
    keep.push_back(Assets::Sprite(c.name));
    all.push_back(keep.back().get());
    all.push_back(keep.back().get());  // asked twice, painted once
  }
  PaintTogether(all);
  for (size_t k = 0; k < keep.size(); ++k) {
    SCOPED_TRACE(kSprites[k].name);
    ASSERT_TRUE(keep[k]->painted());
    // Read directly and not through PixelsOf, which could paint a sprite that PaintTogether had
    // left out.
    auto px = keep[k]->rgba;
    ASSERT_TRUE(px);
    EXPECT_EQ(Fnv(px->data(), px->size() * 4), kSprites[k].pixels);
  }
}

TEST(LazyAssets, ClipsHaveTheirLengthAtOnceAndTheSameSamplesWhenMade) {
  Assets::ClearCache();
  for (const auto& c : kClips) {
    SCOPED_TRACE(c.name);
    auto clip = Assets::Clip(c.name);
    // For music_1 this is 705600 / 2 / 22050 = 16 seconds, and it must be known before Generate is
    // called.
    EXPECT_DOUBLE_EQ(clip->length, static_cast<double>(c.samples) / c.channels / c.rate);
    auto pcm = Assets::Generate(c.name);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->sampleRate, c.rate);
    EXPECT_EQ(pcm->channels, c.channels);
    ASSERT_EQ(pcm->samples.size(), c.samples);
    // Two bytes a sample, as the hash takes a length in bytes.
    EXPECT_EQ(Fnv(pcm->samples.data(), pcm->samples.size() * 2), c.hash);
  }
}
