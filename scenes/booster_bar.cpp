/*
 * Builds the row of booster icons. One rect filling the lower header carries the Boosters
 * component, and a loop over a small table makes each icon with its lock, count badge and count
 * label nested inside. Each pass then stores those objects in the component's list, in table
 * order.
 */
#include "scenes/booster_bar.hpp"

#include "board/booster_bar.hpp"
#include "board/game_controller.hpp"
#include "platform/render/assets.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace game {

namespace ui = qy::ui;
using qy::Assets;
using qy::Color;

void BuildBoosterBar(ui::Parent downHeader, qy::Ref<GameController> gameController) {
  auto bar = ui::MakeRect(downHeader, "BoosterBar", ui::Place::Fill());
  auto boosters = bar->object().AddComponent<Boosters>();
  boosters->gameController = gameController;
  struct Slot {
    Boosters::BoosterID id;
    const char* sprite;
    ui::Anchors anchors;
    float x;
  };
  // Two icons left of the goals, one right of them.
  const Slot slots[] = {
      {Boosters::BoosterID::bomb, "booster_bomb", ui::anchors::left, 54},
      {Boosters::BoosterID::colorFinder, "booster_colorfinder", ui::anchors::left, 132},
      {Boosters::BoosterID::multiCandy, "booster_multi", ui::anchors::right, -54},
  };
  for (const Slot& s : slots) {
    // Offsets run from the anchored edge: 54 and 132 put the two left icons 78 apart, a gap of 4
    // between icons 74 wide.
    auto icon = ui::MakeImage(bar, Boosters::NameOf(s.id), {s.anchors, {s.x, 2}, {74, 74}}, Assets::Sprite(s.sprite));
    // The bar reads presses itself; the icon must not swallow them.
    icon->raycastTarget = false;
    // Lock and badge are children of the icon, so moving the icon carries them along.
    auto lock = ui::MakeImage(icon, "#Lock", ui::Place::Fill(), Assets::Sprite("booster_lock"));
    lock->raycastTarget = false;
    auto badge = ui::MakeImage(icon, "#CountBadge", {ui::anchors::bottomRight, {-6, 8}, {30, 30}}, Assets::Sprite("goal_background"));
    badge->raycastTarget = false;
    auto count = ui::MakeText(badge, "#Count", ui::Place::Fill(), "0", 17, Color{0.25f, 0.1f, 0.3f, 1});
    count->bold = true;
    Boosters::BoosterObject b;
    b.booster = icon->objectRef();
    b.lockImage = lock->objectRef();
    b.count = count;
    b.id = s.id;
    boosters->boosters.push_back(b);
  }
}

}  // namespace game
