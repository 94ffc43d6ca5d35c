#pragma once
// Building blocks of the synthesiser: oscillators, noise, filters, envelopes, stereo buffers.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "assets/sound/sound.hpp"

namespace qy::sound::synth {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// floor() without a library call (the baseline x86-64 target has no rounding instruction).
inline float FastFloor(float x) {
    const float t = static_cast<float>(static_cast<int64_t>(x));
    return t > x ? t - 1.0f : t;
}

constexpr int kSineTableSize = 4096;
std::array<float, kSineTableSize + 1> MakeSineTable();
inline const std::array<float, kSineTableSize + 1> kSineTable = MakeSineTable();

// Table sine of a phase in cycles (any real value); much cheaper than std::sin in inner loops.
inline float Sine(float cycles) {
    const float x = (cycles - FastFloor(cycles)) * kSineTableSize;
    const int i = std::min(static_cast<int>(x), kSineTableSize - 1);
    const float f = x - static_cast<float>(i);
    return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * f;
}

// exp(x) for the envelope range (x <= 0), ~1e-5 relative error, far cheaper than std::exp.
inline float FastExp(float x) {
    if (x < -80.0f) return 0.0f;
    const float y = x * 1.44269504f;
    const float fi = FastFloor(y);
    const float f = y - fi;
    const float p = 1.0f + f * (0.69314718f + f * (0.24022651f + f * (0.05550411f + f * (0.00961813f + f * 0.00133336f))));
    uint32_t bits = static_cast<uint32_t>(static_cast<int>(fi) + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return p * scale;
}

inline float MidiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_) / 2147483648.0f - 1.0f;
    }
    float Uniform01() { return 0.5f * (Next() + 1.0f); }

private:
    uint32_t s_;
};

// Zero-delay-feedback state-variable filter (low, band and high outputs at once).
class Svf {
public:
    void Set(float cutoffHz, float q, float sampleRate) {
        const float f = std::min(cutoffHz, sampleRate * 0.45f);
        g_ = std::tan(std::numbers::pi_v<float> * f / sampleRate);
        k_ = 1.0f / q;
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    }
    void Process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + g_ * a1_ * v3;
        const float v2 = ic2_ + g_ * v1;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        low = v2, band = v1, high = x - k_ * v1 - v2;
    }
    float low = 0, band = 0, high = 0;

private:
    float g_ = 0, k_ = 1, a1_ = 1, ic1_ = 0, ic2_ = 0;
};

// Band-limited sawtooth (polyBLEP), phase in cycles.
class Saw {
public:
    float Next(float hz, float sampleRate) {
        const float dt = hz / sampleRate;
        float v = 2.0f * phase_ - 1.0f;
        if (phase_ < dt) {
            const float t = phase_ / dt;
            v -= t + t - t * t - 1.0f;
        } else if (phase_ > 1.0f - dt) {
            const float t = (phase_ - 1.0f) / dt;
            v -= t * t + t + t + 1.0f;
        }
        phase_ += dt;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        return v;
    }
    void SetPhase(float p) { phase_ = p; }

private:
    float phase_ = 0;
};

// Attack / exponential decay envelope with a raised-cosine start (no click).
inline float AttackDecay(float t, float attack, float decayTime) {
    if (t < 0) return 0;
    if (t < attack) return 0.5f - 0.5f * Sine(0.25f + 0.5f * t / attack);
    return FastExp(-(t - attack) / decayTime);
}

// Smooth 0..1..0 window over [0, length] with given fade lengths.
inline float Window(float t, float length, float fadeIn, float fadeOut) {
    if (t <= 0 || t >= length) return 0;
    float w = 1;
    if (t < fadeIn) w *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t / fadeIn);
    if (t > length - fadeOut) w *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * (length - t) / fadeOut);
    return w;
}

// Float stereo mix bus.
struct Stereo {
    int sampleRate = 44100;
    std::vector<float> left, right;
    Stereo(int rate, float seconds)
        : sampleRate(rate),
          left(static_cast<size_t>(std::lround(seconds * static_cast<float>(rate)))),
          right(left.size()) {}
    size_t Frames() const { return left.size(); }
    // Constant-power pan: -1 left .. +1 right.
    void Add(size_t i, float v, float pan = 0) {
        const float a = (pan + 1.0f) * std::numbers::pi_v<float> * 0.25f;
        left[i] += v * std::cos(a) * 1.41421356f;
        right[i] += v * std::sin(a) * 1.41421356f;
    }
};

// Scales to the wanted peak (linear, 0..1 of full scale) and converts to 16-bit interleaved.
Pcm ToPcm(const Stereo& bus, float peak);

}  // namespace qy::sound::synth
