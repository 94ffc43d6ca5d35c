/*
 * Lets scripts read the level map as JSON and scroll it. MapState collects what the scene shows at
 * that moment and changes nothing, while the map-scroll command moves the view and reports where
 * it ended. RegisterMenuAutomation makes both known to the automation layer, so it has to run
 * before a script can use them.
 */
#include "menu/menu_automation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "menu/level_controller.hpp"
#include "menu/level_manager.hpp"
#include "menu/menu.hpp"
#include "platform/automation.hpp"
#include "platform/engine.hpp"
#include "platform/parse.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_view.hpp"

namespace game {

namespace {

using qy::json::Value;

constexpr const char* kPanels[] = {"LevelInfo", "EnergyPanel", "ShopPanel", "CoinPanel", "AlertBox", "SettingsPanel"};

// 0.4567 becomes 45.67, then 46, then 0.46.
float Round2(float v) { return std::round(v * 100.0f) / 100.0f; }

// Read from the drawn children, not from the progress. Completed is tested first, because
// UpdateLevels shows "#LevelOpen" on a completed button too.
const char* StatusShown(const qy::Object& button) {
  auto complete = button.FindChild("#LevelComplete");
  auto open = button.FindChild("#LevelOpen");
  if (complete && complete->activeSelf()) return "completed";
  if (open && open->activeSelf()) return "enabled";
  return "locked";
}

qy::ScrollView* MapScroll() {
  auto o = qy::Engine::Current().Find("Scroll");
  return o ? o->GetComponent<qy::ScrollView>().TryGet() : nullptr;
}

}  // namespace

// Gives null outside the Menu scene. Inside it, parts that are absent become null, 0 or an empty
// list, so the set of members stays the same.
Value MapState() {
  if (!qy::Engine::HasCurrent() || qy::Engine::Current().sceneName() != "Menu") return nullptr;
  auto& e = qy::Engine::Current();
  Value m = Value::object();
  auto menu = e.FindObjectOfType<Menu>();
  m["canvas"] = nullptr;
  if (menu && menu->levels && menu->levels->activeSelf()) m["canvas"] = "levels";
  else if (menu && menu->menu && menu->menu->activeSelf()) m["canvas"] = "menu";

  auto buttons = e.FindAllWithTag("Level");
  auto indexOf = [](const qy::Ref<qy::Object>& o) {
    auto ix = o->GetComponent<Index>();
    return ix ? ix->index : 0;
  };
  // Stable, so equal indexes keep their order as in LevelManager::UpdateLevels and both lists
  // agree.
  std::stable_sort(buttons.begin(), buttons.end(), [&](auto& a, auto& b) { return indexOf(a) < indexOf(b); });
  Value list = Value::array();
  for (auto& b : buttons) {
    auto lc = b->GetComponent<LevelController>();
    auto click = b->GetComponent<qy::Button>();
    // The number is 0 until UpdateLevels has drawn the button.
    list.push_back({{"name", b->name()},
                    {"number", lc ? lc->levelID : 0},
                    {"status", StatusShown(*b)},
                    {"stars", lc ? lc->starsCount : 0},
                    {"clickable", bool(click && click->clickable())}});
  }
  m["levels"] = list;

  Value panels = Value::array();
  for (const char* name : kPanels)
    if (e.Find(name)) panels.push_back(name);
  m["panels"] = panels;

  if (qy::ScrollView* sv = MapScroll()) {
    qy::RectTransform* content = sv->Content();
    m["scroll"] = {{"position", Round2(sv->normalizedPosition())},
                   {"contentY", content ? Round2(content->anchoredPosition.y) : 0.0f}};
  } else {
    m["scroll"] = nullptr;
  }
  m["canSelectLevel"] = LevelManager::canSelectLevel;
  m["curLevel"] = LevelManager::curLevel;
  LevelManager* map = LevelManager::Live();
  m["clouds"] = map ? int(map->clouds.size()) : 0;
  return m;
}

void RegisterMenuAutomation() {
  qy::Automation::SetStateMember("map", MapState);
  qy::Automation::AddCommand("map-scroll", [](qy::Automation::Context&, const std::vector<std::string>& w) -> Value {
    // The command's own name is w[0], so one argument makes two words.
    if (w.size() != 2) throw qy::CommandError("usage: map-scroll T (0 = the bottom of the map, 1 = its top)");
    double t = qy::parse::DecimalIn(w[1], "map-scroll", 0, 1);
    // MapScroll asks for the current engine, so its existence is checked first.
    qy::ScrollView* sv = qy::Engine::HasCurrent() ? MapScroll() : nullptr;
    if (!sv || !sv->isActiveAndEnabled()) throw qy::CommandError("map-scroll: the level map is not shown");
    sv->SetNormalizedPosition(float(t));
    // Read back after the move, so the script gets the position the view really took.
    return Value{{"position", Round2(sv->normalizedPosition())}};
  });
}

}  // namespace game
