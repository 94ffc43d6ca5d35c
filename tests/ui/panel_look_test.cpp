// What the player sees of each panel: a headless screenshot of the real scene, checked where the
// panel's title, stars and buttons are drawn. QY_SHOT_DIR keeps the pictures for a look.
#include <cstdlib>
#include <set>

#include "platform/automation.hpp"
#include "platform/render/render_system.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/ui/popups_fixture.hpp"

namespace game::test {
namespace {

// A decoded screenshot: rows from the top, one packed value per pixel with red in the highest
// byte, then green and blue.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  // Does no range check, so x and y must lie inside the picture; Count tests them before it calls
  // this.
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
  static int R(uint32_t c) { return int(c >> 24); }
  static int G(uint32_t c) { return int((c >> 16) & 0xff); }
  static int B(uint32_t c) { return int((c >> 8) & 0xff); }
  // Pixels in the window rectangle that satisfy f.
  template <class F>
  int Count(qy::Rect r, F f) const {
    int n = 0;
    // Edges are cut to whole pixels and the far edge is excluded: y = 10.6 with h = 5 visits rows
    // 10 to 14. Parts outside the picture count as nothing.
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x)
        if (x >= 0 && y >= 0 && x < w && y < h && f(at(x, y))) ++n;
    return n;
  }
};

// Brings a panel to rest in the real scene, then counts pixels of a known colour inside a
// control's rectangle. The minimum counts prove that something was drawn there without pinning the
// exact image.
class PanelLook : public PopupsFixture {
 protected:
  // Writes the frame to a PNG and reads that file back, so the checks see what was saved. Uses
  // EXPECT because a gtest ASSERT cannot return from a function that has a result.
  Picture Shot(const std::string& name) {
    qy::InitRendering(*engine, false);
    qy::InitUI(*engine);
    std::string path = dir + "/" + name + ".png";
    if (const char* keep = std::getenv("QY_SHOT_DIR")) path = std::string(keep) + "/" + name + ".png";
    auto r = qy::sdl::SaveEngineScreenshot(*engine, path);
    EXPECT_TRUE(r.ok) << r.error;
    Picture p;
    std::string err;
    EXPECT_TRUE(qy::sdl::DecodePng(path, p.w, p.h, p.px, err)) << err;
    return p;
  }
  // Searches the whole scene, and the object must exist because the result is used at once.
  qy::Rect RectOf(const std::string& name) { return engine->Find(name)->GetComponent<qy::RectTransform>()->ScreenRect(); }
  // Labels and buttons share names across panels: look inside the panel.
  qy::Rect RectIn(ShowUI ui, const std::string& name) {
    return uic().CheckUI(ui)->objectRef()->FindDescendant(name)->GetComponent<qy::RectTransform>()->ScreenRect();
  }
  // The greeting has to be gone first, as a panel waits for the opening alert. Returns with the
  // panel exactly at its resting height, so rectangles read afterwards no longer move.
  void ShowAndWait(ShowUI ui, std::vector<std::string> texts, std::vector<int> p = {}) {
    LoadQuiet();
    PastTheGreeting();
    Show(ui, true, std::move(texts), std::move(p));
    ASSERT_GE(FramesUntilAt(ui, UIController::kShownY), 0);
  }
  // The three colour tests exclude one another: gold needs blue below 90 and white needs it above
  // 230, while purple needs red below 140, where the other two need over 200.
  static bool Gold(uint32_t c) { return Picture::R(c) > 200 && Picture::G(c) > 150 && Picture::B(c) < 90; }
  static bool White(uint32_t c) { return Picture::R(c) > 230 && Picture::G(c) > 230 && Picture::B(c) > 230; }
  static bool TitlePurple(uint32_t c) { return Picture::R(c) < 140 && Picture::G(c) < 80 && Picture::B(c) > 90; }
};

TEST_F(PanelLook, WinPanelShowsItsTitleThreeLitStarsAndItsButton) {
  ShowAndWait(ShowUI::gameWin, {"You win!", "Your score: 3120"}, {3});
  // Set after the load inside ShowAndWait. The first star lights without a flag; these two stand
  // for the second and third.
  GameController::gameInfo->hasStar[0] = GameController::gameInfo->hasStar[1] = true;
  // At 60 frames a second this is about 1.7 s, enough for three stars.
  Step(100);  // the stars half a second apart
  Picture p = Shot("win");
  EXPECT_GT(p.Count(RectIn(ShowUI::gameWin, "#AlertTxt1"), TitlePurple), 300) << "the title did not draw";
  for (int k = 0; k < 3; ++k) EXPECT_GT(p.Count(RectOf("StarSlot" + std::to_string(k)), Gold), 800) << "star " << k;
  EXPECT_GT(p.Count(RectOf("#QuitFromWin"), White), 150) << "the button's label";
}

TEST_F(PanelLook, TheWinBurstDrawsOverThePanel) {
  ShowAndWait(ShowUI::gameWin, {"You win!", "Your score: 3120"}, {3});
  Step(10);
  Picture with = Shot("win-burst");
  // No step is taken between the two shots, so the burst is what should differ; panel, stars and
  // texts stay as they were.
  uic().winParticles->Stop();
  Picture without = Shot("win-no-burst");
  qy::Rect panel = uic().winPanelRect->ScreenRect();
  int changed = 0;
  for (int y = int(panel.y); y < int(panel.y + panel.h); ++y)
    for (int x = int(panel.x); x < int(panel.x + panel.w); ++x)
      if (with.at(x, y) != without.at(x, y)) ++changed;
  EXPECT_GT(changed, 1500) << "the burst is hidden behind the panel";
}

TEST_F(PanelLook, WinWithOneStarLeavesTheOtherSocketsEmpty) {
  ShowAndWait(ShowUI::gameWin, {"You win!", "Your score: 120"}, {3});
  // The same wait as for three stars, so an empty socket means that its star is not coming, not
  // that it is late.
  Step(100);
  Picture p = Shot("win-one-star");
  EXPECT_GT(p.Count(RectOf("StarSlot0"), Gold), 800);
  EXPECT_LT(p.Count(RectOf("StarSlot1"), Gold), 50);
  EXPECT_LT(p.Count(RectOf("StarSlot2"), Gold), 50);
}

TEST_F(PanelLook, LosePanelShowsItsTextsAndBothButtons) {
  ShowAndWait(ShowUI::gameLose, {"Out of moves!", "Your score: 80"});
  Picture p = Shot("lose");
  EXPECT_GT(p.Count(RectIn(ShowUI::gameLose, "#AlertTxt1"), TitlePurple), 300);
  EXPECT_GT(p.Count(RectIn(ShowUI::gameLose, "#AlertTxt2"), TitlePurple), 100);
  // The pause panel has a #RetryButton too, hence the search inside the lose panel.
  EXPECT_GT(p.Count(RectIn(ShowUI::gameLose, "#RetryButton"), White), 100);
  EXPECT_GT(p.Count(RectIn(ShowUI::gameLose, "#QuitFromLose"), White), 100);
}

TEST_F(PanelLook, PausePanelShowsBothSlidersAndThreeButtons) {
  LoadQuiet();
  PastTheGreeting();
  // Goes through the controller's own click handling by name, not through the pointer, so this
  // panel opens the way the game opens it.
  Press("#PauseButton");
  ASSERT_GE(FramesUntilAt(ShowUI::pause, UIController::kShownY), 0);
  Picture p = Shot("pause");
  for (const char* s : {"#SoundSlider", "#MusicSlider"}) {
    qy::Rect r = RectOf(s);
    // Switched on: the green fill runs along the track.
    EXPECT_GT(p.Count(r, [](uint32_t c) { return Picture::G(c) > 150 && Picture::R(c) < 150 && Picture::B(c) < 120; }), 500) << s;
  }
  for (const char* b : {"#ResumeButton", "#RetryButton", "#QuitFromLose"}) EXPECT_GT(p.Count(RectIn(ShowUI::pause, b), White), 100) << b;
}

TEST_F(PanelLook, HudHasThePauseButton) {
  LoadQuiet();
  // Needed for the colours as well: while the greeting is up the screen is darkened.
  PastTheGreeting();
  Picture p = Shot("hud");
  qy::Rect r = RectOf("#PauseButton");
  EXPECT_GT(p.Count(r, White), 60) << "the two bars";
  // Green below 140 keeps the white bars out of this count, so body and bars are proved
  // separately.
  EXPECT_GT(p.Count(r, [](uint32_t c) { return Picture::R(c) > 200 && Picture::G(c) < 140; }), 600) << "the pink body";
}

}  // namespace
}  // namespace game::test
