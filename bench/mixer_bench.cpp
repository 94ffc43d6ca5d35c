// The window's audio mixer: the CPU one second of output costs (44100 stereo frames, mixed in
// the device's 1024-frame callbacks), with the music streaming from the build's exported WAV
// file or from samples in memory, resampled from 22050 Hz, alone or under clips. The audio
// thread runs this all the time music plays, even with the game at rest.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/assets.hpp"
#include "platform/sdl/mixer_audio.hpp"

namespace {

using namespace qy;

constexpr int kRate = 44100, kChannels = 2;
constexpr size_t kCallback = 1024;  // frames the device asks for at once

std::vector<int16_t> Noise(size_t n, uint32_t seed) {
  std::vector<int16_t> v(n);
  for (auto& s : v) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>(static_cast<int>(seed >> 16) % 16000);
  }
  return v;
}

std::shared_ptr<Pcm> Loop(int rate) {
  auto pcm = std::make_shared<Pcm>();
  pcm->sampleRate = rate;
  pcm->channels = 2;
  pcm->samples = Noise(static_cast<size_t>(rate) * 2 * 8, 7);  // an 8-second loop
  return pcm;
}

void MixOneSecond(benchmark::State& state) {
  std::vector<int16_t> out(kCallback * kChannels);
  for (auto _ : state) {
    for (size_t at = 0; at < kRate; at += kCallback) {
      sdl::mixer::Mix(out.data(), out.size());
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRate * kChannels);  // samples written
  sdl::mixer::Reset(kRate, kChannels);
}

bool AddExportedMusic(benchmark::State& state) {
  const std::string path = std::string(QY_EXPORTED_DIR) + "/music_4.wav";
  if (!std::filesystem::exists(path) || !sdl::mixer::AddWavStream(path, 0.8f)) {
    state.SkipWithError("no exported music_4.wav");
    return false;
  }
  return true;
}

void BM_MixerMusicFromFile(benchmark::State& state) {
  sdl::mixer::Reset(kRate, kChannels);
  if (!AddExportedMusic(state)) return;
  MixOneSecond(state);
}
BENCHMARK(BM_MixerMusicFromFile)->Unit(benchmark::kMicrosecond);

void BM_MixerMusicInMemory(benchmark::State& state) {
  sdl::mixer::Reset(kRate, kChannels);
  sdl::mixer::AddStream(Loop(22050), 0.8f);
  MixOneSecond(state);
}
BENCHMARK(BM_MixerMusicInMemory)->Unit(benchmark::kMicrosecond);

// A replacement music file at the device's own rate needs no resampling.
void BM_MixerMusicAtDeviceRate(benchmark::State& state) {
  sdl::mixer::Reset(kRate, kChannels);
  sdl::mixer::AddStream(Loop(kRate), 0.8f);
  MixOneSecond(state);
}
BENCHMARK(BM_MixerMusicAtDeviceRate)->Unit(benchmark::kMicrosecond);

// Music and three effects at once (looping, so they last every second of the run).
void BM_MixerMusicAndClips(benchmark::State& state) {
  sdl::mixer::Reset(kRate, kChannels);
  if (!AddExportedMusic(state)) return;
  for (uint32_t k = 0; k < 3; ++k) sdl::mixer::AddClip(Noise(20000 + 7000 * k, k), 90, true);
  MixOneSecond(state);
}
BENCHMARK(BM_MixerMusicAndClips)->Unit(benchmark::kMicrosecond);

// Nothing playing: what the device costs between sounds.
void BM_MixerSilence(benchmark::State& state) {
  sdl::mixer::Reset(kRate, kChannels);
  MixOneSecond(state);
}
BENCHMARK(BM_MixerSilence)->Unit(benchmark::kMicrosecond);

}  // namespace
