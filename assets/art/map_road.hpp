#pragma once
// The road of the level map: where its tiles carry it, so the scene can put level buttons on it,
// and how the road is split into worlds.

#include <algorithm>

namespace qy::art {

inline constexpr float kMapTileWidth = 540;
inline constexpr float kMapTileHeight = 960;
inline constexpr float kRoadSwing = 150;     // how far the road winds either side of the middle
inline constexpr float kFirstLevelY = 96;    // the first button, above the field's bottom edge
inline constexpr float kLevelStep = 128;     // 7.5 buttons a tile

// A world is 15 buttons of road over two tiles of its own ground ("map_tile_{world}"): it starts
// at a tile's bottom edge, and its last button stands just below the tile edge where the next
// world begins. The ground of the last world carries on past its end.
inline constexpr int kLevelsPerWorld = 15;
inline constexpr int kTilesPerWorld = 2;
inline constexpr int kMapWorlds = 4;
static_assert(kLevelsPerWorld * kLevelStep == kTilesPerWorld * kMapTileHeight);
static_assert(kFirstLevelY + (kLevelsPerWorld - 1) * kLevelStep < kTilesPerWorld * kMapTileHeight);

// The world (1..kMapWorlds) of the button at map position `position` (0 = the first button),
// and of the tile `tile` (0 = the bottom one).
inline int MapWorldOfPosition(int position) { return std::clamp(position / kLevelsPerWorld, 0, kMapWorlds - 1) + 1; }
inline int MapWorldOfTile(int tile) { return std::clamp(tile / kTilesPerWorld, 0, kMapWorlds - 1) + 1; }

// The road's centre x (0 = a tile's left edge) at height y above a tile's bottom edge; the same
// in every tile, so y may run over the whole field.
float MapRoadX(float y);

}  // namespace qy::art
