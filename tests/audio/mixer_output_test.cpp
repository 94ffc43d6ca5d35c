// What the window's mixer writes for fixed inputs, held to the samples it wrote before it was
// made faster: music streams (in memory and read from a WAV file a block at a time, looping,
// resampled up, down and not at all, mono and stereo and more), clips on channels (one-shot,
// looping, at a volume), and sums loud enough to clip. The output is mixed in callbacks of
// uneven sizes, as a device asks, so what carries from one callback to the next is covered too.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/assets.hpp"
#include "platform/sdl/mixer_audio.hpp"

using namespace qy;

namespace {

// Seeded noise over the whole 16-bit range (scaled), so rounding and clamping both show.
std::vector<int16_t> Noise(size_t n, uint64_t seed, int amplitude) {
  std::vector<int16_t> v(n);
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
  for (auto& s : v) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    s = static_cast<int16_t>(static_cast<int>(x % (2u * amplitude + 1)) - amplitude);
  }
  return v;
}

void WriteWav(const std::string& path, int rate, int channels, const std::vector<int16_t>& s) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&f](uint32_t v) { for (int i = 0; i < 4; ++i) f.put(static_cast<char>(v >> (8 * i))); };
  auto u16 = [&f](uint16_t v) { f.put(static_cast<char>(v)), f.put(static_cast<char>(v >> 8)); };
  const auto bytes = static_cast<uint32_t>(s.size() * 2);
  f.write("RIFF", 4), u32(36 + bytes), f.write("WAVE", 4);
  f.write("fmt ", 4), u32(16), u16(1), u16(static_cast<uint16_t>(channels)), u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2)), u16(static_cast<uint16_t>(channels * 2)), u16(16);
  f.write("data", 4), u32(bytes);
  for (int16_t v : s) u16(static_cast<uint16_t>(v));
}

struct Music {
  int rate, channels;
  size_t frames;
  int amplitude;
  float gain;
  bool file;
};
struct Clip {
  size_t samples;
  int amplitude, volume;
  bool loop;
};
struct Case {
  const char* name;
  int rate, channels;                // the output's
  std::vector<Music> music;
  std::vector<Clip> clips;
  std::vector<size_t> callbacks;     // frames per callback, repeated
  size_t frames;                     // mixed in all
  uint64_t expected;                 // FNV-1a of the samples written
};

uint64_t Fnv(const std::vector<int16_t>& v) {
  uint64_t h = 1469598103934665603ull;
  for (int16_t s : v)
    for (int b = 0; b < 2; ++b) h = (h ^ ((static_cast<uint16_t>(s) >> (8 * b)) & 0xFF)) * 1099511628211ull;
  return h;
}

std::vector<int16_t> MixCase(const Case& c) {
  sdl::mixer::Reset(c.rate, c.channels);
  const std::string dir = std::filesystem::temp_directory_path().string();
  uint64_t seed = 1;
  for (const Music& m : c.music) {
    auto pcm = std::make_shared<Pcm>();
    pcm->sampleRate = m.rate;
    pcm->channels = m.channels;
    pcm->samples = Noise(m.frames * static_cast<size_t>(m.channels), seed++, m.amplitude);
    if (m.file) {
      const std::string path = dir + "/qy-mixer-" + std::to_string(::getpid()) + "-" + std::to_string(seed) + ".wav";
      WriteWav(path, m.rate, m.channels, pcm->samples);
      EXPECT_TRUE(sdl::mixer::AddWavStream(path, m.gain));
      std::filesystem::remove(path);  // the stream holds it open
    } else {
      EXPECT_TRUE(sdl::mixer::AddStream(pcm, m.gain));
    }
  }
  for (const Clip& k : c.clips) EXPECT_TRUE(sdl::mixer::AddClip(Noise(k.samples, seed++, k.amplitude), k.volume, k.loop));
  std::vector<int16_t> out(c.frames * static_cast<size_t>(c.channels), 0x5555);  // the mixer clears it first
  for (size_t at = 0, k = 0; at < c.frames; ++k) {
    const size_t n = std::min(c.callbacks[k % c.callbacks.size()], c.frames - at);
    sdl::mixer::Mix(out.data() + at * static_cast<size_t>(c.channels), n * static_cast<size_t>(c.channels));
    at += n;
  }
  sdl::mixer::Reset(44100, 2);
  return out;
}

const Case kCases[] = {
    {"music_at_half_rate_loops", 44100, 2, {{22050, 2, 3000, 20000, 0.8f, false}}, {}, {1024}, 20000, 0x641626c68fcbfd00ull},
    {"music_from_file_across_blocks", 44100, 2, {{22050, 2, 10000, 20000, 1.0f, true}}, {}, {1024, 77}, 30000, 0x10f0ec2753a90cceull},
    {"same_rate_in_memory", 44100, 2, {{44100, 2, 5000, 30000, 0.5f, false}}, {}, {1024}, 12000, 0x2d1f152c6be2a610ull},
    {"same_rate_from_file", 44100, 2, {{44100, 2, 9000, 30000, 0.9f, true}}, {}, {1000, 4097}, 21000, 0x35db0f68ffb4b5d3ull},
    {"odd_rate_mono_upmixed", 44100, 2, {{32000, 1, 2500, 25000, 0.37f, false}}, {}, {333}, 9000, 0x6d7b95fd8fcf8d03ull},
    {"down_rate_from_file", 44100, 2, {{48000, 2, 5000, 25000, 0.6f, true}}, {}, {1024, 5}, 14000, 0xed9c12df09c20649ull},
    {"three_channels_to_stereo", 44100, 2, {{11025, 3, 700, 25000, 1.0f, false}}, {}, {512}, 6000, 0x8e17cb5c5afd94e3ull},
    {"stereo_file_to_mono_output", 22050, 1, {{44100, 2, 6000, 25000, 0.75f, true}}, {{500, 20000, 100, false}}, {1024}, 8000, 0xc64a83abf537dd5dull},
    {"loud_sums_clip", 44100, 2,
     {{22050, 2, 4000, 32767, 1.0f, false}, {44100, 2, 3000, 32767, 1.0f, true}},
     {{900, 32767, 128, true}},
     {1024},
     10000,
     0x1982246c48c20537ull},
    {"clips_one_shot_and_looping", 44100, 2, {}, {{700, 30000, 77, false}, {333, 30000, 128, true}, {50000, 12000, 5, false}}, {512, 3}, 9000, 0x22811d58851a0967ull},
    {"silent_music_under_a_clip", 44100, 2, {{22050, 2, 3000, 20000, 0.0f, false}}, {{1500, 25000, 64, false}}, {1024}, 4000, 0x60a0c15cf7b3b889ull},
    {"music_and_clips_together", 48000, 2,
     {{22050, 2, 6000, 15000, 0.7f, true}},
     {{2000, 20000, 90, false}, {600, 20000, 40, true}},
     {1024},
     16000,
     0xfb1dd8ffcee41358ull},
};

}  // namespace

TEST(MixerOutput, FixedInputsMixToTheSamplesTheyAlwaysHave) {
  for (const Case& c : kCases) {
    const auto out = MixCase(c);
    EXPECT_EQ(Fnv(out), c.expected) << c.name << ": 0x" << std::hex << Fnv(out);
  }
}
