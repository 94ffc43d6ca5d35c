/*
 * Reports the booster bar's stock and drag state as JSON and plays a whole booster drag from one
 * command. The drag is made of pointer events, so the bar's own press, drag and release handling
 * decides what happens. The state functions return null when their source is absent, whereas the
 * command throws a CommandError through Bar.
 */
#include "board/booster_automation.hpp"

#include "board/booster_bar.hpp"
#include "board/game_controller.hpp"
#include "data/progress.hpp"
#include "platform/automation.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/parse.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

namespace {

using qy::json::Value;

// Lists the non-zero cells as [i, j] pairs, row by row; a grid with none gives an empty array, not
// null.
Value Cells(const Grid<char>& g) {
  Value out = Value::array();
  for (int i = 0; i < g.rows(); ++i)
    for (int j = 0; j < g.cols(); ++j)
      if (g(i, j)) out.push_back(Value::array({i, j}));
  return out;
}

Boosters& Bar() {
  auto* b = Boosters::Instance;
  if (!b || !b->alive() || !qy::Engine::HasCurrent() || qy::Engine::Current().sceneName() != "Game")
    throw qy::CommandError("no booster bar: the Game scene is not loaded");
  return *b;
}

}  // namespace

Value BoostersCountState() {
  if (!Save::saveData) return nullptr;
  Value v = Value::array();
  for (int32_t n : Save::saveData->boostersCount) v.push_back(n);
  return v;
}

Value BoosterDragState() {
  auto* b = Boosters::Instance;
  if (!b || !b->alive()) return nullptr;
  Value v;
  const auto id = b->dragged();
  v["dragged"] = id == Boosters::BoosterID::none ? Value(nullptr) : Value(Boosters::NameOf(id));
  Value hovered = nullptr;
  // The bar keeps memoryObj after a drag ends, so `hovered` can name a cell while `dragged` is
  // null.
  if (b->memoryObj)
    if (auto fo = b->memoryObj->GetComponent<board::FieldObject>()) hovered = Value::array({fo->row, fo->column});
  v["hovered"] = hovered;
  v["marked"] = Cells(b->selectedField);
  v["tinted"] = Cells(b->tinted());
  return v;
}

// A booster without stock is no error here: the press picks nothing up, and the release then finds
// no drag to finish.
void RegisterBoosterAutomation() {
  qy::Automation::AddCommand("drag-booster", [](auto& r, const std::vector<std::string>& w) {
    if (w.size() != 3 && w.size() != 4) throw qy::CommandError("usage: drag-booster NAME I J | drag-booster NAME off");
    Boosters& bar = Bar();
    const Boosters::BoosterObject* icon = nullptr;
    for (auto& b : bar.boosters)
      if (b.booster && b.booster->name() == w[1]) icon = &b;
    if (!icon) throw qy::CommandError("no booster icon named " + qy::parse::Quote(w[1]) + " (#BombBooster, #ColorFinder, #MultiCandy)");
    auto rt = icon->booster->GetComponent<qy::RectTransform>();
    // The bar picks up an icon whose screen rectangle contains the pointer, so the press aims at
    // its centre.
    const qy::Vec2 from = rt->ScreenRect().center();
    auto& e = qy::Engine::Current();
    qy::Vec2 to;
    if (w.size() == 3) {
      if (w[2] != "off") throw qy::CommandError("usage: drag-booster NAME I J | drag-booster NAME off");
      // The middle of the top edge: above the board whatever its size.
      to = {float(e.screenWidth()) / 2, 2};
    } else {
      auto* gc = GameController::Instance;
      const int i = qy::parse::Whole<int>(w[2], "drag-booster I"), j = qy::parse::Whole<int>(w[3], "drag-booster J");
      // Refused before any event is queued, so a bad cell leaves no half-finished drag behind.
      if (!gc || !GameController::sweets.Contains(i, j))
        throw qy::CommandError("cell [" + std::to_string(i) + ", " + std::to_string(j) + "] is not on the board");
      qy::Vec3 world =
          gc->playFieldParent->TransformPoint({gc->firstPosX + float(j) * gc->blockSize, gc->firstPosY - float(i) * gc->blockSize, 0});
      qy::Vec3 px = gc->mainCamera->WorldToScreenPoint(world);
      to = {px.x, px.y};
    }
    r.QueuePointer(qy::InputEvent::move, from);
    r.QueuePointer(qy::InputEvent::press, from);
    r.QueuePointer(qy::InputEvent::move, to);
    // The bar handles a release before its drag step and returns, so the frames run here let the
    // icon follow and the highlight appear before the drop.
    r.StepFrames(2);
    r.QueuePointer(qy::InputEvent::release, to);
    r.StepFrames(1);
    return Value(nullptr);
  });
}

}  // namespace game
