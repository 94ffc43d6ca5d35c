/*
 * Picks random candies and gives them new colours in place, keeping the layout of the board. The
 * draw only reads the grids and returns a cell with a colour; MixCandies writes that to the grid
 * first, then to the crush effect and the cell object. Once all draws are applied, it starts the
 * set-up scan.
 */
#include "board/shuffle.hpp"

namespace game::board {

using BlockID = Save::BlockID;
using CandyType = Save::CandyType;

bool MayRecolour(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i, int j) {
  const FieldCell& s = sweets(i, j);
  // The colour is tested too, since a cleared cell can keep blockID candy while its candyID is
  // nil.
  return s.blockID == BlockID::candy && s.candyID != CandyType::nil && mods(i, j).blockID != BlockID::block;
}

bool HasRecolourCandidate(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods) {
  for (int i = 0; i < sweets.rows(); ++i)
    for (int j = 0; j < sweets.cols(); ++j)
      if (MayRecolour(sweets, mods, i, j)) return true;
  return false;
}

std::optional<Recolouring> DrawRecolouring(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int colours) {
  // Checking for a candidate first spares a board without one all the draws, and leaves the random
  // stream untouched.
  if (colours <= 0 || !HasRecolourCandidate(sweets, mods)) return std::nullopt;
  const int H = sweets.rows(), W = sweets.cols();
  Recolouring r;
  for (int draw = 0; draw < kMaxCellDraws; ++draw) {
    r.i = Save::Randomizer(0, H - 1);
    r.j = Save::Randomizer(0, W - 1);
    r.colour = Save::Randomizer(0, colours - 1);
    if (MayRecolour(sweets, mods, r.i, r.j)) return r;
  }
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j)
      if (MayRecolour(sweets, mods, i, j)) return Recolouring{i, j, r.colour};
  return std::nullopt;
}

}  // namespace game::board

// [SECTION] GameController's shuffle over the level's grids and cell objects
#include "board/game_controller.hpp"
#include "platform/log.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "board/ui_interface.hpp"

namespace game {

void GameController::MixCandies() {
  if (auto* u = ui()) u->StartRoutine(u->ShowMessage("Refresh...", 1, ShowUI::defaultAlert), "ShowMessage");
  const int colours = int(itemData.candies.size());
  // Each draw sees the changes before it, so one candy may be drawn twice, and the new colour may
  // equal the old: three rounds can change fewer than three candies.
  for (int k = 0; k < 3; ++k) {
    auto r = board::DrawRecolouring(sweets, mods, colours);
    if (!r) break;
    FieldCell& s = sweets(r->i, r->j);
    s.candyID = Save::CandyType(r->colour);
    auto& p = FieldCell::particle(r->i, r->j);
    if (p && p->spriteCount() > 0) p->RemoveSprite(0);
    else qy::Log::Error("Error");
    if (p) {
      p->AddSprite(candyCrushSprites[size_t(r->colour)]);
      p->Play();
    }
    // The grid already has the new colour here; a cell without an object needs no more.
    if (!s.cell) continue;
    auto renderer = s.cell->GetComponent<qy::SpriteRenderer>();
    renderer->sprite = itemData.candies[size_t(r->colour)].itemSprite;
    // A candySize of 0.5 gives a scale of 0.45. Sprite and scale come before the collider, which
    // copies the renderer's bounds.
    s.cell->SetLocalScale(qy::Vec3::one() * (candySize[size_t(r->colour)] * 0.9f));
    if (auto col = s.cell->GetComponent<qy::BoxCollider>()) col->size = renderer->bounds().size;
  }
  // The set-up scan re-colours any line this made; it never waits, so its end step runs here.
  StartBoardRoutine(FindDuplicates(true, nullptr, Direction::up, false), "FindDuplicates");
}

}  // namespace game
