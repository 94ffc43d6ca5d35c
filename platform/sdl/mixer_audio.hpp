// The window's audio mixer without a device, for tests and benchmarks: the very mixing the
// device's callback runs, on an output format set here. Only while no device is open (the
// calls do nothing then and the adders return false).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qy {
struct Pcm;
namespace sdl::mixer {

// Empties the mixer (no music, no clips) and sets the output's rate and channel count.
void Reset(int rate, int channels);
// A looping stream from samples in memory, or from a 16-bit PCM WAV file read as it plays;
// false when the samples can't be streamed.
bool AddStream(std::shared_ptr<const Pcm> pcm, float gain);
bool AddWavStream(const std::string& path, float gain);
// A clip already in the output's format on a free channel, at volume 0..128.
bool AddClip(std::vector<int16_t> samples, int volume, bool loop);
// Mixes the next `count` samples (interleaved; a whole number of frames) into `out`.
void Mix(int16_t* out, size_t count);

}  // namespace sdl::mixer
}  // namespace qy
