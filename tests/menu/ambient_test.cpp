// The menu scene left alone changes only through ambient motion (clouds, pulsing stars, the
// bobbing ribbon), which the window may show at a lower rate: the changes must be marked as
// such, stay on whole pixels, and follow game time whatever the frame rate.
#include <cmath>

#include "menu/decorations.hpp"
#include "platform/render/draw_diff.hpp"
#include "platform/render/frame.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/builders.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace menu_test {
namespace {

class MenuAmbient : public MenuTest {
 protected:
  // Steps the scene `frames` times; the frames whose change is not ambient motion alone and
  // not a command coming or going (a cloud drifting past the scroll view's edge).
  int OtherChanges(int frames) {
    qy::DrawList now, before;
    qy::FrameBuilder::Build(*engine, before);
    int other = 0;
    for (int k = 0; k < frames; ++k) {
      Step();
      qy::FrameBuilder::Build(*engine, now);
      if (now.size() == before.size() && !qy::OnlyAmbientChanged(now, before)) ++other;
      for (const qy::DrawCmd& c : now.commands())
        if (c.ambient) {
          EXPECT_EQ(c.dst.x, std::round(c.dst.x)) << "ambient motion on whole pixels";
          EXPECT_EQ(c.dst.w, std::round(c.dst.w));
        }
      std::swap(now, before);
    }
    return other;
  }

  // The map's clouds after `seconds` of game time stepped in the given frame times, repeated.
  struct CloudAt {
    float x, y, speed;
    bool left;
  };
  std::vector<CloudAt> CloudsAfter(const std::vector<double>& pattern, double seconds) {
    Fresh();
    WriteGameData(30);
    Open();
    ShowMap();
    double t = 0;
    for (size_t k = 0; t < seconds - 1e-9; ++k) {
      double dt = std::min(pattern[k % pattern.size()], seconds - t);
      engine->Step(dt);
      t += dt;
    }
    std::vector<CloudAt> out;
    for (auto& c : map().clouds) out.push_back({c.rect->anchoredPosition.x, c.rect->anchoredPosition.y, c.speed, c.left});
    return out;
  }
};

TEST_F(MenuAmbient, LeftAloneTheMainMenuAndTheMapChangeOnlyThroughAmbientMotion) {
  WriteGameData(30);
  Open();
  qy::InitRendering(*engine, false);
  EXPECT_TRUE(engine->HasAmbientMotion());
  EXPECT_EQ(OtherChanges(120), 0) << "main menu";
  ShowMap();
  EXPECT_TRUE(engine->HasAmbientMotion());
  EXPECT_EQ(OtherChanges(120), 0) << "map";
}

TEST_F(MenuAmbient, CloudsReachTheSamePlacesAtTheSameGameTimesAtAnyFrameRate) {
  const auto reference = CloudsAfter({1.0 / 60}, 2.0);
  ASSERT_GE(reference.size(), 3u);
  struct Case {
    const char* what;
    std::vector<double> pattern;
  };
  for (const Case& c : {Case{"30 a second", {1.0 / 30}}, Case{"20 a second", {1.0 / 20}},
                        Case{"uneven", {1.0 / 60, 1.0 / 30, 1.0 / 20, 0.004}}}) {
    const auto clouds = CloudsAfter(c.pattern, 2.0);
    ASSERT_EQ(clouds.size(), reference.size()) << c.what;
    for (size_t k = 0; k < clouds.size(); ++k) {
      float x = clouds[k].x, want = reference[k].x;
      // Between turns a cloud is where its speed puts it; a turn drops what a frame overshot
      // the edge, so there the frame time shows by up to one frame's travel.
      float tolerance = clouds[k].left == reference[k].left ? 0.05f : clouds[k].speed / 20 * 2;
      EXPECT_NEAR(x, want, tolerance) << c.what << ", cloud " << k;
      EXPECT_EQ(clouds[k].y, reference[k].y);
    }
  }
  // They did move: two seconds at 30..69 units a second.
  Fresh();
  WriteGameData(30);
  Open();
  ShowMap();
  float before = map().clouds[0].rect->anchoredPosition.x;
  Step(120);
  EXPECT_GT(std::abs(map().clouds[0].rect->anchoredPosition.x - before), 30.0f);
}

// The bobbing ribbon and a pulsing star reach as far at 30 frames a second as at 60.
TEST_F(MenuAmbient, DecorationsKeepTheirReachAtALowerFrameRate) {
  struct Reach {
    float lo = 1e9f, hi = -1e9f;
    void Add(float v) { lo = std::min(lo, v), hi = std::max(hi, v); }
  };
  auto run = [](double dt) {
    qy::Engine e;
    e.SetScreenSize(540, 960);
    qy::InitUI(e);
    Reach bob, size;
    e.RegisterScene("Deco", [](qy::Engine& en) {
      auto canvas = qy::ui::MakeCanvas(en, "Canvas");
      auto ribbon = qy::ui::MakeImage(canvas, "Ribbon", qy::ui::Place::At({0, 0}, {100, 40}));
      ribbon->object().AddComponent<game::ComingSoonAnim>();
      auto star = qy::ui::MakeImage(canvas, "Star", qy::ui::Place::At({0, 200}, {40, 40}));
      auto flicker = star->object().AddComponent<game::StarFlicker>();
      flicker->scaler = 0.7f;
      flicker->speed = 20;
    });
    EXPECT_TRUE(e.LoadSceneNow("Deco"));
    auto ribbon = e.Find("Ribbon")->GetComponent<qy::RectTransform>();
    auto star = e.Find("Star")->GetComponent<qy::RectTransform>();
    for (double t = 0; t < 7; t += dt) {
      e.Step(dt);
      bob.Add(ribbon->anchoredPosition.y);
      size.Add(star->rect().w);
    }
    return std::pair{bob, size};
  };
  auto [bob60, size60] = run(1.0 / 60);
  auto [bob30, size30] = run(1.0 / 30);
  // About its place (0 here), 8 units each way: never up under the map's top bar.
  EXPECT_NEAR(bob60.lo, -8.0f, 0.1f);
  EXPECT_NEAR(bob60.hi, 8.0f, 0.1f);
  EXPECT_NEAR(bob30.hi - bob30.lo, bob60.hi - bob60.lo, 1.5f);
  EXPECT_NEAR(size30.lo, size60.lo, 1.0f);
  EXPECT_NEAR(size30.hi, size60.hi, 1.0f);
}

// A move within a pixel leaves the frame as it was, so nothing is redrawn; a whole pixel shows.
TEST_F(MenuAmbient, AmbientMotionChangesTheFrameOnlyWhenItMovesAWholePixel) {
  struct Case {
    float from, to;
    bool ambient, changed;
  };
  for (const Case& c : {Case{10.0f, 10.3f, true, false}, Case{10.0f, 10.49f, true, false}, Case{10.0f, 10.6f, true, true},
                        Case{10.4f, 10.6f, true, true}, Case{10.0f, 10.3f, false, true}}) {
    qy::Engine e;
    e.SetScreenSize(540, 960);
    qy::InitUI(e);
    e.RegisterScene("One", [&](qy::Engine& en) {
      auto canvas = qy::ui::MakeCanvas(en, "Canvas");
      auto img = qy::ui::MakeImage(canvas, "Cloud", qy::ui::Place::At({c.from, 0}, {100, 50.3f}));
      img->object().SetAmbient(c.ambient);
    });
    ASSERT_TRUE(e.LoadSceneNow("One"));
    qy::DrawList before, now;
    qy::FrameBuilder::Build(e, before);
    e.Find("Cloud")->GetComponent<qy::RectTransform>()->anchoredPosition.x = c.to;
    qy::FrameBuilder::Build(e, now);
    EXPECT_EQ(!qy::SameFrame(now, before), c.changed) << c.from << " to " << c.to << (c.ambient ? " ambient" : "");
    if (c.ambient) {
      EXPECT_EQ(now.commands()[0].dst.h, 51) << "sized up to whole pixels, as drawn";
    }
  }
}

}  // namespace
}  // namespace menu_test
