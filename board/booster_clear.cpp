// A booster's clearing: the listed cells lose their candies and blockers, the board refills,
// and the scan clears what the refill lined up, without using another move.
#include "audio/sound_controller.hpp"
#include "board/boosters.hpp"
#include "board/game_controller.hpp"
#include "platform/log.hpp"

namespace game {

using BlockID = Save::BlockID;
using CandyType = Save::CandyType;
using ST = SoundController::SoundType;

qy::Routine GameController::DeleteAll(Mapping mapInfo) {
  try {
    bool candyPlayed = false, icePlayed = false, stonePlayed = false, cookiePlayed = false;
    auto once = [](bool& played, ST type) {
      if (!played) SoundController::PlaySound(type);
      played = true;
    };
    // Clears the candy of a cell, if it holds one; its crush effect plays.
    auto clearCandy = [&](int i, int j) -> bool {
      FieldCell& s = sweets(i, j);
      if (s.blockID != BlockID::candy || int(s.candyID) < 0) return false;
      once(candyPlayed, ST::candyCrush);
      const int colour = int(s.candyID);
      CalculateScore(s.candyID, 1);
      if (auto& p = FieldCell::particle(i, j)) {
        if (size_t(colour) < candyCrushSprites.size()) {
          const auto& want = candyCrushSprites[size_t(colour)];
          if (p->spriteCount() == 0 || p->sprites[0] != want) {
            p->RemoveSprite(0);
            p->AddSprite(want);
          }
        }
        p->Play();
      }
      engine().Destroy(s.cell);
      s.candyID = CandyType::nil;
      isCandyDeletedYet = true;
      return true;
    };
    // A broken rock or cookie leaves an empty candy cell, as a line beside it would.
    auto breakBlocker = [&](int i, int j) {
      FieldCell& m = mods(i, j);
      if (auto& p = FieldCell::particle(i, j)) p->Play();
      engine().Destroy(m.cell);
      m.blockID = BlockID::nil;
      sweets(i, j).candyID = CandyType::nil;
      sweets(i, j).blockID = BlockID::candy;
      isCandyDeletedYet = true;
    };
    isCookieDeleted = false;
    for (const auto& item : mapInfo.block) {
      if (!sweets.Contains(item.i, item.j)) continue;
      const int i = item.i, j = item.j;
      switch (board::EffectAt(sweets, mods, i, j)) {
        case board::HitEffect::candy: clearCandy(i, j); break;
        case board::HitEffect::ice: {
          // The cell's effect holds the ice shards too; it plays once.
          if (!clearCandy(i, j))
            if (auto& p = FieldCell::particle(i, j)) p->Play();
          FieldCell& m = mods(i, j);
          engine().Destroy(m.cell);
          m.blockID = BlockID::nil;
          once(icePlayed, ST::iceCrush);
          break;
        }
        case board::HitEffect::rock:
          breakBlocker(i, j);
          once(stonePlayed, ST::stoneCrush);
          break;
        case board::HitEffect::cookie:
          breakBlocker(i, j);
          isCookieDeleted = true;
          once(cookiePlayed, ST::cookie_pop);
          break;
        case board::HitEffect::none: break;
      }
    }
  } catch (const std::exception& e) {
    qy::Log::Error(std::string("[Quimbly Editor] Booster clearing failed: ") + e.what());
  }
  canContinue = false;
  AddCandies();
  co_await WaitForRefill();
  StartBoardRoutine(FindDuplicates(false, nullptr, Direction::down, false), "FindDuplicates");
}

void GameController::StartDeleteAll(Mapping mapInfo) {
  candiesOperationsStarts.Raise();
  StartBoardRoutine(DeleteAll(std::move(mapInfo)), "DeleteAll");
}

void GameController::StartMultiCandyScan() {
  candiesOperationsStarts.Raise();
  StartBoardRoutine(FindDuplicates(false, nullptr, Direction::down, true), "FindDuplicates");
}

}  // namespace game
