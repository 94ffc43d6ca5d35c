// Short interface and board effects.

#include <array>

#include "assets/sound/clips.hpp"
#include "assets/sound/synth.hpp"

namespace qy::sound::detail {
namespace {

using namespace qy::sound::synth;

// Synthesises short sound effects and registers them by name. Each clip is built by summing
// gliding tones, filtered noise grains and decaying partials into a stereo bus of fixed length.
// Finish has to come last because it shapes the edges of the whole mix and then sets the peak, so
// levels inside a clip matter only relative to each other. Grains in a clip draw in turn from one
// noise generator with a constant seed, so adding or moving a grain changes the ones after it.
constexpr int kRate = 44100;
constexpr float kDt = 1.0f / kRate;
constexpr float kPeak = 0.7f;  // about -3 dBFS: loud enough, never clips

// Every effect ends the same way: gentle edges, then a fixed peak.
Pcm Finish(Stereo& bus) {
    const float len = static_cast<float>(bus.Frames()) * kDt;
    for (size_t i = 0; i < bus.Frames(); ++i) {
        // The half-sample offset puts the first and last samples equally far from the clip's ends.
        // The edges of 2 ms and 15 ms also soften layers cut off by the end of the bus.
        const float w = Window((static_cast<float>(i) + 0.5f) * kDt, len, 0.002f, 0.015f);
        bus.left[i] *= w;
        bus.right[i] *= w;
    }
    return ToPcm(bus, kPeak);
}

// A tone whose pitch glides exponentially from f0 to f1 with time constant tau.
float Glide(float t, float f0, float f1, float tau) { return f1 + (f0 - f1) * std::exp(-t / tau); }

// Short filtered noise burst added at `start` seconds.
void Grain(Stereo& bus, Noise& rng, float start, float decay, float cutoff, float q, float amp, float pan, bool band) {
    Svf f;
    f.Set(cutoff, q, kRate);
    const size_t s0 = static_cast<size_t>(start * kRate);
    // The inner min keeps the unsigned subtraction from wrapping when the grain starts past the
    // end of the bus; n is then 0. Otherwise the grain lasts six decay times or until the bus
    // ends: a decay of 0.004 s gives about 1058 frames.
    const size_t n = std::min(bus.Frames() - std::min(bus.Frames(), s0), static_cast<size_t>(decay * 6 * kRate));
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        f.Process(rng.Next());
        // Filtered noise carries far less energy than a tone of the same peak; lift it to match.
        bus.Add(s0 + i, (band ? f.band * 3.0f : f.low * 2.0f) * amp * AttackDecay(t, 0.0008f, decay), pan);
    }
}

// Decaying sine partial (for bells and glass).
void Partial(Stereo& bus, float start, float hz, float decay, float amp, float pan) {
    const size_t s0 = static_cast<size_t>(start * kRate);
    const size_t n = std::min(bus.Frames() - std::min(bus.Frames(), s0), static_cast<size_t>(decay * 7 * kRate));
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        bus.Add(s0 + i, Sine(hz * t) * amp * AttackDecay(t, 0.002f, decay), pan);
    }
}

Pcm Click(float f0, float f1) {
    Stereo bus(kRate, 0.14f);
    float phase = 0;
    for (size_t i = 0; i < bus.Frames(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float hz = Glide(t, f0, f1, 0.018f);
        // Phase is summed in turns because the pitch moves: Sine(hz * t) would apply the current
        // pitch to all the time already elapsed. The overtones use multiples of this phase and so
        // stay locked to it.
        phase += hz * kDt;
        const float env = AttackDecay(t, 0.003f, 0.03f);
        bus.Add(i, (Sine(phase) + 0.25f * Sine(2 * phase) + 0.08f * Sine(3 * phase)) * env);
    }
    Noise rng(17);
    Grain(bus, rng, 0, 0.004f, 4000, 0.8f, 0.25f, 0, true);
    return Finish(bus);
}

Pcm ClickOpen() { return Click(620, 1240); }
Pcm ClickClose() { return Click(1100, 520); }

Pcm Stone() {
    Stereo bus(kRate, 0.45f);
    float phase = 0;
    for (size_t i = 0; i < bus.Frames(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        phase += Glide(t, 130, 55, 0.05f) * kDt;
        bus.Add(i, Sine(phase) * 0.55f * AttackDecay(t, 0.002f, 0.06f));
    }
    Noise rng(4242);
    const std::array<float, 7> times{0.0f, 0.025f, 0.05f, 0.085f, 0.13f, 0.19f, 0.26f};
    for (size_t k = 0; k < times.size(); ++k) {
        // Each impact has about 0.68 times the level of the one before: 0.9 for the first, about
        // 0.09 for the seventh.
        const float amp = 0.9f * std::exp(-static_cast<float>(k) * 0.38f);
        const float pan = (rng.Uniform01() - 0.5f) * 0.6f;
        Grain(bus, rng, times[k], 0.018f + 0.012f * rng.Uniform01(), 700 + 900 * rng.Uniform01(), 0.9f, amp, pan, false);
        Grain(bus, rng, times[k] + 0.004f, 0.012f, 2400, 2.0f, amp * 0.5f, -pan, true);
    }
    return Finish(bus);
}

Pcm IceCrush() {
    Stereo bus(kRate, 0.5f);
    Noise rng(777);
    Grain(bus, rng, 0, 0.05f, 6000, 0.7f, 0.6f, 0, true);
    for (int k = 0; k < 22; ++k) {
        // The exponent above 1 crowds grains towards the start: a draw of 0.5 lands at about 0.092
        // s instead of 0.14 s.
        const float t = 0.28f * std::pow(rng.Uniform01(), 1.6f);
        Grain(bus, rng, t, 0.003f + 0.006f * rng.Uniform01(), 3000 + 4500 * rng.Uniform01(), 3.0f,
              0.5f * std::exp(-t * 8), (rng.Uniform01() - 0.5f) * 1.2f, true);
    }
    // Glassy tinkles of inharmonic partials.
    for (int k = 0; k < 7; ++k) {
        const float t = 0.18f * rng.Uniform01();
        // The longest decays ask for about 0.9 s of tail on a 0.5 s bus, so Partial trims them and
        // Finish fades the cut.
        Partial(bus, t, 2300 + 3200 * rng.Uniform01(), 0.05f + 0.08f * rng.Uniform01(), 0.22f,
                (rng.Uniform01() - 0.5f) * 1.4f);
    }
    return Finish(bus);
}

Pcm CandyCrush() {
    Stereo bus(kRate, 0.35f);
    float phase = 0;
    for (size_t i = 0; i < bus.Frames(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        phase += Glide(t, 950, 240, 0.035f) * kDt;
        bus.Add(i, (Sine(phase) + 0.2f * Sine(2 * phase)) * AttackDecay(t, 0.003f, 0.055f));
    }
    // Juicy squish: band-passed noise sweeping down.
    Noise rng(99);
    Svf f;
    for (size_t i = 0; i < bus.Frames(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        // The cutoff is set again for each sample so that it can glide, while the filter itself
        // lives outside the loop to carry its state across the changes.
        f.Set(Glide(t, 2600, 500, 0.04f), 2.5f, kRate);
        f.Process(rng.Next());
        bus.Add(i, f.band * 2.2f * AttackDecay(t, 0.002f, 0.045f));
    }
    Partial(bus, 0.03f, 2637.0f, 0.06f, 0.16f, -0.4f);  // E7
    Partial(bus, 0.06f, 3136.0f, 0.07f, 0.13f, 0.4f);   // G7
    return Finish(bus);
}

Pcm Coins() {
    Stereo bus(kRate, 0.6f);
    // These three arrays are read with the same index and must keep equal lengths. The highest
    // partial, 1318.51 * 5.4, is about 7120 Hz, well below half the sample rate.
    const std::array<float, 5> ratio{1.0f, 2.0f, 3.01f, 4.23f, 5.4f};
    const std::array<float, 5> amp{1.0f, 0.45f, 0.25f, 0.12f, 0.08f};
    const std::array<float, 5> decay{0.22f, 0.14f, 0.09f, 0.06f, 0.04f};
    const std::array<std::pair<float, float>, 2> notes{{{0.0f, 987.77f}, {0.085f, 1318.51f}}};  // B5, E6
    for (size_t n = 0; n < notes.size(); ++n) {
        const float pan = n == 0 ? -0.3f : 0.3f;
        for (size_t k = 0; k < ratio.size(); ++k)
            Partial(bus, notes[n].first, notes[n].second * ratio[k], decay[k] * (n == 1 ? 1.3f : 1.0f), amp[k] * 0.5f, pan);
    }
    return Finish(bus);
}

Pcm Swipe() {
    Stereo bus(kRate, 0.28f);
    // Must match the bus length above, so that u runs from 0 to 1 and the sine envelope returns to
    // zero at the end.
    const float len = 0.28f;
    Noise rng(31337);
    Svf f;
    float phase = 0;
    for (size_t i = 0; i < bus.Frames(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float u = t / len;
        // Climbs three octaves: 450 Hz at the start, about 1273 Hz halfway, 3600 Hz at the end.
        f.Set(450.0f * std::pow(8.0f, u), 2.2f, kRate);
        f.Process(rng.Next());
        const float env = std::sin(std::numbers::pi_v<float> * u);
        phase += (280 + 320 * u) * kDt;
        const float pan = -0.5f + u;  // sweeps across the stereo field
        bus.Add(i, (f.band * 1.2f + Sine(phase) * 0.06f) * env * env, pan);
    }
    return Finish(bus);
}

Pcm CookiePop() {
    Stereo bus(kRate, 0.32f);
    float phase = 0;
    for (size_t i = 0; i < bus.Frames(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        phase += Glide(t, 320, 130, 0.03f) * kDt;
        bus.Add(i, Sine(phase) * 0.5f * AttackDecay(t, 0.002f, 0.045f));
    }
    Noise rng(2024);
    Grain(bus, rng, 0.0f, 0.02f, 950, 4.0f, 0.9f, 0, true);
    const std::array<float, 6> crumbs{0.015f, 0.04f, 0.06f, 0.09f, 0.12f, 0.16f};
    for (size_t k = 0; k < crumbs.size(); ++k)
        Grain(bus, rng, crumbs[k], 0.008f + 0.006f * rng.Uniform01(), 1400 + 1800 * rng.Uniform01(), 1.5f,
              0.55f * std::exp(-static_cast<float>(k) * 0.35f), (rng.Uniform01() - 0.5f) * 0.8f, true);
    return Finish(bus);
}

}  // namespace

// Appends after whatever the list already holds. No seconds function is given, so that pointer
// stays null and users of an entry must check it before calling.
void AddEffects(std::vector<ClipEntry>& out) {
    out.insert(out.end(), {
                              {"clickOpen", ClickOpen},
                              {"clickClose", ClickClose},
                              {"stone", Stone},
                              {"iceCrush", IceCrush},
                              {"candyCrush", CandyCrush},
                              {"coins", Coins},
                              {"swipe", Swipe},
                              {"cookiePop", CookiePop},
                          });
}

}  // namespace qy::sound::detail
