// Writes every generated sprite (as PAM, RGBA) and every clip (as WAV) into a folder, then a
// file "stamp" holding the fingerprint of the art and sound sources that made them. The build
// runs it into build/exported, which the game reads instead of painting at start-up; an artist
// can also use the files to start a reskin.
// Usage: export_assets [--quiet] <output-folder>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "assets/art/art.hpp"
#include "assets/sound/sound.hpp"
#include "assets/stamp.hpp"

namespace {

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Written beside and renamed, so a reader never sees half a file.
    std::filesystem::path part = path;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return !ec;
}

std::string Pam(const qy::art::Pixmap& pm) {
    std::string out = "P7\nWIDTH " + std::to_string(pm.width) + "\nHEIGHT " + std::to_string(pm.height) +
                      "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    out.reserve(out.size() + pm.rgba.size() * 4);
    for (uint32_t px : pm.rgba) {
        const char bytes[4] = {static_cast<char>(px >> 24), static_cast<char>(px >> 16), static_cast<char>(px >> 8),
                               static_cast<char>(px)};
        out.append(bytes, 4);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bool quiet = argc == 3 && std::string(argv[1]) == "--quiet";
    if (argc != 2 && !quiet) {
        std::cerr << "usage: " << argv[0] << " [--quiet] <output-folder>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Until the new stamp is written the folder is not trusted.
    std::filesystem::remove(dir / "stamp", ec);

    // Each job makes one file; a few threads share them, the largest pictures first.
    struct Job {
        std::string name;
        bool sprite;
    };
    std::vector<Job> jobs;
    for (const auto& n : qy::art::SpriteNames()) jobs.push_back({n, true});
    for (const auto& n : qy::sound::ClipNames()) jobs.push_back({n, false});
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        auto area = [](const Job& j) {
            auto [w, h] = qy::art::SpriteSize(j.name);
            return j.sprite ? w * h : 1 << 30;  // the music first: it takes longest
        };
        return area(a) > area(b);
    });
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    auto work = [&] {
        for (size_t k; (k = next++) < jobs.size();) {
            const Job& j = jobs[k];
            try {
                if (j.sprite) {
                    if (!WriteBytes(dir / (j.name + ".pam"), Pam(qy::art::MakeSprite(j.name)))) ++failures;
                } else {
                    auto wav = qy::sound::EncodeWav(qy::sound::MakeClip(j.name));
                    if (!WriteBytes(dir / (j.name + ".wav"), std::string(wav.begin(), wav.end()))) ++failures;
                }
            } catch (const std::exception& e) {
                std::cerr << j.name << ": " << e.what() << "\n";
                ++failures;
            }
        }
    };
    const auto t0 = std::chrono::steady_clock::now();
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < n; ++t) helpers.emplace_back(work);
    work();
    for (auto& t : helpers) t.join();
    if (failures) {
        std::cerr << failures << " files could not be written into " << dir.string() << "\n";
        return 1;
    }
    if (!WriteBytes(dir / "stamp", std::string(qy::assets::SourceStamp()) + "\n")) {
        std::cerr << "the stamp could not be written into " << dir.string() << "\n";
        return 1;
    }
    if (!quiet) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::cout << qy::art::SpriteNames().size() << " sprites and " << qy::sound::ClipNames().size() << " clips in "
                  << ms << " ms -> " << dir.string() << "\n";
    }
    return 0;
}
