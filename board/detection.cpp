// Finding lines of three or more candies of one colour, and clearing or re-colouring them.
#include "board/game_controller.hpp"
#include "platform/log.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "audio/sound_controller.hpp"
#include "ui/ui_controller.hpp"

namespace game {

using BlockID = Save::BlockID;
using CandyType = Save::CandyType;

qy::Routine GameController::FindDuplicates(bool fast, const FieldCell* thisObjField, Direction objChangeDirection,
                                           bool calcMoves) {
  // The moved cell is only handed on; keep our own copy, the caller's may change meanwhile.
  std::optional<FieldCell> moved;
  if (thisObjField) moved = *thisObjField;
  int noDuplicates = 0, counter = 0;
  bool vertical = true, isDeleted = false;
  CandyType candyID = CandyType::nil, collectedColor = CandyType::nil;
  int localCount = 0, fromID = -1;
  const int H = sweets.rows(), W = sweets.cols();

  while (noDuplicates < 2) {
    ++noDuplicates;
    ++counter;
    vertical = !vertical;
    const int targetI = vertical ? W : H;
    const int targetJ = vertical ? H : W;
    for (int i = 0; i < targetI; ++i) {
      candyID = CandyType::nil;
      localCount = 0;
      fromID = -1;
      for (int j = 0; j < targetJ; ++j) {
        const int ci = vertical ? j : i, cj = vertical ? i : j;
        const bool last = j == targetJ - 1;
        bool cleared = false;
        // Clears from..to of this line, in the mode of the scan.
        auto clear = [&](int from, int to) -> bool {
          if (fast) {
            ResetCandy(vertical, i, from, to);
          } else {
            DeleteDuplicates(vertical, i, from, to);
          }
          isDeleted = true;
          noDuplicates = 0;
          return !fast;
        };
        FieldCell& s = sweets(ci, cj);
        const CandyType c = s.candyID;
        const bool gap = c == CandyType::nil || mods(ci, cj).blockID == BlockID::empty;
        // A new run begins here. It reads the cell afresh, since a refill may have changed it, and
        // never begins on a rock or a locked cell: they hold no candy to clear.
        auto beginRun = [&] {
          if (s.blockID == BlockID::empty) {
            localCount = 0;
            fromID = -1;
            candyID = CandyType::nil;
          } else {
            localCount = 1;
            fromID = j;
            candyID = collectedColor = s.candyID;
          }
        };
        auto endCheck = [&] {
          if (localCount >= 3 && last) cleared = clear(fromID, j);
        };
        if (gap) {  // A
          if (localCount >= 3) {
            if (!fast) qy::Log::Info("8");
            cleared = clear(fromID, j - 1);
          }
          candyID = CandyType::nil;
          localCount = 0;
          fromID = -1;
        } else if (c == candyID && s.blockID != BlockID::empty && c != CandyType::multi && candyID != CandyType::multi) {  // B
          ++localCount;
          if (localCount >= 3 && last) cleared = clear(fromID, j);
        } else if (c != CandyType::multi && candyID != CandyType::multi) {  // C
          if (localCount >= 3) cleared = clear(fromID, j - 1);
          if (cleared) {
            co_await WaitForRefill();
            cleared = false;
          }
          beginRun();
        } else if (c == CandyType::multi && candyID != CandyType::multi) {  // D1
          ++localCount;
          if (fromID == -1) fromID = j;
          if (candyID != CandyType::nil) collectedColor = candyID;
          candyID = CandyType::multi;
          endCheck();
        } else if (c == CandyType::multi && candyID == CandyType::multi) {  // D2
          ++localCount;
          endCheck();
        } else {  // D3: a colour after multi candies
          if (localCount >= 3) {
            cleared = clear(fromID, j - 1);
            if (cleared) {
              co_await WaitForRefill();
              cleared = false;
            }
            beginRun();
          } else if (s.blockID == BlockID::empty) {
            // A rock or locked cell ends the multis' run; it has no colour to carry one on.
            beginRun();
          } else if (c == collectedColor) {
            candyID = c;
            ++localCount;
          } else {
            candyID = collectedColor = c;
            localCount = 2;
            fromID = j - 1;
          }
          endCheck();
        }
        if (cleared) co_await WaitForRefill();
      }
    }
    if (counter >= 101) noDuplicates = 2;
  }

  if (isDeleted) {
    if (calcMoves && gameInfo) gameInfo->currentMoves -= 1;
    OnCandyProcessesEnded(fast, true);
    if (auto* u = ui()) u->UpdateUI();
  } else {
    OnNothingToDelete(moved ? &*moved : nullptr, objChangeDirection);
  }
}

qy::Routine GameController::WaitForRefill() {
  co_await qy::Wait::Until([this] { return canContinue; });
  co_await qy::Wait::Seconds(0.5);
}

void GameController::ResetCandy(bool vertical, int rowNum, int from, int to) {
  const int n = int(itemData.candies.size());
  for (int k = from; k <= to; ++k) {
    const int ci = vertical ? k : rowNum, cj = vertical ? rowNum : k;
    int color = Save::Randomizer(0, n - 1);
    FieldCell& s = sweets(ci, cj);
    if (s.blockID == BlockID::empty || !s.cell) continue;
    s.candyID = CandyType(color);
    auto& p = FieldCell::particle(ci, cj);
    if (p && p->spriteCount() > 0) p->RemoveSprite(0);
    else qy::Log::Error("Error");
    if (p) {
      p->AddSprite(candyCrushSprites[size_t(color)]);
      p->Play();
    }
    auto r = s.cell->GetComponent<qy::SpriteRenderer>();
    r->sprite = itemData.candies[size_t(color)].itemSprite;
    if (auto col = s.cell->GetComponent<qy::BoxCollider>()) col->size = qy::Vec3(r->sprite->size());
    s.cell->SetLocalScale(qy::Vec3::one() * (candySize[size_t(color)] * 0.9f));
  }
}

}  // namespace game

namespace game {

void GameController::DeleteDuplicates(bool vertical, int rowNum, int from, int to) {
  using ST = SoundController::SoundType;
  auto cellAt = [&](int k) { return vertical ? std::make_pair(k, rowNum) : std::make_pair(rowNum, k); };
  isCookieDeleted = false;
  SoundController::PlaySound(ST::candyCrush);

  // Score: the run's first real colour, or a random one for a run of multi candies alone.
  CandyType scored = CandyType::multi;
  for (int k = from; k <= to; ++k) {
    auto [ci, cj] = cellAt(k);
    if (sweets(ci, cj).candyID != CandyType::multi) { scored = sweets(ci, cj).candyID; break; }
  }
  if (scored == CandyType::multi) scored = CandyType(Save::Randomizer(0, int(itemData.candies.size()) - 1));
  CalculateScore(scored, to - from + 1);

  for (int k = from; k <= to; ++k) {
    auto [ci, cj] = cellAt(k);
    FieldCell& s = sweets(ci, cj);
    int colour = int(s.candyID);
    if (auto& p = FieldCell::particle(ci, cj)) {
      if (colour >= 0 && size_t(colour) < candyCrushSprites.size()) {
        const auto& want = candyCrushSprites[size_t(colour)];
        if (p->spriteCount() == 0 || p->sprites[0] != want) {
          p->RemoveSprite(0);
          p->AddSprite(want);
        }
      }
      p->Play();
    }
    s.candyID = CandyType::nil;
    engine().Destroy(s.cell);
  }

  // Blocker damage: ice under the run, rocks and cookies beside it (never diagonal).
  auto beside = [&](int r, int c) {
    if (!vertical) {
      if ((r == rowNum - 1 || r == rowNum + 1) && c >= from && c <= to) return true;
      return r == rowNum && c >= from - 1 && c <= to + 1;
    }
    if ((c == rowNum - 1 || c == rowNum + 1) && r >= from && r <= to) return true;
    return c == rowNum && r >= from - 1 && r <= to + 1;
  };
  for (int r = 0; r < mods.rows(); ++r)
    for (int c = 0; c < mods.cols(); ++c) {
      FieldCell& m = mods(r, c);
      auto& p = FieldCell::particle(r, c);
      if (m.blockID == BlockID::ice && sweets(r, c).candyID == CandyType::nil) {
        engine().Destroy(m.cell);
        if (p) p->Play();
        SoundController::PlaySound(ST::candyCrush);
        m.blockID = BlockID::nil;
        continue;
      }
      if ((m.blockID == BlockID::block || m.blockID == BlockID::cookie) && beside(r, c)) {
        if (m.blockID == BlockID::cookie) isCookieDeleted = true;
        m.blockID = BlockID::nil;
        sweets(r, c).candyID = CandyType::nil;
        sweets(r, c).blockID = BlockID::candy;
        if (p) p->Play();
        engine().Destroy(m.cell);
        SoundController::PlaySound(vertical ? ST::iceCrush : ST::stoneCrush);
      }
    }
  isCandyDeletedYet = true;
  AddCandies();
}

void GameController::CalculateScore(CandyType candyType, int count) {
  if (!gameInfo || !levelData) return;
  auto* u = ui();
  if (gameInfo->currentScore < gameInfo->targetScore) {
    gameInfo->currentScore += count * levelData->levelInfo->candyReward;
    if (u) u->SetScore(gameInfo->currentScore);
  }
  if (auto* g = gameInfo->targetInfo.Find({candyType, BlockID::nil})) {
    g->targetCount = std::max(0, g->targetCount - count);
    if (g->targetCountText) g->targetCountText->text = std::to_string(g->targetCount);
  }
  if (u) u->UpdateUI();
}

}  // namespace game
