/*
 * Turns a booster and the cell it is dropped on into the list of cells it acts on. BoosterHits
 * picks the rule; the bomb asks EffectAt about each cell of its square, while the other two test
 * the cells themselves. Nothing is kept between calls, so a list holds only for the grids as they
 * stood, and DeleteAll asks EffectAt again before it clears a cell.
 */
#include "board/boosters.hpp"

namespace game::board {

using BlockID = Save::BlockID;
using CandyType = Save::CandyType;

namespace {

// A candy sits in the cell: a colour or a multi candy, not a cleared or never-filled cell.
bool HoldsCandy(const FieldCell& s) { return s.blockID == BlockID::candy && int(s.candyID) >= 0; }

// A candy the player can see and reach: no modification or only ice over it.
bool OpenOrIced(BlockID m) { return m == BlockID::nil || m == BlockID::ice; }

}  // namespace

// The modification decides before the candy does: ice answers ice even with no candy under it, and
// the candy is looked at only where the modification is nil.
HitEffect EffectAt(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i, int j) {
  if (!sweets.Contains(i, j) || !mods.Contains(i, j)) return HitEffect::none;
  const BlockID m = mods(i, j).blockID;
  const FieldCell& s = sweets(i, j);
  switch (m) {
    case BlockID::nil: return HoldsCandy(s) ? HitEffect::candy : HitEffect::none;
    case BlockID::ice: return HitEffect::ice;
    case BlockID::block: return HitEffect::rock;
    case BlockID::cookie: return HitEffect::cookie;
    default: return HitEffect::none;
  }
}

std::vector<Mapping::Item> BombHits(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int r, int c) {
  std::vector<Mapping::Item> out;
  // The square may hang over the edge, where EffectAt answers none: a bomb on [0, 0] tests nine
  // cells and keeps at most four.
  for (int i = r - 1; i <= r + 1; ++i)
    for (int j = c - 1; j <= c + 1; ++j)
      if (EffectAt(sweets, mods, i, j) != HitEffect::none) out.push_back({i, j});
  return out;
}

std::vector<Mapping::Item> ColorFinderHits(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int r, int c) {
  std::vector<Mapping::Item> out;
  if (!sweets.Contains(r, c) || !mods.Contains(r, c)) return out;
  if (!OpenOrIced(mods(r, c).blockID) || !HoldsCandy(sweets(r, c))) return out;
  // A multi candy matches by the same equality, so dropping on one lists only multi candies.
  const CandyType x = sweets(r, c).candyID;
  for (int i = 0; i < sweets.rows(); ++i)
    for (int j = 0; j < sweets.cols(); ++j)
      if (OpenOrIced(mods(i, j).blockID) && HoldsCandy(sweets(i, j)) && sweets(i, j).candyID == x) out.push_back({i, j});
  return out;
}

bool MultiCandyFits(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int r, int c) {
  return sweets.Contains(r, c) && mods.Contains(r, c) && mods(r, c).blockID == BlockID::nil && HoldsCandy(sweets(r, c));
}

std::vector<Mapping::Item> BoosterHits(BoosterID id, const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int r, int c) {
  switch (id) {
    case BoosterID::bomb: return BombHits(sweets, mods, r, c);
    case BoosterID::colorFinder: return ColorFinderHits(sweets, mods, r, c);
    case BoosterID::multiCandy:
      if (MultiCandyFits(sweets, mods, r, c)) return {{r, c}};
      return {};
    case BoosterID::none: break;
  }
  return {};
}

}  // namespace game::board
