#pragma once
// Synthesised sound effects and music loops, plus a WAV encoder.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qy::sound {

struct Pcm {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<int16_t> samples;  // interleaved
};

// Every clip the game plays, in a stable order: the effects, then the music loops.
const std::vector<std::string>& ClipNames();

// Synthesises the named clip; throws std::invalid_argument for an unknown name.
Pcm MakeClip(std::string_view name);

// The length MakeClip's samples will have, in seconds, where it is known without making them
// (the music loops); negative otherwise, and for an unknown name.
double ClipSeconds(std::string_view name);

// A standard 16-bit PCM RIFF/WAVE file in memory.
std::vector<uint8_t> EncodeWav(const Pcm&);

// True for the background loops (music_*), which repeat seamlessly.
bool IsMusic(std::string_view name);

}  // namespace qy::sound
