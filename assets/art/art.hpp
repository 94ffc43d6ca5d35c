#pragma once
// Procedurally painted sprites: every picture the game shows is drawn here in code.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qy::art {

struct Pixmap {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;  // row-major, top row first, each pixel 0xRRGGBBAA (straight alpha)
};

// Every sprite the game ships, in a stable order.
const std::vector<std::string>& SpriteNames();

// Paints the named sprite; throws std::invalid_argument for an unknown name.
Pixmap MakeSprite(std::string_view name);

// The width and height MakeSprite gives the name, without painting it; 0 x 0 when not listed.
std::pair<int, int> SpriteSize(std::string_view name);

// 100: a 70 px sprite is 0.7 world units wide.
int PixelsPerUnit();

}  // namespace qy::art
