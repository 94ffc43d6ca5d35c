#pragma once
// Internal catalogue of sprite painters, grouped by where the sprites are used.

#include <string>
#include <vector>

#include "assets/art/art.hpp"
#include "assets/art/canvas.hpp"

namespace qy::art::detail {

struct SpriteEntry {
    std::string name;
    Pixmap (*paint)();
};

void AddBoardSprites(std::vector<SpriteEntry>& out);  // candies, blockers, cells, particles
void AddUiSprites(std::vector<SpriteEntry>& out);     // panels, buttons, icons, map
void AddSceneSprites(std::vector<SpriteEntry>& out);  // full-screen backgrounds
void AddMapSprites(std::vector<SpriteEntry>& out);    // level map tiles, level buttons, menu icons
void AddBoosterSprites(std::vector<SpriteEntry>& out);  // the booster bar's lock

// Pieces shared between groups.
void PaintMultiCandy(paint::Canvas& cv, paint::Vec2 c, float radius);
void PaintPadlock(paint::Canvas& cv, paint::Vec2 c, float scale);
void PaintFrostPine(paint::Canvas& cv, paint::Vec2 base, float height, paint::Rgba body);
void PaintCaneCactus(paint::Canvas& cv, paint::Vec2 base, float height);

}  // namespace qy::art::detail
