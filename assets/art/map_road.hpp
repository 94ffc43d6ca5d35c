#pragma once
// The road of the level map: where its tiles carry it, so the scene can put level buttons on it.

namespace qy::art {

inline constexpr float kMapTileWidth = 540;
inline constexpr float kMapTileHeight = 960;
inline constexpr float kRoadSwing = 150;     // how far the road winds either side of the middle
inline constexpr float kFirstLevelY = 170;   // the first button, above the field's bottom edge
inline constexpr float kLevelStep = 160;     // six buttons a tile

// The road's centre x (0 = a tile's left edge) at height y above a tile's bottom edge; the same
// in every tile, so y may run over the whole field.
float MapRoadX(float y);

}  // namespace qy::art
