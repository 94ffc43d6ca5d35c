#include "data/cell_kinds.hpp"

#include <algorithm>
#include <optional>

#include "data/cell_codes.hpp"

namespace game::Save {

namespace {

std::optional<CellKind> KindOf(int32_t code) {
  if (code < 0) return std::nullopt;  // no cell, or a code outside the table
  const GameDataBlockID z = CodeOf(code);
  if (IsHoleCode(z)) return CellKind::hole;
  switch (z) {
    case GameDataBlockID::ice: return CellKind::ice;
    case GameDataBlockID::block: return CellKind::rock;
    case GameDataBlockID::blockedcell: return CellKind::locked;
    case GameDataBlockID::cookie: return CellKind::cookie;
    default: return std::nullopt;
  }
}

}  // namespace

std::vector<CellKind> CellKindsOf(const Level& level) {
  bool seen[5] = {};
  // The grid as the board builds it: a duplicate or out-of-board triple makes no cell.
  for (int32_t code : CellGrid(level))
    if (auto k = KindOf(code)) seen[int(*k)] = true;
  std::vector<CellKind> out;
  for (int k = 0; k < 5; ++k)
    if (seen[k]) out.push_back(CellKind(k));
  return out;
}

std::vector<CellKind> NewCellKinds(const GameData& data, const Level& level) {
  std::vector<CellKind> out = CellKindsOf(level);
  for (auto& other : data.levels) {
    if (!other || other->levelNum >= level.levelNum) continue;
    for (CellKind k : CellKindsOf(*other)) std::erase(out, k);
    if (out.empty()) break;
  }
  return out;
}

}  // namespace game::Save
