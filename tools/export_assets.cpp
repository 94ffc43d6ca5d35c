// Writes every generated sprite (as PAM, RGBA) and every clip (as WAV) into a folder.
// Usage: export_assets <output-folder>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "assets/art/art.hpp"
#include "assets/sound/sound.hpp"

namespace {

bool WritePam(const std::filesystem::path& path, const qy::art::Pixmap& pm) {
    std::ofstream out(path, std::ios::binary);
    out << "P7\nWIDTH " << pm.width << "\nHEIGHT " << pm.height << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (uint32_t px : pm.rgba) {
        const char bytes[4] = {static_cast<char>(px >> 24), static_cast<char>(px >> 16), static_cast<char>(px >> 8),
                               static_cast<char>(px)};
        out.write(bytes, 4);
    }
    return static_cast<bool>(out);
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output-folder>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    using Clock = std::chrono::steady_clock;
    double artMs = 0, soundMs = 0;
    int failures = 0;
    for (const auto& name : qy::art::SpriteNames()) {
        const auto t0 = Clock::now();
        const auto pm = qy::art::MakeSprite(name);
        artMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (!WritePam(dir / (name + ".pam"), pm)) ++failures;
    }
    for (const auto& name : qy::sound::ClipNames()) {
        const auto t0 = Clock::now();
        const auto pcm = qy::sound::MakeClip(name);
        soundMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (!WriteBytes(dir / (name + ".wav"), qy::sound::EncodeWav(pcm))) ++failures;
    }
    std::cout << qy::art::SpriteNames().size() << " sprites in " << artMs << " ms, " << qy::sound::ClipNames().size()
              << " clips in " << soundMs << " ms -> " << dir.string() << "\n";
    if (failures) std::cerr << failures << " files could not be written\n";
    return failures ? 1 : 0;
}
