/*
 * Fills the sine table and converts a float mix to 16-bit samples: one pass finds the loudest
 * sample, a second scales and interleaves.
 */
#include "assets/sound/synth.hpp"

#include <algorithm>
#include <array>

namespace qy::sound::synth {
std::array<float, kSineTableSize + 1> MakeSineTable() {
    std::array<float, kSineTableSize + 1> t{};
    // The end point is included so that Sine can read entry i + 1 at i = 4095.
    for (int i = 0; i <= kSineTableSize; ++i)
        t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSineTableSize));
    return t;
}

Pcm ToPcm(const Stereo& bus, float peak) {
    float maxAbs = 0;
    for (size_t i = 0; i < bus.Frames(); ++i) maxAbs = std::max({maxAbs, std::abs(bus.left[i]), std::abs(bus.right[i])});
    // One gain for both channels keeps the stereo balance; silence gets 0, avoiding a division by
    // zero.
    const float gain = maxAbs > 0 ? peak * 32767.0f / maxAbs : 0.0f;
    Pcm pcm;
    pcm.sampleRate = bus.sampleRate;
    pcm.channels = 2;
    pcm.samples.resize(bus.Frames() * 2);
    auto q = [gain](float v) {
        return static_cast<int16_t>(std::clamp(std::lround(v * gain), -32767L, 32767L));
    };
    for (size_t i = 0; i < bus.Frames(); ++i) {
        pcm.samples[2 * i] = q(bus.left[i]);
        pcm.samples[2 * i + 1] = q(bus.right[i]);
    }
    return pcm;
}

}  // namespace qy::sound::synth
