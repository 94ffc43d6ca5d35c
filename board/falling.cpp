// Falling and refill: cleared cells fill from above and new candies drop in over the top row.
#include "board/game_controller.hpp"
#include "board/falling.hpp"
#include "platform/log.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace game {

using BlockID = Save::BlockID;
using CandyType = Save::CandyType;
using qy::Vec3;

using board::IsFallBlocker;

namespace {

bool IsEmptyCandyCell(const board::FieldCell& c) { return c.blockID == BlockID::candy && c.candyID == CandyType::nil; }
bool HoldsCandy(const board::FieldCell& c) { return c.blockID == BlockID::candy && c.candyID != CandyType::nil; }

}  // namespace

// Works from the bottom up, so each cleared cell takes the nearest candy above it and the order
// holds: A, nil, B, nil from top to bottom becomes nil, nil, A, B. Only entries change here; the
// objects move later, in FallStep.
void board::PackColumn(Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i) {
  const int H = sweets.rows();
  for (int j = H - 1; j >= 0; --j) {
    if (!(IsEmptyCandyCell(sweets(j, i)) && j > 0 && !IsFallBlocker(mods(j, i).blockID))) continue;
    for (int k = j - 1; k >= 0; --k) {
      if (IsFallBlocker(mods(k, i).blockID)) {
        // Nothing can come past the blocker, so cleared cells beneath it drop the handles left by
        // candies that moved down. Otherwise FallStep would handle one object from two cells.
        for (int r = k + 1; r < H; ++r) {
          if (HoldsCandy(sweets(r, i))) break;
          if (IsEmptyCandyCell(sweets(r, i))) sweets(r, i).cell = {};
        }
        break;
      }
      if (HoldsCandy(sweets(k, i))) {
        sweets(j, i).cell = sweets(k, i).cell;
        sweets(j, i).candyID = sweets(k, i).candyID;
        sweets(k, i).candyID = CandyType::nil;
        break;
      }
    }
  }
}

std::vector<int> board::RefillRows(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i) {
  const int H = sweets.rows();
  // Where new candies may enter: above the first blocker below a candy cell.
  bool flag = false;
  // Without a blocker below the first candy cell the whole column is open; with a rock in row 3
  // and candy cells in rows 0 to 2, only those three rows are looked at.
  int k = H;
  for (int r = 0; r < H; ++r) {
    if (!flag) {
      if (sweets(r, i).blockID == BlockID::candy) flag = true;
      else if (r == 0 && IsFallBlocker(mods(0, i).blockID)) return {};
    } else if (IsFallBlocker(mods(r, i).blockID)) {
      k = r;
      break;
    }
  }
  std::vector<int> rows;
  for (int r = k - 1; r >= 0; --r)
    // A cell of an unknown code (no candy cell) is a playing cell that never holds a candy.
    if (!IsFallBlocker(mods(r, i).blockID) && sweets(r, i).candyID == CandyType::nil &&
        sweets(r, i).blockID == BlockID::candy)
      rows.push_back(r);
  return rows;
}

// Settles the grids at once and lets the objects catch up: new candies get their final entry here
// but start above the board, and the Fall routine lowers them frame by frame.
void GameController::AddCandies() {
  const int H = sweets.rows(), W = sweets.cols();
  const int n = int(itemData.candies.size());
  for (int i = 0; i < W; ++i) {
    // 1. Drop, 2. where new candies enter
    board::PackColumn(sweets, mods, i);
    const std::vector<int> rows = board::RefillRows(sweets, mods, i);
    // 3. Refill from one cell above the top row upwards.
    float y = firstPosY + blockSize;
    // Rows come bottom first and each candy starts one cell higher than the last: with the top row
    // at 3 and cells of 1, rows 2, 1 and 0 start at 4, 5 and 6, and each falls 3.
    for (int r : rows) {
      int c = Save::Randomizer(0, n - 1);
      Vec3 bg = blocks(r, i) ? blocks(r, i)->position() : Vec3{firstPosX + float(i) * blockSize, 0, -10};
      FieldCell fresh;
      fresh.cell = MakeCandy(r, i, c, {bg.x, y, bg.z - 5});
      fresh.blockID = BlockID::candy;
      fresh.candyID = CandyType(c);
      if (auto& p = FieldCell::particle(r, i)) {
        p->RemoveSprite(0);
        p->AddSprite(candyCrushSprites[board::CrushSpriteOf(CandyType(c))]);
      }
      sweets(r, i) = fresh;
      y += blockSize;
    }
  }
  // New indexes and tags for the settled layout.
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j) {
      if (sweets(i, j).blockID != BlockID::empty && mods(i, j).blockID != BlockID::locked &&
          mods(i, j).blockID != BlockID::cookie)
        sweets(i, j).index = FieldCell::Index(i, j);
      if (sweets(i, j).cell) sweets(i, j).cell->SetTag("FieldObject");
      if (mods(i, j).cell) mods(i, j).cell->SetTag("FieldObject");
    }
  func = [this] { return FallStep(); };
  // Lowered before the routine starts, since its first step may raise it again.
  canContinue = false;
  StartBoardRoutine(StartLoopFunc(func), "Fall");
}

// Returns true once no candy was lowered in the frame. A step may pass the target: 0.05 above it
// with a step of 0.1 ends 0.05 below, and the next frame sets the candy exactly in place and
// starts its bounce. A candy level with its target is left alone.
bool GameController::FallStep() {
  bool moved = false;
  const int H = sweets.rows(), W = sweets.cols();
  const float dt = float(qy::Time::deltaTime());
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i) {
      FieldCell& s = sweets(j, i);
      if (s.blockID == BlockID::empty || !s.cell) continue;
      // A cell without a background (left out of the level) has nowhere to land.
      auto& bg = blocks(j, i);
      if (!bg) continue;
      Vec3 at = s.cell->position();
      Vec3 target = bg->position();
      BlockID m = mods(j, i).blockID;
      if (m != BlockID::locked && m != BlockID::cookie && at.y > target.y) {
        s.cell->SetPosition(at + Vec3{0, -fallingSpeed * dt, 0});
        moved = true;
      } else if (at.y < target.y) {
        s.cell->SetPosition({target.x, target.y, target.z - 5});
        StartRoutine(CandyFalled(s.cell), "CandyFalled");
      }
    }
  if (!moved) canContinue = true;
  return !moved;
}

// Squashes the height to 65 percent and back. At a start scale of 1 the speed is 6.5 a second, so
// each way takes about 0.05 seconds; the last step overshoots and is set back to the start scale.
qy::Routine GameController::CandyFalled(qy::Ref<qy::Object> candy) {
  // A candy cleared while it bounces ends its bounce; nothing else can fail here.
  if (!candy) co_return;
  bool up = false;
  const float startScale = candy->localScale().y;
  const float targetScale = 0.65f * startScale;
  while (candy) {
    Vec3 s = candy->localScale();
    float dy = targetScale * 10 * float(qy::Time::deltaTime());
    s.y += up ? dy : -dy;
    s.z = 0;
    candy->SetLocalScale(s);
    if (s.y < targetScale) {
      up = true;
    } else if (s.y > startScale) {
      candy->SetLocalScale(Vec3::one() * startScale);
      co_return;
    }
    co_await qy::Wait::EndOfFrame();
  }
}

// Calls f once a frame until it returns true. f is a copy, so a new value in the static func does
// not disturb a loop already running.
qy::Routine GameController::StartLoopFunc(std::function<bool()> f, int32_t startCount) {
  bool loopActive = true;
  int32_t count = startCount;
  while (true) {
    if (f()) loopActive = false;
    co_await qy::Wait::EndOfFrame();
    if (count >= 2147483644 && count <= 2147483646) {
      ++count;
      loopActive = false;
      throw std::runtime_error("[Quimbly Editor] Loop overload");
    }
    ++count;
    if (!loopActive) co_return;
  }
}

}  // namespace game
