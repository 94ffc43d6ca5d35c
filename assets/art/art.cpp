/*
 * Finds sprites by name in one table of names and painters, filled group by group on first use.
 * Listing names paints nothing, while each request for a picture paints it anew.
 */
#include "assets/art/art.hpp"

#include <stdexcept>

#include "assets/art/painters.hpp"

namespace qy::art {
namespace {

const std::vector<detail::SpriteEntry>& Catalogue() {
    // The order of the Add calls fixes the order SpriteNames reports.
    static const std::vector<detail::SpriteEntry> entries = [] {
        std::vector<detail::SpriteEntry> v;
        detail::AddBoardSprites(v);
        detail::AddUiSprites(v);
        detail::AddSceneSprites(v);
        detail::AddMapSprites(v);
        detail::AddBoosterSprites(v);
        return v;
    }();
    return entries;
}

}  // namespace

const std::vector<std::string>& SpriteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& e : Catalogue()) v.push_back(e.name);
        return v;
    }();
    return names;
}

Pixmap MakeSprite(std::string_view name) {
    // A linear search, so the first entry wins if two share a name.
    for (const auto& e : Catalogue())
        if (e.name == name) return e.paint();
    throw std::invalid_argument("unknown sprite: " + std::string(name));
}

int PixelsPerUnit() { return 100; }

}  // namespace qy::art
