// Finding lines of three or more candies of one colour, and clearing or re-colouring them.
#include "board/game_controller.hpp"
#include "board/detection.hpp"
#include "platform/log.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "audio/sound_controller.hpp"

namespace game {

using BlockID = Save::BlockID;
using CandyType = Save::CandyType;

namespace {

// The two flags come from different marks: a cookie's cell has the colour nil and so ends a run,
// while a rock or locked cell is marked empty in the candy grid, so no run begins on it.
board::LineCell LineCellOf(const board::FieldCell& s, const board::FieldCell& mod) {
  board::LineCell c;
  c.colour = s.candyID;
  c.gap = s.candyID == CandyType::nil || mod.blockID == BlockID::empty;
  c.noCandy = s.blockID == BlockID::empty;
  return c;
}

}  // namespace

// Scans all rows, then all columns, in turn, until one pass each way has found nothing since the
// last clearing. A hit sets noDuplicates back to 0, so after a hit in a row pass, a column pass
// (1) and a row pass (2) must both come up empty. With fast set, lines are re-coloured in place
// instead of cleared.
qy::Routine GameController::FindDuplicates(bool fast, const FieldCell* thisObjField, Direction objChangeDirection,
                                           bool calcMoves) {
  // The moved cell is only handed on; keep our own copy, the caller's may change meanwhile.
  std::optional<FieldCell> moved;
  if (thisObjField) moved = *thisObjField;
  int noDuplicates = 0, counter = 0;
  bool vertical = true, isDeleted = false;
  const int H = sweets.rows(), W = sweets.cols();
  board::RunTracker run;

  while (noDuplicates < 2) {
    ++noDuplicates;
    ++counter;
    vertical = !vertical;
    const int targetI = vertical ? W : H;
    const int targetJ = vertical ? H : W;
    for (int i = 0; i < targetI; ++i) {
      run.NewLine();
      for (int j = 0; j < targetJ; ++j) {
        // i numbers the lines and j the cells along one: in a column pass, i = 2 and j = 5 is row
        // 5, column 2.
        const int ci = vertical ? j : i, cj = vertical ? i : j;
        const board::RunTracker::Step step = run.Next(j, LineCellOf(sweets(ci, cj), mods(ci, cj)), j == targetJ - 1);
        // In play the clearing is followed by a wait for the refill; the set-up scan re-colours
        // and never waits.
        bool cleared = false;
        if (step.clear) {
          if (step.endedByGap && !fast) qy::Log::Info("8");
          if (fast) {
            ResetCandy(vertical, i, step.clear->first, step.clear->second);
          } else {
            DeleteDuplicates(vertical, i, step.clear->first, step.clear->second);
          }
          isDeleted = true;
          noDuplicates = 0;
          cleared = !fast;
        }
        if (step.beginHere) {
          if (cleared) {
            co_await WaitForRefill();
            cleared = false;
          }
          // Read afresh: the refill may have changed the cell. A run never begins on a rock or
          // a locked cell: they hold no candy to clear.
          run.Begin(j, LineCellOf(sweets(ci, cj), mods(ci, cj)));
        }
        if (cleared) co_await WaitForRefill();
      }
    }
    // Ends a scan whose new candies keep making lines: pass 101 is the last, even if it cleared
    // something.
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

// AddCandies must have lowered canContinue first, or the wait would end at once on the value the
// last fall left; FallStep raises it when nothing moves any more.
qy::Routine GameController::WaitForRefill() {
  co_await qy::Wait::Until([this] { return canContinue; });
  co_await qy::Wait::Seconds(0.5);
}

// Draws a new colour for each candy of the line but keeps its object, so sprite, collider, scale
// and crush effect must all follow the colour. The draw may make a new line, which is why
// FindDuplicates scans again.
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
      p->AddSprite(candyCrushSprites[board::CrushSpriteOf(CandyType(color))]);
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

// Clears one run in a fixed order: score, crush effects and candies, blocker damage, refill.
// Scoring comes first because it reads the colours that clearing then sets to nil.
void GameController::DeleteDuplicates(bool vertical, int rowNum, int from, int to) {
  using ST = SoundController::SoundType;
  auto cellAt = [&](int k) { return vertical ? std::make_pair(k, rowNum) : std::make_pair(rowNum, k); };
  isCookieDeleted = false;
  ++clearedLines_;
  SoundController::PlaySound(ST::candyCrush);

  // Score: the run's first real colour, or a random one for a run of multi candies alone.
  CandyType scored = CandyType::multi;
  // The run multi, red, red scores as three red candies.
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
    // nil marks the cell as cleared for the ice test below and for the refill.
    s.candyID = CandyType::nil;
    engine().Destroy(s.cell);
  }

  // Blocker damage: ice under the run, rocks and cookies beside it (never diagonal).
  for (int r = 0; r < mods.rows(); ++r)
    for (int c = 0; c < mods.cols(); ++c) {
      FieldCell& m = mods(r, c);
      auto& p = FieldCell::particle(r, c);
      // Ice is not tested against the run's bounds: it breaks wherever the candy of the same cell
      // is nil, which the loop above has just made true for the run.
      if (m.blockID == BlockID::ice && sweets(r, c).candyID == CandyType::nil) {
        engine().Destroy(m.cell);
        if (p) p->Play();
        SoundController::PlaySound(ST::candyCrush);
        m.blockID = BlockID::nil;
        continue;
      }
      if ((m.blockID == BlockID::block || m.blockID == BlockID::cookie) && board::BesideRun(vertical, rowNum, from, to, r, c)) {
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
  // The score stops growing once it reaches the target, though the last addition may pass it: at
  // 90 of 100, three candies worth 10 each give 120. The goals below count down regardless.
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
