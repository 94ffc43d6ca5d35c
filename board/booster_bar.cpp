/*
 * Runs the booster drag as a small state machine in OnFrame, with currentMovingBooster as its
 * state: a press sets it, later frames move the icon and repaint the hit cells, and a release
 * tries Drop and then clears it in EndDrag. Highlight and Drop both ask BoosterHits for the cells,
 * so what is shown and what is cleared follow the same rule. OnBegin must run after the board's
 * grids exist, because the mark grids take their size from them. Drop hands the actual clearing to
 * the GameController.
 */
#include "board/booster_bar.hpp"

#include <cmath>

#include "audio/sound_controller.hpp"
#include "board/game_controller.hpp"
#include "data/progress.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/run_state.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

using qy::Vec2;
using qy::Vec3;
using BlockID = Save::BlockID;
using CandyType = Save::CandyType;

Boosters* Boosters::Instance = nullptr;
const qy::RunState::Entry kBoostersRunState{"Boosters", [] { Boosters::Instance = nullptr; }};

namespace {

// Gives an empty reference for a null object, so callers need a single test before using the
// result.
qy::Ref<qy::RectTransform> RectOf(const qy::Ref<qy::Object>& o) {
  return o ? o->GetComponent<qy::RectTransform>() : qy::Ref<qy::RectTransform>{};
}

}  // namespace

// [SECTION] Steps

void Boosters::OnCreate() {
  Instance = this;
  // The stock shows from the first frame drawn.
  UpdBoosters();
}

void Boosters::OnBegin() {
  // The resting places are recorded before any drag; EndDrag glides the icons back to them.
  for (auto& b : boosters)
    if (auto rt = RectOf(b.booster)) b.defaultPosition = rt->anchoredPosition;
  distanceBtwCandies = GameController::CandiesDistance;
  const int H = GameController::sweets.rows(), W = GameController::sweets.cols();
  selectedField = Grid<char>(H, W);
  tinted_ = Grid<char>(H, W);
  // One handle per icon, under the same index as in boosters.
  glides_.assign(boosters.size(), {});
  if (GameController::levelData && GameController::levelData->levelInfo)
    checker_ = Save::CheckerColors(*GameController::levelData->levelInfo);
  UpdBoosters();
}

void Boosters::OnDestroyed() {
  // A newer bar may already have taken over Instance, and that pointer must survive this one's
  // end.
  if (Instance == this) Instance = nullptr;
}

// A press frame goes on into the drag step, so the icon jumps under the pointer at once. A release
// frame returns before it. An exception is logged and leaves the drag as it stood.
void Boosters::OnFrame() {
  try {
    GameController* gc = gameController.TryGet();
    if (!gc || !gc->mainCamera) return;
    const Vec2 px = qy::Input::PointerPosition();
    touchRay = qy::Ray{gc->mainCamera->ScreenToWorldPoint({px.x, px.y, 0}), Vec3::forward() * 100};

    // Press: an icon with stock is picked up; an empty one stays where it is.
    if (qy::Input::PointerDown()) {
      // Counts down, so with three icons the order is 2, 1, 0 and a later icon wins where two
      // overlap. The loop stops at the first icon hit, even one without stock.
      for (size_t k = boosters.size(); k-- > 0;) {
        auto rt = RectOf(boosters[k].booster);
        if (!rt || !boosters[k].booster->activeInHierarchy() || !rt->ScreenRect().Contains(px)) continue;
        hitInfo = qy::RaycastHit{boosters[k].booster, {}, touchRay.origin, 0};
        const std::string& name = boosters[k].booster->name();
        // The object's name, not its index, decides which booster is picked up.
        for (BoosterID id : {BoosterID::bomb, BoosterID::colorFinder, BoosterID::multiCandy})
          if (name == NameOf(id) && Stock(id) > 0) BoosterSelected(id);
        break;
      }
    }

    // Release: on a cell background the drop rules run; anywhere else nothing happens.
    if (qy::Input::PointerUp()) {
      if (!currentMovingBooster) return;
      hits = qy::Physics::RaycastAll(touchRay);
      for (auto& hit : hits)
        if (hit.object)
          if (auto cell = CellOf(*hit.object)) Drop(cell->i, cell->j);
      // Runs whether or not the drop was accepted, so a refused booster also glides home.
      EndDrag();
      return;
    }

    // Drag: the icon follows the pointer; the highlight changes only on entering another cell.
    if (currentMovingBooster) {
      Follow(boosters[*currentMovingBooster], px);
      hits = qy::Physics::RaycastAll(touchRay);
      for (auto& hit : hits) {
        if (!hit.object || hit.object == memoryObj) continue;
        if (auto cell = CellOf(*hit.object)) {
          memoryObj = hit.object;
          Highlight(cell->i, cell->j);
        }
      }
    }
  } catch (const std::exception& e) {
    qy::Log::Error(std::string("[Quimbly Editor] Booster bar: ") + e.what());
  }
}

// [SECTION] Drag

void Boosters::BoosterSelected(BoosterID id) {
  for (size_t k = 0; k < boosters.size(); ++k)
    if (boosters[k].id == id) currentMovingBooster = k;
  // A glide still on its way back would pull the icon from under the pointer.
  if (currentMovingBooster && *currentMovingBooster < glides_.size()) glides_[*currentMovingBooster].Stop();
}

// Icon k shows stock entry k, so the first three icons must stand in BoosterID order.
void Boosters::UpdBoosters() {
  for (size_t k = 0; k < boosters.size() && k < 3; ++k) {
    const int stock = Stock(BoosterID(int(k)));
    if (boosters[k].count) boosters[k].count->text = std::to_string(stock);
    if (auto lock = boosters[k].lockImage) {
      lock->SetActive(false);
      if (stock < 1) lock->SetActive(true);
    }
  }
}

qy::Routine Boosters::SmoothMove(qy::Ref<qy::Object> mover, Vec2 target) {
  // Taken once and kept for the whole glide. At 1/60 s it is about 0.133, so 100 units shrink to
  // 86.7, then 75.1, and fall below 1 on the 33rd step.
  const float p = float(qy::Time::deltaTime()) * 0.8f * 10.0f;
  auto rt = RectOf(mover);
  if (!rt) co_return;
  while (true) {
    Vec2 a = rt->anchoredPosition;
    a = {qy::lerp(a.x, target.x, p), qy::lerp(a.y, target.y, p)};
    // Each step covers only a share of what remains, so the last unit is closed by a jump; both
    // axes must be near.
    if (std::abs(a.x - target.x) < 1 && std::abs(a.y - target.y) < 1) {
      rt->anchoredPosition = target;
      co_return;
    }
    rt->anchoredPosition = a;
    co_await qy::Wait::EndOfFrame();
  }
}

Boosters::BoosterID Boosters::dragged() const {
  return currentMovingBooster && *currentMovingBooster < boosters.size() ? boosters[*currentMovingBooster].id : BoosterID::none;
}

int Boosters::Stock(BoosterID id) {
  const int k = int(id);
  // An id outside the stock list counts as empty, which also covers missing progress.
  if (!Save::saveData || k < 0 || k >= int(Save::saveData->boostersCount.size())) return 0;
  return Save::saveData->boostersCount[size_t(k)];
}

const char* Boosters::NameOf(BoosterID id) {
  switch (id) {
    case BoosterID::bomb: return "#BombBooster";
    case BoosterID::colorFinder: return "#ColorFinder";
    case BoosterID::multiCandy: return "#MultiCandy";
    case BoosterID::none: break;
  }
  return "";
}

// A background carries the tag, has "block" in its name and mirrors a cell on the board. Other ray
// hits give none and are ignored by the drag and the drop.
std::optional<board::Mapping::Item> Boosters::CellOf(const qy::Object& o) const {
  if (o.tag() != "FieldObject" || o.name().find("block") == std::string::npos) return std::nullopt;
  auto fo = o.GetComponent<board::FieldObject>();
  if (!fo || !GameController::sweets.Contains(fo->row, fo->column)) return std::nullopt;
  return board::Mapping::Item{fo->row, fo->column};
}

void Boosters::Drop(int r, int c) {
  GameController* gc = gameController.TryGet();
  // Only a board at rest takes a booster: two clearings must never share one board.
  if (!gc || !gc->canTouch || gc->LevelEnded() || !GameController::gameInfo) return;
  const BoosterID id = dragged();
  if (id == BoosterID::none || Stock(id) <= 0) return;
  auto cells = board::BoosterHits(id, GameController::sweets, GameController::mods, r, c);
  // A booster that would hit nothing is kept.
  if (cells.empty()) return;
  // The index is valid here because Stock returned more than zero for this id. Being a reference,
  // the subtractions below change the saved stock itself.
  auto& stock = Save::saveData->boostersCount[size_t(int(id))];
  GameController::gameInfo->isBoostersUsed = true;
  // This booster recolours one candy in place and costs no move; the others fall through, cost one
  // move and clear their cells.
  if (id == BoosterID::multiCandy) {
    auto& s = GameController::sweets(r, c);
    if (!s.cell) return;
    const auto& item = gc->itemData.other[4];
    auto sr = s.cell->GetComponent<qy::SpriteRenderer>();
    sr->sprite = item.itemSprite;
    if (auto& p = board::FieldCell::particle(r, c)) p->Play();
    SoundController::PlaySound(SoundController::SoundType::clickOpen);
    s.candyID = CandyType::multi;
    // The mirror must change along with candyID, or ray-cast hits would still report the old
    // colour.
    if (auto fo = s.cell->GetComponent<board::FieldObject>()) fo->candyType = CandyType::multi;
    // A size of 0.5 in the table gives a scale of 0.45; without an entry the candy keeps its
    // current scale.
    const float scale = GameController::modSize.size() > 4 ? GameController::modSize[4] * 0.9f : s.cell->localScale().x;
    s.cell->SetLocalScale(Vec3::one() * scale);
    if (auto col = s.cell->GetComponent<qy::BoxCollider>(); col && item.itemSprite) col->size = Vec3(item.itemSprite->size());
    gc->StartMultiCandyScan();
    stock -= 1;
    UpdBoosters();
    return;
  }
  // Stock, moves and labels are settled before the clearing starts.
  stock -= 1;
  UpdBoosters();
  GameController::gameInfo->currentMoves -= 1;
  if (auto* u = gc->ui()) u->UpdateUI();
  board::Mapping m;
  m.block = std::move(cells);
  gc->StartDeleteAll(std::move(m));
}

// The glide is started while currentMovingBooster still holds the index; resetting it first would
// lose the icon.
void Boosters::EndDrag() {
  if (currentMovingBooster && *currentMovingBooster < boosters.size()) {
    auto& b = boosters[*currentMovingBooster];
    if (*currentMovingBooster < glides_.size())
      glides_[*currentMovingBooster] = StartRoutine(SmoothMove(b.booster, b.defaultPosition), "SmoothMove");
  }
  ClearMarks();
  currentMovingBooster.reset();
}

void Boosters::Highlight(int b, int h) {
  const BoosterID id = dragged();
  auto& sweets = GameController::sweets;
  const int H = sweets.rows(), W = sweets.cols();
  // The scratch grid is reused between calls and rebuilt only when the board's size differs.
  if (want_.rows() != H || want_.cols() != W) want_ = Grid<char>(H, W);
  for (auto& w : want_) w = 0;
  for (auto& cell : board::BoosterHits(id, sweets, GameController::mods, b, h)) want_(cell.i, cell.j) = 1;
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j) {
      // Every cell first returns to its plain colour, which removes the previous hover's tint; hit
      // cells are then tinted again.
      Repaint(i, j);
      if (want_(i, j)) {
        if (auto& bg = GameController::blocks(i, j))
          if (auto sr = bg->GetComponent<qy::SpriteRenderer>()) sr->color = kHitTint;
        tinted_(i, j) = 1;
        // The multi candy changes one candy: its cell is tinted, without a cross.
        if (id != BoosterID::multiCandy && !selectedField(i, j)) SetMark(i, j, true);
      } else if (selectedField(i, j)) {
        SetMark(i, j, false);
      }
    }
}

void Boosters::ClearMarks() {
  const int H = GameController::sweets.rows(), W = GameController::sweets.cols();
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j) {
      Repaint(i, j);
      SetMark(i, j, false);
    }
}

// The tint flag is dropped even when the cell has no background to paint.
void Boosters::Repaint(int i, int j) {
  if (tinted_.Contains(i, j)) tinted_(i, j) = 0;
  if (!GameController::blocks.Contains(i, j)) return;
  auto& bg = GameController::blocks(i, j);
  if (!bg) return;
  // Neighbouring cells alternate, and the width shifts the pattern: on a 9-wide board [0, 0] takes
  // colour 1 and [0, 1] colour 0, while on an 8-wide one [0, 0] takes colour 0.
  if (auto sr = bg->GetComponent<qy::SpriteRenderer>()) sr->color = checker_[size_t((i + j + GameController::sweets.cols()) % 2)];
}

// Flag and cross change together, so selectedField can be read in place of the objects.
void Boosters::SetMark(int i, int j, bool on) {
  if (selectedField.Contains(i, j)) selectedField(i, j) = on;
  if (!GameController::redCrosses.Contains(i, j)) return;
  if (auto& inst = GameController::redCrosses(i, j).instance) inst->SetActive(on);
}

void Boosters::Follow(BoosterObject& b, Vec2 pointer) {
  auto rt = RectOf(b.booster);
  if (!rt) return;
  const qy::Rect r = rt->ScreenRect();
  // Window pixels per unit of the icon's own position, from its parent's placement.
  qy::UiPlacement parent = rt->ParentRect() ? rt->ParentRect()->Placement() : rt->Placement();
  const float kx = parent.pixelsPerUnit * parent.scale.x, ky = parent.pixelsPerUnit * parent.scale.y;
  // A parent scaled to zero would make the division below blow up, so the icon stays put.
  if (kx == 0 || ky == 0) return;
  const Vec2 d = pointer - r.center();
  // Window y grows down and the icon's y grows up, hence the minus: at 2 pixels per unit, a
  // pointer 30 right of and 10 below the centre moves the icon by (15, -5).
  rt->anchoredPosition = rt->anchoredPosition + Vec2{d.x / kx, -d.y / ky};
}

}  // namespace game
