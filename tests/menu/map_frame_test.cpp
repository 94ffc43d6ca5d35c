// The menu and the level map, frame by frame as the window builds them: pinned so that a faster
// walk of the UI draws (and hits) exactly what it drew before.
#include <cmath>
#include <map>

#include "platform/render/render_system.hpp"
#include "tests/menu/menu_fixture.hpp"
#include "tests/ui/frame_pin.hpp"

namespace menu_test {
namespace {

using uitest::ExpectBuilt;
using uitest::Pinned;

class MapFrame : public MenuTest {};

TEST_F(MapFrame, MenuSettingsAndTheMapScrolledAndPressedDrawAsPinned) {
  WriteGameData(60);
  std::vector<Entry> save;
  for (int n = 1; n <= 12; ++n) save.push_back({n, Status::completed, n % 4});
  save.push_back({13, Status::enabled});
  for (int n = 14; n <= 16; ++n) save.push_back({n, Status::locked});
  WriteSave(save, 0);
  Open();
  qy::InitRendering(*engine, false);
  const Pinned pins[] = {
      {"menu", 0x9af6f9414f2516c0, 0x5bfe13b147783a99},
      {"settings", 0x624aa9f756ca802c, 0x2c3c604d8fa8fcbe},
      {"map", 0x9263bbae9f174d72, 0xdca55b245ec43b0e},
      {"map-later", 0xd0502fd38d330cbb, 0xc561e2fdd717a80c},
      {"map-wheeled", 0x6e709c2e5d6cf60b, 0x94015af34f35dbe5},
      {"map-dragged", 0xa98f18e20fc377ef, 0xca92061202b1cbf4},
      {"map-pressed", 0xdea570b9f629eaa1, 0x8419922273b39790},
      {"map-pressed-off", 0xd5ea0ac867a60f04, 0x56eafed40de6acbd},
  };
  ExpectBuilt(*engine, pins[0]);
  ASSERT_TRUE(ClickAndWait("#settings_btn"));
  ExpectBuilt(*engine, pins[1]);
  ASSERT_TRUE(ClickAndWait("#close_btn"));
  ShowMap();
  ExpectBuilt(*engine, pins[2]);
  Step(45);  // clouds drift, stars pulse
  ExpectBuilt(*engine, pins[3]);
  qy::InputEvent wheel{qy::InputEvent::scroll, {270, 500}};
  wheel.wheel = -3;
  engine->QueueInput(wheel);
  Step();
  ExpectBuilt(*engine, pins[4]);
  // A drag that stops part way: buttons cut by the viewport's edges.
  Send(qy::InputEvent::press, {100, 600});
  Send(qy::InputEvent::move, {100, 637});
  Send(qy::InputEvent::release, {100, 637});
  ExpectBuilt(*engine, pins[5]);
  auto at = qy::UiControlCenter(*engine, "#level:13");
  ASSERT_TRUE(at);
  Send(qy::InputEvent::move, *at);
  Send(qy::InputEvent::press, *at);
  ExpectBuilt(*engine, pins[6]);
  Send(qy::InputEvent::move, {at->x + 3, at->y + 2});
  Send(qy::InputEvent::move, {5, 5});
  ExpectBuilt(*engine, pins[7]);
  Send(qy::InputEvent::release, {5, 5});
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// The walk works placements out itself: every rectangle it reports must be the one its
// RectTransform gives, on the menu and on the map scrolled part way.
TEST_F(MapFrame, EveryRectangleIsTheOneItsRectTransformGives) {
  WriteGameData(60);
  Open();
  auto round2 = [](float f) { return std::round(f * 100.0f) / 100.0f; };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    // Names repeat (every button has its "Label"): each listed rectangle must be that of some
    // object of its name.
    std::multimap<std::string, std::vector<float>> given;
    for (auto& o : engine->objects())
      if (o->activeInHierarchy())
        if (auto rt = o->GetComponent<qy::RectTransform>()) {
          qy::Rect r = rt->ScreenRect();
          given.insert({o->name(), {round2(r.x), round2(r.y), round2(r.w), round2(r.h)}});
        }
    qy::json::Value state = qy::UiState(*engine);
    ASSERT_GT(state.size(), 20u);
    for (const auto& v : state) {
      std::vector<float> want;
      for (const auto& f : v["rect"]) want.push_back(f.get<float>());
      auto [from, to] = given.equal_range(v["name"].get<std::string>());
      bool found = false;
      for (auto it = from; it != to && !found; ++it) found = it->second == want;
      EXPECT_TRUE(found) << v.dump();
    }
  };
  check("menu");
  ShowMap();
  Send(qy::InputEvent::press, {100, 600});
  Send(qy::InputEvent::move, {100, 671});
  Send(qy::InputEvent::release, {100, 671});
  check("map");
}

}  // namespace
}  // namespace menu_test
