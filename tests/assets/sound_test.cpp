/*
 * Measures generated sound clips and checks the numbers against limits. A clip name goes through
 * Clip() to become a Pcm, and small helpers reduce that to a duration, a peak, a level or a rate
 * of sign changes, which the tests compare. Effects and music are held to opposite rules: an
 * effect is short and fades out, while a music track is long and must join its own start. The WAV
 * encoder is checked by reading its bytes back at fixed offsets. The clip cache is the one piece
 * of mutable state the tests share, and it is filled on demand, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "assets/sound/sound.hpp"

namespace {

using qy::sound::Pcm;

// Each clip is synthesised once for the whole suite.
const Pcm& Clip(const std::string& name) {
    // Inserting into a std::map leaves its other elements in place, so a test may hold references
    // to several clips while more are being made.
    static std::map<std::string, Pcm> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, qy::sound::MakeClip(name)).first;
    return it->second;
}

const std::vector<std::string> kEffects{"clickOpen", "clickClose", "stone",  "iceCrush",
                                        "candyCrush", "coins",     "swipe", "cookiePop"};
const std::vector<std::string> kMusic{"music_1", "music_2", "music_3", "music_4"};

// Samples are interleaved, so the count covers all channels: 88200 samples in stereo at 44100 Hz
// are 44100 frames, or one second.
double Seconds(const Pcm& p) { return static_cast<double>(p.samples.size()) / p.channels / p.sampleRate; }
int Peak(const Pcm& p) {
    int m = 0;
    // The absolute value is taken as an int because 32768, the magnitude of the lowest sample,
    // does not fit in 16 bits.
    for (int16_t s : p.samples) m = std::max(m, std::abs(static_cast<int>(s)));
    return m;
}
// Mono mix of frame i.
double Frame(const Pcm& p, size_t i) {
    // The result lies from -1 to just under 1. Stereo samples 16384 and 0 give 0.25, and channels
    // of opposite sign cancel out.
    double s = 0;
    for (int c = 0; c < p.channels; ++c) s += p.samples[i * p.channels + c];
    return s / p.channels / 32768.0;
}
size_t Frames(const Pcm& p) { return p.samples.size() / p.channels; }
// Root mean square of the mono mix over frames from up to but not including to. The range must
// hold at least one frame, as an empty one divides zero by zero, and the bounds are not checked
// against the clip.
double Rms(const Pcm& p, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += Frame(p, i) * Frame(p, i);
    return std::sqrt(e / static_cast<double>(to - from));
}
// Sign changes per second: a rough brightness measure.
double ZeroCrossingRate(const Pcm& p, size_t from, size_t to) {
    // Zero counts as positive, so a step from 0 to 5 adds nothing while one from -5 to 0 adds one.
    // A plain tone crosses twice per cycle, so 440 Hz measures about 880.
    size_t n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (Frame(p, i - 1) < 0) != (Frame(p, i) < 0);
    return static_cast<double>(n) * p.sampleRate / static_cast<double>(to - from);
}

TEST(Sound, CatalogueListsEveryClipOnce) {
    const auto& names = qy::sound::ClipNames();
    std::set<std::string> listed(names.begin(), names.end());
    std::set<std::string> wanted(kEffects.begin(), kEffects.end());
    wanted.insert(kMusic.begin(), kMusic.end());
    EXPECT_EQ(listed, wanted);
    // The sets hide repeats, so comparing their size with the list's is what catches a name listed
    // twice.
    EXPECT_EQ(listed.size(), names.size());
    for (const auto& n : names) EXPECT_EQ(qy::sound::IsMusic(n), n.starts_with("music_")) << n;
}

TEST(Sound, UnknownNameThrows) {
    EXPECT_THROW(qy::sound::MakeClip("boing"), std::invalid_argument);
    // This name has the music prefix but is not in the catalogue, so the prefix alone must not be
    // enough to make a clip.
    EXPECT_THROW(qy::sound::MakeClip("music_5"), std::invalid_argument);
}

TEST(Sound, EveryClipIsWellFormed) {
    for (const auto& name : qy::sound::ClipNames()) {
        SCOPED_TRACE(name);
        const Pcm& p = Clip(name);
        EXPECT_TRUE(p.sampleRate == 22050 || p.sampleRate == 44100);
        EXPECT_TRUE(p.channels == 1 || p.channels == 2);
        // Fatal, because the level of a clip without frames would be zero divided by zero.
        ASSERT_FALSE(p.samples.empty());
        EXPECT_EQ(p.samples.size() % p.channels, 0u);
        EXPECT_GT(Rms(p, 0, Frames(p)), 0.01) << "audible";
    }
}

TEST(Sound, EffectsAreShortUnclippedAndStartAndEndInSilence) {
    for (const auto& name : kEffects) {
        SCOPED_TRACE(name);
        const Pcm& p = Clip(name);
        EXPECT_GE(Seconds(p), 0.05);
        EXPECT_LE(Seconds(p), 0.6);
        EXPECT_LE(Peak(p), 32767 * 0.9) << "headroom";
        EXPECT_GE(Peak(p), 32767 * 0.3) << "too quiet";
        // Whole-number division gives 44 frames per millisecond at 44100 Hz and 22 at 22050 Hz.
        // The start check then covers 22 or 11 frames and the tail check 220 or 110.
        const size_t n = Frames(p), ms = static_cast<size_t>(p.sampleRate / 1000);
        EXPECT_LT(std::fabs(Frame(p, 0)), 0.01);
        EXPECT_LT(std::fabs(Frame(p, n - 1)), 0.01);
        for (size_t i = 0; i < ms / 2; ++i) ASSERT_LT(std::fabs(Frame(p, i)), 0.2) << "click at the start, frame " << i;
        EXPECT_LT(Rms(p, n - 5 * ms, n), 0.01) << "tail fades out";
    }
}

TEST(Sound, MusicLoopsSeamlesslyWithHeadroom) {
    for (const auto& name : kMusic) {
        SCOPED_TRACE(name);
        const Pcm& p = Clip(name);
        EXPECT_GE(Seconds(p), 8.0);
        EXPECT_LE(Seconds(p), 16.0 + 1e-9);
        EXPECT_LE(Peak(p), 32767 / 2) << "peak under -6 dBFS";
        const size_t n = Frames(p);
        // The wrap from the last frame to the first must look like any other step of the signal.
        std::vector<double> steps;
        for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(Frame(p, i) - Frame(p, i - 1)));
        std::sort(steps.begin(), steps.end());
        // The 99th percentile of the steps between neighbouring frames, so one unusually large
        // step cannot loosen the limit. With 176400 frames there are 176399 steps and the index is
        // 174635.
        const double typicalLarge = steps[steps.size() * 99 / 100];
        for (int c = 0; c < p.channels; ++c) {
            // Each channel is compared by itself, since jumps in opposite directions would cancel
            // in the mono mix.
            const double jump = std::fabs(p.samples[c] - p.samples[(n - 1) * p.channels + c]) / 32768.0;
            EXPECT_LE(jump, typicalLarge) << "channel " << c;
        }
        // A loop does not fade out: its last and first quarter-seconds carry sound.
        const size_t q = static_cast<size_t>(p.sampleRate / 4);
        // The limit is relative to the track's own level, so a quiet track is not failed for being
        // quiet. A quarter of the level is about 12 dB down.
        const double whole = Rms(p, 0, n);
        EXPECT_GT(Rms(p, 0, q), 0.25 * whole);
        EXPECT_GT(Rms(p, n - q, n), 0.25 * whole);
    }
}

TEST(Sound, MusicTracksHaveDifferentTempos) {
    std::set<long> lengths;
    // Length stands in for tempo here. Rounding to whole milliseconds makes tracks that differ by
    // a tiny fraction count as equal, which shrinks the set.
    for (const auto& name : kMusic) lengths.insert(std::lround(Seconds(Clip(name)) * 1000));
    EXPECT_EQ(lengths.size(), kMusic.size());
}

TEST(Sound, MusicTracksPlayAtALikeLoudness) {
    // Switching worlds must not make the music jump louder or softer: every track's RMS level
    // within 3 dB of every other's.
    std::vector<double> db;
    for (const auto& name : kMusic) db.push_back(20 * std::log10(Rms(Clip(name), 0, Frames(Clip(name)))));
    // If the loudest and softest tracks are within the limit, so is every other pair. 3 dB is a
    // ratio of about 1.41.
    const auto [lo, hi] = std::minmax_element(db.begin(), db.end());
    EXPECT_LE(*hi - *lo, 3.0) << kMusic[size_t(lo - db.begin())] << " vs " << kMusic[size_t(hi - db.begin())];
}

TEST(Sound, CrunchyEffectsHaveTheirCharacter) {
    const Pcm& ice = Clip("iceCrush");
    const Pcm& stone = Clip("stone");
    const size_t early = static_cast<size_t>(0.2 * 44100);
    EXPECT_GT(ZeroCrossingRate(ice, 0, early), 2.0 * ZeroCrossingRate(stone, 0, early)) << "ice sounds brighter than stone";
    // The swipe sweeps upward.
    const Pcm& swipe = Clip("swipe");
    const size_t n = Frames(swipe);
    // The windows run from 60 to 90 percent and from 10 to 40 percent of the clip, which keeps its
    // outer tenths out of the measurement.
    EXPECT_GT(ZeroCrossingRate(swipe, n * 6 / 10, n * 9 / 10), 1.5 * ZeroCrossingRate(swipe, n / 10, n * 4 / 10));
}

TEST(Sound, ClickOpenRisesAndClickCloseFalls) {
    // Compares the crossing rate at 40 to 80 ms with that at 2 to 12 ms. A steady pitch gives
    // about 1, so the limits below leave a margin on both sides of it. The clip has to last at
    // least 80 ms.
    auto rise = [](const Pcm& p) {
        const size_t ms = p.sampleRate / 1000;
        return ZeroCrossingRate(p, 40 * ms, 80 * ms) / ZeroCrossingRate(p, 2 * ms, 12 * ms);
    };
    EXPECT_GT(rise(Clip("clickOpen")), 1.2);
    EXPECT_LT(rise(Clip("clickClose")), 0.85);
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is made unsigned before the shift because a value of 0x80 or more would not fit
    // in a signed int. The bytes 44 AC 00 00 read as 44100.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
std::string Tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

TEST(Sound, EncodeWavWritesACanonicalPcmFile) {
    struct Case {
        int rate, channels;
        std::vector<int16_t> samples;
    };
    // The cases cover both ends of the sample range, an odd number of mono samples and no samples
    // at all, which must still give the 44-byte header. The first has 6 samples, so 12 data bytes
    // and a file of 56.
    const std::vector<Case> cases{
        {44100, 2, {0, -1, 32767, -32768, 1234, -4321}},
        {22050, 1, {7, -7, 300}},
        {48000, 2, {}},
    };
    for (const auto& c : cases) {
        Pcm p;
        p.sampleRate = c.rate;
        p.channels = c.channels;
        p.samples = c.samples;
        const auto wav = qy::sound::EncodeWav(p);
        const uint32_t data = static_cast<uint32_t>(c.samples.size() * 2);
        // Fatal, because the reads below index the bytes without checking bounds.
        ASSERT_EQ(wav.size(), 44 + data);
        EXPECT_EQ(Tag(wav, 0), "RIFF");
        EXPECT_EQ(Le32(wav, 4), 36 + data);
        EXPECT_EQ(Tag(wav, 8), "WAVE");
        EXPECT_EQ(Tag(wav, 12), "fmt ");
        EXPECT_EQ(Le32(wav, 16), 16u);
        EXPECT_EQ(Le16(wav, 20), 1u);
        EXPECT_EQ(Le16(wav, 22), c.channels);
        EXPECT_EQ(Le32(wav, 24), static_cast<uint32_t>(c.rate));
        EXPECT_EQ(Le32(wav, 28), static_cast<uint32_t>(c.rate * c.channels * 2));
        EXPECT_EQ(Le16(wav, 32), c.channels * 2);
        EXPECT_EQ(Le16(wav, 34), 16u);
        EXPECT_EQ(Tag(wav, 36), "data");
        EXPECT_EQ(Le32(wav, 40), data);
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_EQ(static_cast<int16_t>(Le16(wav, 44 + 2 * i)), c.samples[i]) << i;
    }
}

TEST(Sound, EncodedClipRoundTripsItsLength) {
    const Pcm& p = Clip("coins");
    const auto wav = qy::sound::EncodeWav(p);
    EXPECT_EQ(Le32(wav, 40), p.samples.size() * 2);
    EXPECT_EQ(Le32(wav, 24), static_cast<uint32_t>(p.sampleRate));
}

}  // namespace

TEST(Sound, KnownLengthsAreTheLengthsTheSamplesHave) {
    for (const auto& name : qy::sound::ClipNames()) {
        const double known = qy::sound::ClipSeconds(name);
        // A negative length means it is not known in advance. An unknown name gets the same answer
        // here, where MakeClip throws.
        if (qy::sound::IsMusic(name)) EXPECT_DOUBLE_EQ(known, Seconds(Clip(name))) << name;
        else EXPECT_LT(known, 0) << name;  // effects are made to be measured
    }
    EXPECT_LT(qy::sound::ClipSeconds("no_such_clip"), 0);
}
