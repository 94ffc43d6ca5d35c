/*
 * Grows one new cookie next to an existing one. CookiesAdd draws a cell from CookieCandidates,
 * destroys what stood there and writes the change into both grids, then ModificationAddToField
 * builds the cookie's object and refreshes indexes and tags over the whole board. With no
 * candidate the board stays as it is.
 */
#include "board/cookies.hpp"

namespace game::board {

using BlockID = Save::BlockID;

std::vector<FieldCell::Index> CookieCandidates(const Grid<FieldCell>& mods) {
  std::vector<FieldCell::Index> out;
  auto cookie = [&](int i, int j) { return mods.Contains(i, j) && mods(i, j).blockID == BlockID::cookie; };
  for (int i = 0; i < mods.rows(); ++i)
    for (int j = 0; j < mods.cols(); ++j) {
      const BlockID m = mods(i, j).blockID;
      if (m == BlockID::empty || m == BlockID::locked || m == BlockID::cookie) continue;
      // The lambda tests the bounds, so edge cells need no case of their own, and the single test
      // per cell keeps a cell between two cookies from being listed twice.
      if (cookie(i - 1, j) || cookie(i + 1, j) || cookie(i, j - 1) || cookie(i, j + 1)) out.emplace_back(i, j);
    }
  return out;
}

}  // namespace game::board

// [SECTION] GameController's cookie spread over the level's grids and cell objects
#include "audio/sound_controller.hpp"
#include "board/game_controller.hpp"
#include "platform/physics/physics.hpp"
#include "platform/random.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace game {

using BlockID = Save::BlockID;

void GameController::CookiesAdd() {
  const auto candidates = board::CookieCandidates(mods);
  if (candidates.empty()) return;
  const auto [i, j] = candidates[size_t(qy::Random::Range(0, int(candidates.size())))];
  FieldCell& s = sweets(i, j);
  FieldCell& m = mods(i, j);
  // The objects go while the entries still point to them; once the handles are overwritten below,
  // nothing here could reach them.
  if (s.blockID == BlockID::candy && s.candyID != Save::CandyType::nil) engine().Destroy(s.cell);
  // Ice or a rock gives way to the cookie.
  if (m.blockID != BlockID::nil) engine().Destroy(m.cell);
  s.cell = {};
  // With nil instead of candy, PackColumn and RefillRows pass the cell over; breaking the cookie
  // sets candy again so that it refills.
  s.blockID = BlockID::nil;
  s.candyID = Save::CandyType::nil;
  m.blockID = BlockID::cookie;
  if (auto& p = FieldCell::particle(i, j)) p->Play();
  SoundController::PlaySound(SoundController::SoundType::cookie_pop);
  ModificationAddToField(i, j);
}

void GameController::ModificationAddToField(int i, int j) {
  FieldCell& m = mods(i, j);
  const auto& sprite = itemData.other[2].itemSprite;
  auto o = engine().CreateObject("cookie[" + std::to_string(i) + "," + std::to_string(j) + "]");
  // Needs a background at [i, j]. SetupLevel leaves one out only for missing cells, which it marks
  // empty, and CookieCandidates skips those.
  o->SetPosition(blocks(i, j)->position() + qy::Vec3{0, 0, -5});
  auto col = o->AddComponent<qy::BoxCollider>();
  auto r = o->AddComponent<qy::SpriteRenderer>();
  r->sprite = sprite;
  r->visibleInsideMask = true;
  m.cell = o;
  m.blockID = BlockID::cookie;
  o->SetParent(playFieldParent, true);
  o->SetLocalScale(qy::Vec3::one() * (modSize[3] * 0.97f));
  col->size = sprite ? qy::Vec3(sprite->size()) : qy::Vec3::one();
  for (int k = 0; k < sweets.rows(); ++k)
    for (int l = 0; l < sweets.cols(); ++l) {
      const BlockID mk = mods(k, l).blockID;
      if (sweets(k, l).blockID != BlockID::empty && mk != BlockID::locked && mk != BlockID::cookie)
        sweets(k, l).index = FieldCell::Index(k, l);
      if (sweets(k, l).cell) sweets(k, l).cell->SetTag("FieldObject");
      if (mods(k, l).cell) mods(k, l).cell->SetTag("FieldObject");
    }
}

}  // namespace game
