// What each booster hits, on the candy and modification grids alone, so the highlight and the
// drop read the same rules:
//   bomb          the 3 x 3 square around the cell, on the board: plain candies, ice (with the
//                 candy under it), rocks and cookies; locked tiles and holes are left alone
//   colour finder every candy of the dropped-on candy's colour, also under ice; nothing when
//                 that cell holds no candy colour (rock, locked tile, cookie, hole)
//   multi candy   the cell itself when it holds a plain candy (no ice, rock, cookie, lock, hole)
// Cells are listed rows outer, columns inner. Nothing here changes the grids.
#pragma once
#include <vector>

#include "board/board_types.hpp"
#include "board/grid.hpp"

namespace game::board {

enum class BoosterID { bomb = 0, colorFinder = 1, multiCandy = 2, none = 3 };

// What a booster's clearing does to one cell.
enum class HitEffect {
  none,    // nothing: a hole, a locked tile, an empty cell
  candy,   // a plain candy is cleared
  ice,     // the candy under the ice is cleared and the ice breaks
  rock,    // the rock breaks, leaving an empty candy cell
  cookie,  // the cookie breaks, leaving an empty candy cell
};

HitEffect EffectAt(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i, int j);

std::vector<Mapping::Item> BombHits(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int r, int c);
std::vector<Mapping::Item> ColorFinderHits(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int r, int c);
// True when a multi candy may be dropped on [r, c].
bool MultiCandyFits(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int r, int c);
// The cells a drop of `id` on [r, c] acts on; empty when the drop would do nothing.
std::vector<Mapping::Item> BoosterHits(BoosterID id, const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int r, int c);

}  // namespace game::board
