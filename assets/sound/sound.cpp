/*
 * Looks clips up by name in one list, built on first use, and packs samples into a WAV file in
 * memory. Names, lengths and synthesis draw on that same list, and MakeClip runs the matching
 * entry's own function to get the samples. EncodeWav stands apart and needs only a Pcm.
 */
#include "assets/sound/sound.hpp"

#include <stdexcept>

#include "assets/sound/clips.hpp"

namespace qy::sound {
namespace {

const std::vector<detail::ClipEntry>& Catalogue() {
    static const std::vector<detail::ClipEntry> entries = [] {
        std::vector<detail::ClipEntry> v;
        // This order is the one ClipNames returns, and the first entry with a matching name wins.
        detail::AddEffects(v);
        detail::AddMusic(v);
        return v;
    }();
    return entries;
}

// Low byte first whatever the host's byte order, and bits above 16 are dropped: 0x1234 goes out as
// 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

const std::vector<std::string>& ClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& e : Catalogue()) v.push_back(e.name);
        return v;
    }();
    return names;
}

Pcm MakeClip(std::string_view name) {
    for (const auto& e : Catalogue())
        if (e.name == name) return e.make();
    throw std::invalid_argument("unknown clip: " + std::string(name));
}

double ClipSeconds(std::string_view name) {
    // An entry without a length function answers -1, like an unknown name.
    for (const auto& e : Catalogue())
        if (e.name == name) return e.seconds ? e.seconds() : -1.0;
    return -1.0;
}

bool IsMusic(std::string_view name) { return name.starts_with("music_"); }

std::vector<uint8_t> EncodeWav(const Pcm& pcm) {
    const uint32_t channels = static_cast<uint32_t>(pcm.channels);
    const uint32_t rate = static_cast<uint32_t>(pcm.sampleRate);
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);  // PCM format chunk size
    Put16(out, 1);   // integer PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);  // byte rate
    Put16(out, channels * 2);         // block align
    Put16(out, 16);                   // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : pcm.samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace qy::sound
