#pragma once
// Internal catalogue of clip generators.

#include <string>
#include <vector>

#include "assets/sound/sound.hpp"

namespace qy::sound::detail {

struct ClipEntry {
    std::string name;
    Pcm (*make)();
    double (*seconds)() = nullptr;  // the length without making it, where that is cheap
};

void AddEffects(std::vector<ClipEntry>& out);
void AddMusic(std::vector<ClipEntry>& out);

}  // namespace qy::sound::detail
