// The main menu: the two canvases, scrolling to the current level, settings, the rating link,
// the fps label and the fader.
#include "platform/open_url.hpp"
#include "platform/ui/image.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace menu_test {
namespace {

class MainMenu : public MenuTest {
 protected:
  bool MenuShown() { return menu().menu->activeSelf(); }
  bool MapShown() { return menu().levels->activeSelf(); }
  // The vertical centre of a level button, window pixels from the top.
  float ScreenY(int levelNum) { return Button(levelNum).GetComponent<qy::RectTransform>()->ScreenRect().center().y; }
  float ScrollPosition() { return Find("Scroll")->GetComponent<qy::ScrollView>()->normalizedPosition(); }
};

TEST_F(MainMenu, FirstStartShowsTheMainMenuFadedInAndComingBackShowsTheMapAtTheCurrentLevel) {
  WriteGameData(20);
  std::vector<Entry> entries;
  // Levels 1 to 9 are completed with three stars, 10 is enabled and 11 to 20 are locked, which
  // makes 10 the current level.
  for (int k = 1; k <= 20; ++k) entries.push_back({k, k < 10 ? Status::completed : k == 10 ? Status::enabled : Status::locked, k < 10 ? 3 : 0});
  WriteSave(entries);
  // Built by hand because Open() steps 20 frames, and by then the black first frame would be gone.
  engine = std::make_unique<qy::Engine>();
  engine->SetScreenSize(540, 960);
  qy::InitUI(*engine);
  engine->RegisterScene("Menu", game::BuildMenuScene);
  ASSERT_TRUE(engine->LoadSceneNow("Menu"));
  // Black at first, then faded in.
  Step(1);
  auto fader = Menu::faderS;
  ASSERT_TRUE(fader);
  // One frame takes 5/60 off the alpha, so it should read about 0.92 here.
  EXPECT_GT(fader->GetComponent<qy::Image>()->color.a, 0.8f);
  Step(20);
  EXPECT_FALSE(fader->activeSelf());
  EXPECT_TRUE(MenuShown());
  EXPECT_FALSE(MapShown());
  // firstOpen is static and survives the reload below, so the second visit goes to the map instead
  // of the menu.
  EXPECT_FALSE(Menu::firstOpen);

  Reopen();
  EXPECT_FALSE(MenuShown());
  EXPECT_TRUE(MapShown());
  // Level 10, the last enabled one, is brought to the middle of the view.
  EXPECT_NEAR(ScreenY(10), 480, 1);
}

TEST_F(MainMenu, TheMapScrollsToTheLastEnabledLevelOrToLevelOne) {
  struct Case {
    const char* name;
    std::vector<Status> statuses;
    int target;
  };
  const Status C = Status::completed, E = Status::enabled, L = Status::locked;
  const Case cases[] = {
      {"one enabled", {C, C, C, C, C, C, C, E, L, L, L, L, L, L, L, L}, 8},
      {"several enabled: the last", {C, E, C, C, C, C, C, C, C, C, C, E, L, L, L, L}, 12},
      {"all completed: level 1", {C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C}, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The store and the menu's flags are static: without a reset, one case's progress would leak
    // into the next. The data and save files must be in place before Open() builds the scene from
    // them.
    Fresh();
    WriteGameData(16);
    std::vector<Entry> entries;
    for (size_t k = 0; k < c.statuses.size(); ++k) entries.push_back({int(k) + 1, c.statuses[k], 1});
    WriteSave(entries);
    Open();
    ShowMap();
    auto r = Button(c.target).GetComponent<qy::RectTransform>()->ScreenRect();
    EXPECT_TRUE(r.y >= 96 && r.y + r.h <= 960) << "level " << c.target << " is off screen at " << r.y;
    // Level 1 lies too near the end of the map to be centred, so the scroll position is checked
    // instead.
    if (c.target == 1) {
      EXPECT_FLOAT_EQ(ScrollPosition(), 0);  // the map's bottom
    } else {
      EXPECT_NEAR(ScreenY(c.target), 480, 1);
    }
  }
}

TEST_F(MainMenu, PlayAndBackSwitchTheCanvasesAtFullBlack) {
  Open();
  // Only a click, with no wait, so that the first frames of the fade can be watched.
  ASSERT_TRUE(Click("#play_btn"));
  auto& img = *Menu::faderS->GetComponent<qy::Image>();
  // Still the menu while the screen darkens.
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(Menu::faderS->activeSelf());
  float darkest = 0;
  // Stops at the step that swaps the canvases. The alpha is read after that same step too, so a
  // swap made before full black would leave darkest below 1.
  for (int k = 0; k < 40 && MenuShown(); ++k) {
    Step();
    darkest = std::max(darkest, img.color.a);
  }
  EXPECT_TRUE(MapShown());
  EXPECT_GE(darkest, 1.0f);
  Step(30);
  EXPECT_FALSE(Menu::faderS->activeSelf());
  ASSERT_TRUE(ClickAndWait("#backmenu_btn", 40));
  EXPECT_TRUE(MenuShown());
  EXPECT_FALSE(MapShown());
}

TEST_F(MainMenu, SlidersSwitchOnlyAtTheirEnds) {
  using SC = game::SoundController;
  struct Case {
    const char* slider;
    float value;
    bool sound, music;  // the switches after the move, both on before
  };
  // Only 0 turns a switch off; values in between leave it on, and the other slider's switch must
  // not move.
  const Case cases[] = {
      {"#MusicSlider", 0, true, false},
      {"#MusicSlider", 0.5f, true, true},
      {"#MusicSlider", 1, true, true},
      {"#SoundSlider", 0, false, true},
      {"#SoundSlider", 0.4f, true, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.slider) + " " + std::to_string(c.value));
    Fresh();
    // After Fresh(), which reloads the settings, and before Open(), so the scene starts with both
    // switches on.
    qy::Settings::SetString(SC::kSoundKey, SC::kOn);
    qy::Settings::SetString(SC::kMusicKey, SC::kOn);
    Open();
    ASSERT_TRUE(ClickAndWait("#settings_btn"));
    EXPECT_TRUE(Shown("SettingsPanel"));
    // Both start at their maximum: sound and music are on.
    EXPECT_FLOAT_EQ(menu().soundSlider->value, 1);
    EXPECT_FLOAT_EQ(menu().musicslider->value, 1);
    auto& s = *Find(c.slider)->GetComponent<qy::Slider>();
    // No pointer touches the slider here, so the selection is set by hand before the value
    // changes.
    qy::EventSystem::SetSelectedName(c.slider);
    s.SetValue(c.value);
    EXPECT_EQ(SC::soundActive, c.sound);
    EXPECT_EQ(SC::musicActive(), c.music);
    EXPECT_EQ(qy::Settings::GetString(SC::kSoundKey), c.sound ? SC::kOn : SC::kOff);
    EXPECT_EQ(qy::Settings::GetString(SC::kMusicKey), c.music ? SC::kOn : SC::kOff);
  }
}

TEST_F(MainMenu, DraggingTheMusicSliderToItsLeftEndTurnsTheMusicOff) {
  Open();
  ASSERT_TRUE(ClickAndWait("#settings_btn"));
  auto r = Find("#MusicSlider")->GetComponent<qy::RectTransform>()->ScreenRect();
  // A slider at 1 has its handle at the right edge. The drag goes 20 pixels past the left edge so
  // that the value ends at exactly 0; stopping short of it would leave the music on.
  qy::Vec2 handle{r.x + r.w, r.y + r.h / 2}, left{r.x - 20, r.y + r.h / 2};
  Send(qy::InputEvent::move, handle);
  Send(qy::InputEvent::press, handle);
  Send(qy::InputEvent::move, left);
  Send(qy::InputEvent::release, left);
  EXPECT_FALSE(game::SoundController::musicActive());
  EXPECT_TRUE(game::SoundController::soundActive);
  // The literal pins the text kept in the settings, which a changed constant would otherwise alter
  // unnoticed.
  EXPECT_EQ(qy::Settings::GetString(game::SoundController::kMusicKey), "dis");
  ASSERT_TRUE(ClickAndWait("#ok_btn"));
  EXPECT_FALSE(Shown("SettingsPanel"));
  // Opened again, the slider shows the stored switch.
  ASSERT_TRUE(ClickAndWait("#settings_btn"));
  EXPECT_FLOAT_EQ(menu().musicslider->value, 0);
  ASSERT_TRUE(ClickAndWait("#close_btn"));
  EXPECT_FALSE(Shown("SettingsPanel"));
}

TEST_F(MainMenu, TheRatingButtonOpensTheLinkOnlyWhenThereIsOne) {
  struct Case {
    const char* link;
    bool opened;
  };
  for (auto c : {Case{"", false}, Case{"https://example.org/rate", true}}) {
    SCOPED_TRACE(c.link);
    Fresh();
    WriteGameData(3, false, c.link);
    std::vector<std::string> opened;
    // Records the address instead of opening a browser. The lambda holds a reference to opened, so
    // it must be removed before the loop body ends.
    qy::Browser::SetLauncher([&](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    Open();
    // Empties the list of sounds so far, leaving just the click's for the check below; it plays
    // with or without a link.
    qy::Audio::TakePlayed();
    ASSERT_TRUE(ClickAndWait("#rate_btn"));
    EXPECT_EQ(qy::Audio::TakePlayed(), std::vector<std::string>{"clickOpen"});
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
    if (c.opened) {
      EXPECT_EQ(opened[0], c.link);
    }
    EXPECT_TRUE(MenuShown());
    qy::Browser::SetLauncher(nullptr);
  }
}

TEST_F(MainMenu, TheFpsLabelShowsOnlyWhenTheSettingsAskForIt) {
  for (bool fps : {false, true}) {
    SCOPED_TRACE(fps);
    Fresh();
    WriteGameData(3, fps);
    WriteSave({{1, Status::enabled}, {2, Status::locked}, {3, Status::locked}});
    Open();
    ShowMap();
    // The label lives on the map; the game data of the first load decides at the next visit.
    Reopen();
    EXPECT_EQ(Shown("#FpsTxt"), fps);
    if (fps) {
      // The frames here last 1/60 s, so a label that counted them would read 60.
      EXPECT_EQ(TextOf("#FpsTxt"), "fps: 50");  // fixed steps of 0.02 s
    }
  }
}

TEST_F(MainMenu, ToBlackAndBackStartedHalfBlackRisesFromThereRunsOnceAndEndsHidden) {
  Open();
  auto& img = *Menu::faderS->GetComponent<qy::Image>();
  Menu::faderS->SetActive(true);
  img.color = qy::Color{0, 0, 0, 0.5f};
  int calls = 0;
  float alphaAtCall = 0;
  // The routine runs up to its first wait inside StartRoutine, so the first rise, from 0.5 to
  // about 0.583, shows before any frame is stepped.
  menu().StartRoutine(Menu::Fader([&] { ++calls; alphaAtCall = img.color.a; }, Menu::FaderFunctions::toBlackAndBack));
  // One step of 5 x dt up from one half, never a drop to 0 first.
  EXPECT_NEAR(img.color.a, 0.5f + 5.0f / 60.0f, 1e-4);
  Step(40);
  EXPECT_EQ(calls, 1);
  EXPECT_GE(alphaAtCall, 1.0f);
  EXPECT_LE(img.color.a, 0.0f);
  EXPECT_FALSE(Menu::faderS->activeSelf());
}

}  // namespace
}  // namespace menu_test
