// Music through the mixer streams its generated samples: what reaches the device is the loop,
// resampled from its own rate, and starts once the samples are made. SDL's disk audio driver
// writes the device's output to a file, so the test hears exactly what a player would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/render/assets.hpp"
#include "platform/sdl/backend.hpp"

using namespace qy;

TEST(MusicStream, ALoopReachesTheDeviceAsItsOwnSamplesResampled) {
  const std::string out =
      (std::filesystem::temp_directory_path() / ("qy-disk-audio-" + std::to_string(::getpid()) + ".raw")).string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  struct Restore {
    ~Restore() {
      sdl::RemoveMixerAudio();
      unsetenv("SDL_AUDIODRIVER");
      unsetenv("SDL_DISKAUDIOFILE");
    }
  } restore;
  Assets::ClearCache();
  if (!sdl::InstallMixerAudio()) GTEST_SKIP() << "no disk audio driver";

  Engine e;
  auto src = e.CreateObject("Music")->AddComponent<AudioSource>();
  src->clip = Assets::Clip("music_4");
  src->loop = true;
  src->Play();
  EXPECT_TRUE(src->isPlaying()) << "playing while its samples are still being made";
  auto hear = [&out] {
    std::ifstream f(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    std::vector<int16_t> v(bytes.size() / 2);
    // Nothing heard yet: no bytes to copy (memcpy from an empty buffer is undefined).
    if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * 2);
    return v;
  };
  auto heardSound = [](const std::vector<int16_t>& v) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] != 0) return v.size() - i >= 44100;  // half a second of stereo sound
    return false;
  };
  // Making the samples takes a while (longer in a sanitised build): wait for half a second of sound.
  for (int k = 0; k < 150 && !heardSound(hear()); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  sdl::RemoveMixerAudio();
  std::vector<int16_t> heard = hear();
  std::filesystem::remove(out);

  auto pcm = Assets::Generate("music_4");
  ASSERT_TRUE(pcm);
  ASSERT_EQ(pcm->sampleRate, 22050);
  ASSERT_EQ(pcm->channels, 2);
  // Twice the rate, linearly between neighbours: even frames are the loop's, odd ones halfway.
  auto expected = [&](size_t frame, size_t ch) {
    const size_t a = frame / 2, b = a + 1;
    const float va = pcm->samples[a * 2 + ch], vb = pcm->samples[b * 2 + ch];
    return frame % 2 ? va + (vb - va) * 0.5f : va;
  };
  auto firstSound = [](auto&& sample, size_t frames) {
    for (size_t i = 0; i < frames; ++i)
      if (sample(i, 0) != 0 || sample(i, 1) != 0) return i;
    return frames;
  };
  const size_t frames = heard.size() / 2;
  const size_t k = firstSound([&](size_t i, size_t c) { return float(heard[i * 2 + c]); }, frames);
  const size_t j = firstSound(expected, 22050);
  ASSERT_LT(k, frames) << "nothing was heard";
  EXPECT_GT(k, 0u) << "silent while the samples were being made";
  const size_t n = std::min<size_t>(frames - k, 44100 / 4);
  ASSERT_GT(n, 4410u) << "less than a tenth of a second heard";
  size_t off = 0;
  for (size_t m = 0; m < n; ++m)
    for (size_t c = 0; c < 2; ++c) off += std::abs(heard[(k + m) * 2 + c] - expected(j + m, c)) > 1.0f;
  EXPECT_EQ(off, 0u) << "of " << n << " frames";
}
