// The level map: drawing the buttons, picking a level, the panels, playing, the clouds and the
// energy display.
#include <cmath>

#include "menu/clouds.hpp"
#include "platform/render/animator.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace menu_test {
namespace {

// Plays the level map through the menu fixture: a test writes a save, opens the scene, shows the
// map, clicks objects by name, and reads back labels, panels and the static state of Save and
// LevelManager. Saves and game data have to be written before Open, where start-up loads them; a
// later change to the level records shows on the buttons only when the map is drawn again. Time
// passes only in stepped frames, 60 to a second, which is how the waits and countdown checks are
// counted. Look and LookOf reduce a level button to plain values, so a case can state the whole
// appearance it wants.
struct Look {
  bool open, complete, starsGroup;
  int starsShown;
  bool clickable;
};

// Counts stars only while their group is active, so star objects left switched on inside a hidden
// group do not count as shown. The children are used without a null check, so the button must have
// the complete set of named parts.
Look LookOf(qy::Object& b) {
  Look l{};
  l.open = b.FindChild("#LevelOpen")->activeSelf();
  l.complete = b.FindChild("#LevelComplete")->activeSelf();
  auto group = b.FindChild("#Stars");
  l.starsGroup = group->activeSelf();
  for (int j = 1; j <= 3; ++j)
    if (l.starsGroup && group->FindChild("#star" + std::to_string(j) + "complete")->activeSelf()) ++l.starsShown;
  l.clickable = b.GetComponent<qy::Button>()->clickable();
  return l;
}

class LevelMap : public MenuTest {};

TEST_F(LevelMap, ButtonsAreDrawnInIndexOrderWithTheSortedLevels) {
  WriteSave({{1, Status::completed, 3}, {2, Status::enabled}, {3, Status::locked}});
  Open();
  ShowMap();
  // Index 2, 0, 1: the buttons swap places in the drawing order.
  Button(1).GetComponent<game::Index>()->index = 2;
  // Only the index changes; the object names stay, which lets the test follow each button to its
  // new place.
  Button(2).GetComponent<game::Index>()->index = 0;
  Button(3).GetComponent<game::Index>()->index = 1;
  LevelManager::UpdateLevels();
  ASSERT_EQ(LevelManager::levels.size(), 3u);
  // Indexes 0, 1, 2 belong to buttons 2, 3, 1. The object named "#level:2" therefore comes first
  // and shows number 1, so after a reorder the name no longer tells which level a button opens.
  const char* order[] = {"#level:2", "#level:3", "#level:1"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto& b = *LevelManager::levels[size_t(i)];
    EXPECT_EQ(b.name(), order[i]);
    // Position i shows the i-th level of the sorted game data.
    EXPECT_EQ(b.FindChild("#LevelNumber")->GetComponent<qy::Text>()->text, std::to_string(i + 1));
    EXPECT_EQ(b.GetComponent<game::LevelController>()->levelID, i + 1);
  }
}

TEST_F(LevelMap, EachStatusHasItsLookStarsAndClickArea) {
  struct Case {
    Entry entry;
    Look want;
  };
  // The wanted values are open, complete, stars group, stars shown, clickable. An enabled level is
  // open without a stars group, and a locked one is the only look that takes no clicks.
  const Case cases[] = {
      {{1, Status::enabled, 0}, {true, false, false, 0, true}},
      {{2, Status::locked, 0}, {false, false, false, 0, false}},
      {{3, Status::completed, 2}, {true, true, true, 2, true}},
      {{4, Status::completed, 3}, {true, true, true, 3, true}},
      {{5, Status::completed, 1}, {true, true, true, 1, true}},
  };
  // Five levels to match the five cases, so each button has both a level record and a progress
  // entry.
  WriteGameData(5);
  std::vector<Entry> entries;
  for (auto& c : cases) entries.push_back(c.entry);
  WriteSave(entries);
  Open();
  ShowMap();
  for (auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.entry.levelNum));
    Look got = LookOf(Button(c.entry.levelNum));
    EXPECT_EQ(got.open, c.want.open);
    EXPECT_EQ(got.complete, c.want.complete);
    EXPECT_EQ(got.starsGroup, c.want.starsGroup);
    EXPECT_EQ(got.starsShown, c.want.starsShown);
    EXPECT_EQ(got.clickable, c.want.clickable);
    // Checks the count stored on the controller apart from the stars drawn, since the two could
    // drift.
    EXPECT_EQ(Button(c.entry.levelNum).GetComponent<game::LevelController>()->starsCount, c.entry.stars);
  }
}

// The progress repair appends entries for levels added to the game data later, so a position
// in the progress list need not be the level at that position on the map.
TEST_F(LevelMap, ProgressEntriesAreMatchedByLevelNumber) {
  // Matched by position, button 1 would take the first entry and show two stars, and button 2
  // would look completed. Matched by number they show three stars and a plain open level.
  WriteSave({{3, Status::completed, 2}, {1, Status::completed, 3}, {2, Status::enabled}});
  Open();
  ShowMap();
  EXPECT_TRUE(LookOf(Button(1)).complete);
  EXPECT_EQ(LookOf(Button(1)).starsShown, 3);
  EXPECT_FALSE(LookOf(Button(2)).complete);
  EXPECT_TRUE(LookOf(Button(2)).open);
  EXPECT_EQ(LookOf(Button(3)).starsShown, 2);
}

TEST_F(LevelMap, ALevelWithoutAProgressEntryIsDrawnLocked) {
  // Level 3 is stored as enabled, so the locked look below can only come from its missing entry.
  WriteSave({{1, Status::enabled}, {2, Status::completed, 1}, {3, Status::enabled}});
  Open();
  // An entry of the loaded record goes missing; "#play_btn" draws the map from it.
  Save::saveData->levels.pop_back();
  ShowMap();
  Look got = LookOf(Button(3));
  EXPECT_FALSE(got.open);
  EXPECT_FALSE(got.clickable);
}

TEST_F(LevelMap, MoreButtonsThanLevelsStopsTheDrawingAndLogsIt) {
  WriteSave({{1, Status::completed, 2}, {2, Status::completed, 1}, {3, Status::enabled}});
  Open();
  ShowMap();
  qy::LogCapture log;
  Save::gameData->levels.pop_back();  // three buttons, two level records
  // Switched off by hand so that finding it on again proves this pass drew level 1, and that the
  // look is not left over from ShowMap.
  Button(1).FindChild("#LevelComplete")->SetActive(false);
  // The third button has no level record to show. The failure must end in the log and not leave
  // this call, with the buttons already drawn keeping their new look.
  LevelManager::UpdateLevels();
  EXPECT_TRUE(log.Contains("[Quimbly Editor] Error: "));
  // Drawn before the failure: level 1 again shows its completed look.
  EXPECT_TRUE(LookOf(Button(1)).complete);
}

TEST_F(LevelMap, ACompletedLevelOpensItsPanelWithItsStars) {
  WriteSave({{1, Status::completed, 2}, {2, Status::enabled}, {3, Status::locked}});
  Open();
  ShowMap();
  ASSERT_TRUE(ClickAndWait("#level:1"));
  EXPECT_TRUE(Shown("LevelInfo"));
  EXPECT_EQ(TextOf("#LevelNumTxt"), "Level 1");
  // Two stars were saved, so the first two are shown and the third stays hidden.
  EXPECT_TRUE(Shown("#InfoStar1"));
  EXPECT_TRUE(Shown("#InfoStar2"));
  EXPECT_FALSE(Shown("#InfoStar3"));
  EXPECT_EQ(LevelManager::curLevel, 1);
  // The flag stays down while the panel is open and blocks the choice of another level until the
  // panel closes.
  EXPECT_FALSE(LevelManager::canSelectLevel);
}

TEST_F(LevelMap, ASecondLevelIsIgnoredWhileThePanelIsOpenUntilExit) {
  WriteSave({{1, Status::completed, 2}, {2, Status::enabled}, {3, Status::locked}});
  Open();
  ShowMap();
  ASSERT_TRUE(ClickAndWait("#level:1"));
  // The panel covers the map: press where level 2 lies and call its click handler directly.
  Button(2).GetComponent<game::LevelController>()->OnClicked();
  // The direct call skips the test of what lies under the press, so only the handler's own check
  // can keep level 1 selected.
  EXPECT_EQ(LevelManager::curLevel, 1);
  EXPECT_EQ(TextOf("#LevelNumTxt"), "Level 1");
  ASSERT_TRUE(ClickAndWait("#exit"));
  EXPECT_FALSE(Shown("LevelInfo"));
  EXPECT_TRUE(LevelManager::canSelectLevel);
  // An ordinary click works again, which shows that closing the panel both uncovers the map and
  // lifts the block.
  ASSERT_TRUE(ClickAndWait("#level:2"));
  EXPECT_EQ(TextOf("#LevelNumTxt"), "Level 2");
}

// What `state` reports as clickable is what `click` can press: not a control under a panel.
TEST_F(LevelMap, ControlsUnderThePanelAreReportedUnclickableUntilItCloses) {
  WriteSave({{1, Status::completed, 2}, {2, Status::enabled}, {3, Status::locked}});
  Open();
  ShowMap();
  // A name that is not listed is recorded as a failure as well as returned as false; otherwise the
  // checks for unclickable controls would pass for a control that is not there.
  auto reported = [&](const std::string& name) {
    for (auto& c : qy::UiState(*engine))
      if (c["name"] == name) return c["clickable"].get<bool>();
    ADD_FAILURE() << name << " not listed";
    return false;
  };
  // Checked before the panel opens, so the later false results are due to the panel and not to
  // controls that never took clicks.
  for (const char* name : {"#shop_btn", "#level:2"}) EXPECT_TRUE(reported(name)) << name;
  ASSERT_TRUE(ClickAndWait("#level:1"));
  for (const char* name : {"#shop_btn", "#level:2"}) {
    EXPECT_FALSE(reported(name)) << name;
    EXPECT_FALSE(Click(name)) << name;
  }
  EXPECT_TRUE(reported("#exit"));
  ASSERT_TRUE(ClickAndWait("#exit"));
  for (const char* name : {"#shop_btn", "#level:2"}) EXPECT_TRUE(reported(name)) << name;
}

TEST_F(LevelMap, ALockedLevelCannotBeClicked) {
  WriteSave({{1, Status::enabled}, {2, Status::locked}, {3, Status::locked}});
  Open();
  ShowMap();
  // The click itself reports that nothing took it, so the locked level is stopped before any panel
  // logic runs.
  EXPECT_FALSE(Click("#level:2"));
  EXPECT_FALSE(Shown("LevelInfo"));
}

TEST_F(LevelMap, PlaySpendsOneEnergyAndFadesIntoTheLevel_OrOpensTheEnergyPanel) {
  struct Case {
    int energy;
    int energyAfter;
    const char* scene;
    bool energyPanel;
  };
  // One unit is enough to play and leaves 0. With 0 the count stays at 0 and does not go negative,
  // the scene stays on the menu, and the energy panel opens instead.
  for (const Case& c : {Case{5, 4, "Game", false}, Case{1, 0, "Game", false}, Case{0, 0, "Menu", true}}) {
    SCOPED_TRACE("energy " + std::to_string(c.energy));
    Fresh();
    WriteSave({{1, Status::enabled}, {2, Status::locked}, {3, Status::locked}}, c.energy);
    Open();
    ShowMap();
    ASSERT_TRUE(ClickAndWait("#level:1"));
    ASSERT_TRUE(Click("#play"));
    // Checked before any further frame, so the unit must be taken by the click itself and not at
    // the end of the fade.
    EXPECT_EQ(Save::EnergyCount(), c.energyAfter);
    EXPECT_TRUE(Save::EnergyRenewal->IsRunning());
    // From 5 the countdown must begin at the full 15 minutes, 900 seconds. The other cases start
    // with less energy, so their interval is not pinned to a value here.
    if (c.energy == 5) {
      EXPECT_EQ(Save::EnergyRenewal->Interval(), 15 * 60);
    }
    // Half a second, in which the fade has to finish and the scene change.
    Step(30);
    EXPECT_EQ(engine->sceneName(), c.scene);
    EXPECT_EQ(Shown("EnergyPanel"), c.energyPanel);
    // Turned into a string because comparing two char pointers would compare addresses and not
    // text.
    if (std::string(c.scene) == "Game") {
      ASSERT_TRUE(game::SceneConnect::returnData);
      EXPECT_EQ(game::SceneConnect::returnData->levelNum, 1);
      // The hand-off wrote the spent unit.
      EXPECT_NE(SaveText().find("\"energy\":" + std::to_string(c.energyAfter)), std::string::npos) << SaveText();
    }
  }
}

TEST_F(LevelMap, ButtonsOpenAndExitClosesTheirPanels) {
  WriteSave({{1, Status::enabled}, {2, Status::locked}, {3, Status::locked}}, 0);
  Open();
  ShowMap();
  struct Case {
    const char* button;
    const char* panel;
  };
  for (auto c : {Case{"#shop_btn", "ShopPanel"}, Case{"#CoinsBack", "CoinPanel"}, Case{"#EnergyBack", "EnergyPanel"}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(ClickAndWait(c.button));
    EXPECT_TRUE(Shown(c.panel));
    EXPECT_FALSE(LevelManager::canSelectLevel);
    // Looks at the last sound only, so earlier ones do not matter, but back() needs at least one
    // in the list.
    EXPECT_EQ(qy::Audio::TakePlayed().back(), "clickOpen");
    // The panels share the name of their exit button, so each has to be closed before the next
    // case opens its own.
    ASSERT_TRUE(ClickAndWait("#exit"));
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_TRUE(LevelManager::canSelectLevel);
    EXPECT_EQ(qy::Audio::TakePlayed().back(), "clickClose");
  }
}

TEST_F(LevelMap, CloudsCoverTheFieldAndStartOnAlternateSides) {
  Open();
  auto& m = map();
  // A field whose top offset is 1400.
  auto& field = *m.levelFieldGameobject->GetComponent<qy::RectTransform>();
  field.sizeDelta.y = 1400;
  field.anchoredPosition.y = 0;
  ASSERT_FLOAT_EQ(field.offsetMax().y, 1400);
  // Runs the setup again on the changed field, so the clouds from opening the scene must be
  // replaced: exactly six are expected, not six more.
  m.CloudsSetup();
  // The field is the offset of 1400 plus 1000. One cloud for each 400 units of it gives 2400 / 400
  // = 6, at heights 0, 400 and so on up to 2000.
  EXPECT_FLOAT_EQ(m.levelsFieldSize, 2400);
  EXPECT_FLOAT_EQ(m.cloudsParentObject->GetComponent<qy::RectTransform>()->offsetMax().y, -1400);
  ASSERT_EQ(m.clouds.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const auto& c = m.clouds[i];
    // The flag names the side a cloud starts on, not where it is heading: a left one begins at a
    // negative x and moves right. Clouds at even positions start on the right.
    EXPECT_EQ(c.left, i % 2 == 1);
    float x = c.rect->anchoredPosition.x;
    EXPECT_TRUE(c.left ? x >= -600 && x <= -151 : x >= 150 && x <= 599) << x;
    EXPECT_FLOAT_EQ(c.rect->anchoredPosition.y, 400.0f * float(i));
    EXPECT_TRUE(c.speed >= 30 && c.speed <= 69);
    EXPECT_TRUE(c.cloud->IsChildOf(m.cloudsParentObject.get()));
  }
}

TEST_F(LevelMap, ACloudTurnsAtTheEdge) {
  Open();
  struct Case {
    bool left;
    float x, step;  // step = speed x dt
    float xAfter;
    bool leftAfter;
  };
  // Touching 600 already counts as a turn. A turned cloud is put at 599, one unit inside, so the
  // overshoot is dropped: 598 + 5 gives 599 and not 603, and the next step of 5 takes it to 594.
  const Case cases[] = {
      {true, 590, 5, 595, true},      // moving right, inside
      {true, 598, 5, 599, false},     // passes 600: put at 599, moving left
      {true, 595, 5, 599, false},     // reaches exactly 600
      {false, -598, 5, -599, true},   // moving left past -600
      {false, 10, 5, 5, false},       // moving left, inside
  };
  auto& m = map();
  for (auto& c : cases) {
    SCOPED_TRACE(c.x);
    auto obj = engine->Instantiate(m.cloudPrefab);
    game::CloudMoves cm(obj, m.cloudsParentObject, c.left, 0, 1);
    // Overwrites the place the constructor chose, so each case starts at its own x.
    cm.rect->anchoredPosition.x = c.x;
    // Takes the distance already multiplied by the frame time, which lets a case give the step
    // directly.
    cm.Move(c.step);
    EXPECT_FLOAT_EQ(cm.rect->anchoredPosition.x, c.xAfter);
    EXPECT_EQ(cm.left, c.leftAfter);
  }
}

TEST_F(LevelMap, TheClockLabelShowsMinutesAndPaddedSeconds) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Minutes are whole sixties without padding and the rest is padded to two digits: 65 is one
  // minute and 5 seconds, so "1:05". The steps from 900 to 899 and from 65 to 60 cover both sides
  // of a minute.
  for (auto c : {Case{900, "15:00"}, Case{899, "14:59"}, Case{65, "1:05"}, Case{60, "1:00"}, Case{5, "0:05"}, Case{0, "0:00"}})
    EXPECT_EQ(LevelManager::CountdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(LevelMap, EnergyLabelAndRefillButtonFollowTheEnergy) {
  WriteSave({{1, Status::enabled}, {2, Status::locked}, {3, Status::locked}}, 0);
  Open();
  ShowMap();
  auto& m = map();
  // Empty: no number until the next tick fills in the countdown; the refill button is offered.
  m.SetEnergyTxt(0);
  EXPECT_EQ(TextOf("#EnergyTxt"), "");
  EXPECT_TRUE(m.addEnergyButton->clickable());
  EXPECT_EQ(m.addEnergyButton->object().GetComponent<qy::Image>()->sprite, m.enabledAddButtonSprite);
  Step(60);
  // Read from the timer and not assumed, because ticks may already have passed while the scene was
  // opened and shown.
  int left = Save::EnergyRenewal->Interval();
  EXPECT_LT(left, 900);
  EXPECT_EQ(TextOf("#EnergyTxt"), LevelManager::CountdownText(left));
  // Four seconds of frames must take exactly four off the interval, and the label has to keep step
  // with it.
  Step(60 * 4);
  EXPECT_EQ(Save::EnergyRenewal->Interval(), left - 4);
  EXPECT_EQ(TextOf("#EnergyTxt"), LevelManager::CountdownText(left - 4));
  // A unit arrives: the label shows it and the button is no longer offered.
  Save::EnergyRenewal->SetInterval(1);
  // A little over two seconds, so the last second runs out wherever the timer stands within its
  // current tick.
  Step(130);
  EXPECT_EQ(Save::EnergyCount(), 1);
  EXPECT_EQ(TextOf("#EnergyTxt"), "1");
  EXPECT_FALSE(m.addEnergyButton->clickable());
  EXPECT_EQ(m.addEnergyButton->object().GetComponent<qy::Image>()->sprite, m.disabledAddButtonSprite);
  Step(60);
  EXPECT_EQ(TextOf("#EnergyTxt"), "1");  // ticks leave a number alone
}

TEST_F(LevelMap, LabelsShowTheLoadedCoinsAndEnergyAndFollowTheBalance) {
  WriteSave({{1, Status::enabled}, {2, Status::locked}, {3, Status::locked}}, 3, 1234);
  Open();
  ShowMap();
  EXPECT_EQ(TextOf("#CoinBalance"), "1234");
  EXPECT_EQ(TextOf("#EnergyTxt"), "3");
  // No frame is stepped and the map is not redrawn before the check, so the label has to follow
  // the balance at once.
  Save::saveData->SetCoins(99);
  EXPECT_EQ(TextOf("#CoinBalance"), "99");
}

TEST_F(LevelMap, ResetProgressAsksFirstAndOnlyTheConfirmationResets) {
  struct Case {
    const char* answer;
    bool reset;
  };
  for (auto c : {Case{"#alert_click", true}, Case{"#exit", false}}) {
    SCOPED_TRACE(c.answer);
    // The confirming case leaves a reset save and changed statics behind, so the cancelling case
    // needs a new start.
    Fresh();
    WriteSave({{1, Status::completed, 3}, {2, Status::completed, 2}, {3, Status::enabled}}, 2, 500);
    Open();
    ShowMap();
    ASSERT_TRUE(ClickAndWait("#backmenu_btn", 40));
    ASSERT_TRUE(ClickAndWait("#settings_btn"));
    ASSERT_TRUE(ClickAndWait("#RestoreProgress"));
    EXPECT_TRUE(Shown("AlertBox"));
    EXPECT_EQ(TextOf("#txt"), "Reset all progress?");
    EXPECT_EQ(TextOf("#but_txt"), "Reset");
    // The question alone must change nothing: the saved 500 coins are still in the file while the
    // box is open.
    EXPECT_NE(SaveText().find("\"coins_\":500"), std::string::npos);
    ASSERT_TRUE(ClickAndWait(c.answer));
    EXPECT_FALSE(Shown("AlertBox"));
    // Fresh means both that level 2 is back at status 0 and that the coins are 10000. The save
    // began with level 2 completed and 500 coins, so neither text can be left over from it.
    bool fresh = SaveText().find("{\"levelNum\":2,\"status\":0") != std::string::npos &&
                 SaveText().find("\"coins_\":10000") != std::string::npos;
    EXPECT_EQ(fresh, c.reset) << SaveText();
    // A later confirmation of another message box must not reset a cancelled one.
    game::LevelManager::btnAlertPressed = true;
    // Gives a wait left behind by the cancelled box a few frames to notice the flag. If it still
    // listened, the reset would happen now and the file would show 10000 coins.
    Step(3);
    EXPECT_EQ(SaveText().find("\"coins_\":10000") != std::string::npos, c.reset) << SaveText();
    // The flag is static and shared by the message boxes, so it is put back before the next case.
    game::LevelManager::btnAlertPressed = false;
    // The map is not redrawn until the scene is entered again.
    EXPECT_TRUE(LookOf(*LevelManager::levels[0]).complete);
    // The label still shows 500 even where the file was reset, so what is on screen and what is
    // saved differ until the scene is entered again.
    EXPECT_EQ(map().coinBalance->text, "500");
  }
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

TEST_F(LevelMap, AGameDataFileThatCannotBeReadIsExplainedOnTheMap) {
  // Has to be written before Open, because the file is read during start-up.
  ASSERT_TRUE(qy::Files::WriteAllText(dataFile, "{ not json"));
  Open();
  ShowMap();
  // With no levels the map still has to open, since it is the place where the error is shown.
  EXPECT_TRUE(LevelManager::levels.empty());
  std::string label = TextOf("#DebugTxt");
  EXPECT_NE(label.find("Current platform: android"), std::string::npos) << label;
  EXPECT_NE(label.find("the game starts without levels"), std::string::npos) << label;
  EXPECT_NE(label.find(dataFile), std::string::npos) << label;
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

TEST_F(LevelMap, TheDiagnosticLabelShowsWhatThisVisitsStartUpReported) {
  Open();
  ShowMap();
  EXPECT_EQ(TextOf("#DebugTxt"), "Current platform: android");
  // Back from a level: start-up runs again and reports again; the label shows it once.
  Reopen();
  // Save::debugText itself grows with each Init and has no separator, so a label that showed all
  // of it would carry the line twice here.
  EXPECT_EQ(TextOf("#DebugTxt"), "Current platform: android");
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

TEST_F(LevelMap, AFailingEnergyLabelNeverStopsTheCountdown) {
  // Starts without energy, so the countdown is running and its ticks have a label to update.
  WriteSave({{1, Status::enabled}, {2, Status::locked}, {3, Status::locked}}, 0);
  Open();
  ShowMap();
  qy::LogCapture log;
  // Takes away the object the tick writes to, so from here on the label update fails while the
  // timer goes on.
  engine->Destroy(Find("#EnergyTxt"));
  Step(2);
  // Read after the label is gone, so the three seconds compared below are counted entirely with
  // the update failing.
  int left = Save::EnergyRenewal->Interval();
  Step(60 * 3);
  EXPECT_EQ(Save::EnergyRenewal->Interval(), left - 3);
  EXPECT_TRUE(Save::EnergyRenewal->IsRunning());
  // The failure is caught and logged inside the tick; if it escaped, it could stop the timer, and
  // energy would no longer refill.
  EXPECT_TRUE(log.Contains("[Quimbly Editor] TimerTick: ", qy::LogLevel::error));
}

}  // namespace
}  // namespace menu_test
