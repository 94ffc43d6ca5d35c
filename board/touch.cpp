// Touch input and swapping: a press picks a candy, a swipe swaps it with a neighbour, a tap
// makes it pulse; a swap that makes no line goes back.
#include <cfenv>
#include <cmath>

#include "audio/sound_controller.hpp"
#include "board/game_controller.hpp"
#include "board/touch.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"

namespace game {

using BlockID = Save::BlockID;
using CandyType = Save::CandyType;
using qy::Vec3;

namespace {

// Scene y grows upward while row numbers grow downward, so up is +y here and row i - 1 in
// Neighbour; the two must stay in step.
Vec3 UnitOf(board::Direction d) {
  switch (d) {
    case board::Direction::up: return {0, 1, 0};
    case board::Direction::left: return {-1, 0, 0};
    case board::Direction::down: return {0, -1, 0};
    case board::Direction::right: return {1, 0, 0};
  }
  return {};
}

// One decimal place, halves to even.
float RoundTenth(float v) { return float(std::nearbyint(double(v) * 10.0) / 10.0); }

}  // namespace

// The lines y = x and y = -x cut the plane into four sectors: (0.1, 0.3) is up, (-0.3, 0.1) is
// left, and (0.2, 0.2) lies on a line and gives none.
std::optional<board::Direction> board::SwipeDirection(qy::Vec2 d) {
  const float x = d.x, y = d.y;
  if (x < y && y > -x) return Direction::up;
  if (x < y && y < -x) return Direction::left;
  if (x > y && y < -x) return Direction::down;
  if (x > y && y > -x) return Direction::right;
  return std::nullopt;  // exact diagonals
}

bool board::StaysOnBoard(int i, int j, Direction d, int H, int W) {
  return (d == Direction::up && i > 0) || (d == Direction::left && j > 0) || (d == Direction::down && i < H - 1) ||
         (d == Direction::right && j < W - 1);
}

// Does no bounds check: up from row 0 gives row -1, so the caller has to test the result before
// indexing a grid with it.
std::pair<int, int> board::Neighbour(int i, int j, Direction d) {
  switch (d) {
    case Direction::up: return {i - 1, j};
    case Direction::left: return {i, j - 1};
    case Direction::down: return {i + 1, j};
    case Direction::right: return {i, j + 1};
  }
  return {i, j};
}

bool board::CanMoveFrom(BlockID m) {
  return !(m == BlockID::cookie || m == BlockID::locked || m == BlockID::empty || m == BlockID::block || m == BlockID::ice);
}

// Looser than CanMoveFrom: of the modifications only empty and ice refuse the partner, so the two
// tests are not interchangeable.
bool board::CanSwapInto(const FieldCell& cell, BlockID m) {
  return cell.cell && cell.blockID != BlockID::empty && m != BlockID::empty && m != BlockID::ice;
}

std::optional<GameController::Direction> GameController::SwipeDirection(qy::Vec2 d) { return board::SwipeDirection(d); }

// A press stores its world position and the candy under it; the release measures the distance from
// there and either swaps that candy or pulses the one under the release point.
void GameController::OnFrame() {
  try {
    auto world = [&](qy::Vec2 px) { return mainCamera->ScreenToWorldPoint({px.x, px.y, 0}); };
    if (qy::Input::PointerDown()) {
      touchBeginPosition = world(qy::Input::PointerPosition());
      rayTouch.origin = touchBeginPosition;
      if (canTouch) {
        // A press that picks nothing forgets the earlier pick, so a later swipe that starts
        // off the board can never move a candy the player no longer touches.
        firstTouchObj = FieldCell{};
        if (qy::Physics::Raycast(rayTouch, touchHit) && touchHit.object->tag() == "FieldObject") {
          for (int i = 0; i < sweets.rows(); ++i)
            for (int j = 0; j < sweets.cols(); ++j) {
              // Matched by object identity. The index is copied with the object so that
              // ChangeCandiesPositions can later tell whether the candy has moved since the press.
              const FieldCell& s = sweets(i, j);
              if (s.cell && s.cell == touchHit.object) {
                firstTouchObj.blockID = BlockID::candy;
                firstTouchObj.candyID = s.candyID;
                firstTouchObj.cell = touchHit.object;
                firstTouchObj.index = s.index;
              }
            }
        }
      }
    } else if (qy::Input::PointerUp()) {
      touchEndPosition = world(qy::Input::PointerPosition());
      rayTouch.origin = touchEndPosition;
      endTouch = touchEndPosition - touchBeginPosition;
      // Length in world units separates a swipe from a tap: (0.1, 0.1) is about 0.141 long and
      // counts as a tap, (0.2, 0) as a swipe.
      if (qy::Vec2{endTouch.x, endTouch.y}.Length() > 0.15f) {
        // canTouch is read again because it may have changed between press and release.
        if (!canTouch || !firstTouchObj.cell || !firstTouchObj.index) return;
        const int i = firstTouchObj.index->i, j = firstTouchObj.index->j;
        const int H = sweets.rows(), W = sweets.cols();
        auto dir = SwipeDirection({endTouch.x, endTouch.y});
        if (!dir) return;
        if (board::StaysOnBoard(i, j, *dir, H, W)) ChangeCandiesPositions(true, firstTouchObj, *dir);
      } else if (qy::Physics::Raycast(rayTouch, touchHit)) {
        for (int i = 0; i < sweets.rows(); ++i)
          for (int j = 0; j < sweets.cols(); ++j) {
            const FieldCell& s = sweets(i, j);
            if (s.cell && s.cell->position() == touchHit.object->position()) {
              Pulse(s);
              return;
            }
          }
      }
    }
  } catch (const std::exception& e) {
    // A failure ends touch handling for this frame only; the exception does not leave OnFrame.
    qy::Log::Error(std::string("[Quimbly Editor] Touch input failed: ") + e.what());
  }
}

// Shrinks the candy to 0.7 of its width and back, closing 30% of the remaining gap per step. From
// 1.0 it reaches about 0.735 on the sixth step, which rounds to 0.7 and turns it round; five steps
// later about 0.956 rounds to 1.0 and ends it.
void GameController::Pulse(const FieldCell& tapped) {
  FieldCell cell = tapped;
  const float unScaledObj = cell.cell->localScale().x;
  const float scaledObj = 0.7f * unScaledObj;
  // Holds the phase, false while shrinking and true while growing. It is shared because the lambda
  // can't change its own captures, and any copies of it must see the same phase.
  auto flag = std::make_shared<bool>(false);
  StartRoutine(StartLoopFunc([cell, scaledObj, unScaledObj, flag] {
                 if (!cell.cell) return true;
                 Vec3 s = cell.cell->localScale();
                 float target = *flag ? unScaledObj : scaledObj;
                 s.x = qy::lerp(s.x, target, 0.3f);
                 s.y = qy::lerp(s.y, target, 0.3f);
                 cell.cell->SetLocalScale(s);
                 if (RoundTenth(s.x) == RoundTenth(scaledObj)) {
                   *flag = true;
                   return false;
                 }
                 if (RoundTenth(s.x) == RoundTenth(unScaledObj) && *flag) {
                   // Rounding ends the loop a little short of full size, so the exact scale is set
                   // here; otherwise repeated taps would shrink the candy bit by bit.
                   cell.cell->SetLocalScale({unScaledObj, unScaledObj, s.z});
                   return true;
                 }
                 return false;
               }),
               "Pulse");
}

// Swaps the two grid entries at once, then slides their objects into place over the following
// frames. With withCheck false the swap is made even after the level has ended, and no line search
// follows.
void GameController::ChangeCandiesPositions(bool withCheck, const FieldCell& obj, Direction direction) {
  // A level that has ended takes no more moves, though touch is back under the lose pop-up.
  if (withCheck && LevelEnded()) return;
  // Raised before the checks, so every early return below must also signal an end of move.
  candiesOperationsStarts.Raise();
  auto refuse = [&] { candiesOperationsEnded.Raise(false, true); };
  if (!obj.cell || !obj.index) {
    OnCandyProcessesEnded(false, true);
    return;
  }
  if (!board::CanMoveFrom(mods(obj.index->i, obj.index->j).blockID)) {
    OnCandyProcessesEnded(false, true);
    return;
  }
  // The candy must still be where it was picked: same place, same object.
  int ci = -1, cj = -1;
  // The break leaves only the inner loop; the ci < 0 condition stops the outer one.
  for (int i = 0; i < sweets.rows() && ci < 0; ++i)
    for (int j = 0; j < sweets.cols(); ++j)
      if (sweets(i, j).cell && sweets(i, j).index == obj.index && sweets(i, j).cell == obj.cell) {
        ci = i;
        cj = j;
        break;
      }
  if (ci < 0) return refuse();
  const auto [ni, nj] = board::Neighbour(ci, cj, direction);
  if (!sweets.Contains(ni, nj)) return refuse();
  // A copy, because the grid entry is overwritten below while the animation still needs this
  // candy's object.
  FieldCell neighbour = sweets(ni, nj);
  if (!board::CanSwapInto(neighbour, mods(ni, nj).blockID)) return refuse();

  FieldCell sweet1 = sweets(ci, cj);
  sweets(ci, cj) = neighbour;
  sweets(ni, nj) = sweet1;
  FieldCell sweet2 = neighbour;
  const Vec3 dir1 = UnitOf(direction), dir2 = -dir1;
  const Direction d = board::Opposite(direction);
  SoundController::PlaySound(SoundController::SoundType::swipe);
  // The entries carried their old indexes along in the swap, so they are renumbered before
  // anything looks a candy up by place.
  for (int i = 0; i < sweets.rows(); ++i)
    for (int j = 0; j < sweets.cols(); ++j)
      if (sweets(i, j).blockID != BlockID::empty) sweets(i, j).index = FieldCell::Index(i, j);
  sweet1 = sweets(ni, nj);  // with its new index, as detection hands it on
  // Each candy's target is the other's starting position, so both must be read before the first
  // animation step.
  const Vec3 target1 = sweet2.cell->position(), target2 = sweet1.cell->position();
  const bool upOrRight = direction == Direction::up || direction == Direction::right;
  StartBoardRoutine(StartLoopFunc([this, sweet1, sweet2, dir1, dir2, target1, target2, upOrRight, withCheck, d] {
                 const float step = float(qy::Time::deltaTime()) * float(animationSpeed);
                 sweet1.cell->SetPosition(sweet1.cell->position() + dir1 * step);
                 sweet2.cell->SetPosition(sweet2.cell->position() + dir2 * step);
                 Vec3 p1 = sweet1.cell->position(), p2 = sweet2.cell->position();
                 // The swap runs until both candies have passed their targets. For a rise from y =
                 // 0 to 1 in steps of 0.4, the first candy is at 1.2 and the second at -0.2 after
                 // three steps, and the loop ends. The axis not moved along stays equal and so
                 // never decides.
                 bool notDone = upOrRight ? ((p1.x <= target1.x && p1.y <= target1.y) || (p2.x >= target2.x && p2.y >= target2.y))
                                          : ((p1.x >= target1.x && p1.y >= target1.y) || (p2.x <= target2.x && p2.y <= target2.y));
                 if (notDone) return false;
                 // The last step usually overshoots, so both candies are put exactly on their
                 // targets; OnFrame compares positions for equality on a tap.
                 sweet1.cell->SetPosition(target1);
                 sweet2.cell->SetPosition(target2);
                 // Forgets the pick, so another swipe needs a new press.
                 firstTouchObj = FieldCell{};
                 // d is the reverse of the swipe, handed over with the moved candy at its new
                 // index.
                 if (withCheck) StartBoardRoutine(FindDuplicates(false, &sweet1, d, true), "FindDuplicates");
                 return true;
               }),
               "Swap");
}

void GameController::OnFixedStep() {
  // Tests each pointer before use, so nothing is written until the settings and the counter exist
  // and the option is on.
  if (Save::gameData && Save::gameData->settings && Save::gameData->settings->fps && fpsCounter)
    fpsCounter->text = "fps: " + std::to_string(int(1.0 / qy::Time::fixedDeltaTime()));
}

}  // namespace game
