// Sound effects, music and the stored switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "audio/sound_controller.hpp"
#include "platform/automation.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/run_state.hpp"
#include "platform/settings.hpp"

using namespace game;
using Type = SoundController::SoundType;
using SS = SoundController::SoundSettings;
using MS = SoundController::MusicSettings;

namespace {

// A fresh run: empty user folder, no controller, nothing recorded.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id separates test programs running at the same time, and the counter separates
    // tests within one process, so no test sees settings stored by another.
    static int n = 0;
    dir_ = (std::filesystem::temp_directory_path() /
            ("qy-sound-" + std::to_string(::getpid()) + "-" + std::to_string(++n))).string();
    std::filesystem::create_directories(dir_);
    qy::RunState::ResetAll();
    qy::Folders::Configure(dir_, "", "");
  }
  void TearDown() override {
    qy::RunState::ResetAll();
    std::filesystem::remove_all(dir_);
  }
  // A process restart: the stored settings are read again, the statics start over.
  void Restart() {
    // The engine goes first, so its objects are gone before the statics are reset. The folder is
    // kept, and that is how stored settings reach the new run.
    engine_.reset();
    qy::RunState::ResetAll();
    qy::Folders::Configure(dir_, "", "");
    engine_ = std::make_unique<qy::Engine>();
  }
  qy::Engine& engine() { return *engine_; }

  // Built with the fixture, so it already exists when SetUp resets the run state.
  std::unique_ptr<qy::Engine> engine_ = std::make_unique<qy::Engine>();
  std::string dir_;
};

}  // namespace

TEST_F(SoundTest, FirstStartStoresEnEnAndStartsTheMusic) {
  // Shows that the values read below were written by the controller and were not there before it.
  EXPECT_FALSE(qy::Settings::HasKey("sound"));
  auto obj = MakeSoundControllerObject(engine());
  EXPECT_EQ(qy::Settings::GetString("sound"), "en");
  EXPECT_EQ(qy::Settings::GetString("music"), "en");
  EXPECT_TRUE(SoundController::isInited);
  EXPECT_TRUE(SoundController::soundActive);
  EXPECT_TRUE(SoundController::musicActive());
  ASSERT_TRUE(SoundController::background);
  EXPECT_TRUE(SoundController::background->isPlaying());
  EXPECT_TRUE(SoundController::background->loop);
  // TakePlayed hands over the clips started since it was last called and empties the list, so
  // later tests call it once just to discard the music's start.
  EXPECT_EQ(qy::Audio::TakePlayed(), (std::vector<std::string>{"music_1"}));
  // The object is kept across scene loads, sources included.
  EXPECT_EQ(obj->name(), "SoundController");
  EXPECT_EQ(obj->scene(), qy::Engine::kKeptScene);
  // One child for each of the nine sources a controller takes: the music and eight effects. The
  // pop type has no source of its own.
  EXPECT_EQ(obj->childCount(), 9u);
  engine().RegisterScene("Menu", [](qy::Engine&) {});
  // A scene load is what would remove an ordinary object. The references test true afterwards only
  // if the object and its sources lived through it.
  engine().LoadSceneNow("Menu");
  EXPECT_TRUE(obj);
  EXPECT_TRUE(SoundController::swipe);
}

TEST_F(SoundTest, StoredSwitchesSurviveARestart) {
  MakeSoundControllerObject(engine());
  SoundController::UpdateSoundSettings(SS::disabled, MS::disabled);
  Restart();
  // Discards what the first controller started, so the empty list at the end speaks for the second
  // one alone.
  qy::Audio::TakePlayed();
  MakeSoundControllerObject(engine());
  EXPECT_FALSE(SoundController::soundActive);
  EXPECT_FALSE(SoundController::musicActive());
  EXPECT_FALSE(SoundController::background->isPlaying());
  EXPECT_EQ(qy::Settings::GetString("sound"), "dis");
  EXPECT_TRUE(qy::Audio::TakePlayed().empty());
}

TEST_F(SoundTest, AnUnknownStoredValueTurnsTheSwitchOffAndStaysStored) {
  // Only the exact text "en" switches something on. "EN" differs in case alone and still counts as
  // off.
  qy::Settings::SetString("sound", "yes");
  qy::Settings::SetString("music", "EN");
  Restart();
  MakeSoundControllerObject(engine());
  EXPECT_FALSE(SoundController::soundActive);
  EXPECT_FALSE(SoundController::musicActive());
  // Reloading first makes the checks look at what is stored, which the controller must not have
  // replaced with "dis".
  qy::Settings::Reload();
  EXPECT_EQ(qy::Settings::GetString("sound"), "yes");
  EXPECT_EQ(qy::Settings::GetString("music"), "EN");
  SoundController::PlaySound(Type::swipe);
  EXPECT_TRUE(qy::Audio::TakePlayed().empty());
}

TEST_F(SoundTest, CurrentAndDisabledStopsTheMusicAndLeavesSound) {
  MakeSoundControllerObject(engine());
  SoundController::UpdateSoundSettings(SS::disabled, MS::current);  // "sound" now "dis"
  // The value current leaves a switch as it is, so this call must neither turn the sound back on
  // nor change its stored "dis".
  SoundController::UpdateSoundSettings(SS::current, MS::disabled);
  EXPECT_FALSE(SoundController::background->isPlaying());
  EXPECT_FALSE(SoundController::musicActive());
  qy::Settings::Reload();
  EXPECT_EQ(qy::Settings::GetString("music"), "dis");
  EXPECT_EQ(qy::Settings::GetString("sound"), "dis");
  EXPECT_FALSE(SoundController::soundActive);

  SoundController::UpdateSoundSettings(SS::enabled, MS::current);
  EXPECT_TRUE(SoundController::soundActive);
  EXPECT_FALSE(SoundController::musicActive());
  qy::Settings::Reload();
  EXPECT_EQ(qy::Settings::GetString("sound"), "en");
  EXPECT_EQ(qy::Settings::GetString("music"), "dis");
}

TEST_F(SoundTest, EachTypePlaysItsClipAndPopSoundsAsClickOpen) {
  MakeSoundControllerObject(engine());
  qy::Audio::TakePlayed();
  // Expected clip for each type. The names do not always match: stoneCrush plays "stone",
  // cookie_pop plays "cookiePop", and pop borrows "clickOpen".
  const std::pair<Type, const char*> table[] = {
      {Type::clickOpen, "clickOpen"}, {Type::clickClose, "clickClose"}, {Type::stoneCrush, "stone"},
      {Type::iceCrush, "iceCrush"},   {Type::candyCrush, "candyCrush"}, {Type::pop, "clickOpen"},
      {Type::coins, "coins"},         {Type::swipe, "swipe"},           {Type::cookie_pop, "cookiePop"},
  };
  for (auto [type, clip] : table) {
    SoundController::PlaySound(type);
    EXPECT_EQ(qy::Audio::TakePlayed(), (std::vector<std::string>{clip})) << SoundController::NameOf(type);
  }
  // The same source, and not just another one with the same clip.
  EXPECT_EQ(SoundController::SourceOf(Type::pop), SoundController::clickOpen);
}

TEST_F(SoundTest, ATypeOutsideTheTablePlaysNothing) {
  MakeSoundControllerObject(engine());
  qy::Audio::TakePlayed();
  // Tries a negative value, the number equal to the count of types in the table above, and one far
  // beyond it. None may reach a source.
  for (int32_t t : {-1, 9, 100}) SoundController::PlaySound(static_cast<Type>(t));
  EXPECT_TRUE(qy::Audio::TakePlayed().empty());
}

TEST_F(SoundTest, EffectsOffAreSkippedAndPlayingOneAgainRestartsIt) {
  MakeSoundControllerObject(engine());
  qy::Audio::TakePlayed();
  // Setting the flag directly affects playback at once but bypasses UpdateSoundSettings, which is
  // the call that stores.
  SoundController::soundActive = false;
  SoundController::PlaySound(Type::coins);
  EXPECT_TRUE(qy::Audio::TakePlayed().empty());
  EXPECT_EQ(qy::Settings::GetString("sound"), "en");  // writing the flag stores nothing
  SoundController::soundActive = true;
  SoundController::PlaySound(Type::coins);
  // Played again with no engine step in between, so the first is still sounding. Two entries in
  // the list show that the second call was not dropped.
  SoundController::PlaySound(Type::coins);
  EXPECT_EQ(qy::Audio::TakePlayed(), (std::vector<std::string>{"coins", "coins"}));
}

TEST_F(SoundTest, MusicOnWhilePlayingDoesNotRestart) {
  MakeSoundControllerObject(engine());
  // Moves the clock on by half a second, so a restart would give a start time different from the
  // one saved here.
  engine().Step(0.5);
  double started = SoundController::background->startedAt;
  qy::Audio::TakePlayed();
  // Both ways of switching the music on must leave a playing track alone.
  SoundController::SetMusicActive(true);
  SoundController::UpdateSoundSettings(SS::current, MS::enabled);
  EXPECT_TRUE(qy::Audio::TakePlayed().empty());
  EXPECT_EQ(SoundController::background->startedAt, started);
  SoundController::SetMusicActive(false);
  EXPECT_FALSE(SoundController::background->isPlaying());
  EXPECT_EQ(qy::Settings::GetString("music"), "en");  // writing the property stores nothing
  // After a real stop the same call does start the track, so it is recorded again.
  SoundController::SetMusicActive(true);
  EXPECT_EQ(qy::Audio::TakePlayed(), (std::vector<std::string>{"music_1"}));
}

TEST_F(SoundTest, ASecondControllerChangesNothing) {
  auto first = MakeSoundControllerObject(engine());
  auto firstSwipe = SoundController::swipe;
  // Leaves the sound off both live and in the settings. The stored value is set to "en" further
  // down, so a second controller that read it again would be noticed.
  SoundController::UpdateSoundSettings(SS::disabled, MS::current);

  // Another scene places its own controller with its own sources.
  auto other = engine().CreateObject("OtherScene");
  std::array<qy::Ref<qy::AudioSource>, 9> sources;
  for (auto& s : sources) {
    s = engine().CreateObject("src")->AddComponent<qy::AudioSource>();
    // A clip name that the first controller never uses keeps these sources distinct from its own.
    s->clip = std::make_shared<qy::AudioClip>(qy::AudioClip{"other", 1.0, nullptr});
  }
  qy::Settings::SetString("sound", "en");
  other->AddComponent<SoundController>(sources);
  EXPECT_EQ(SoundController::swipe, firstSwipe);
  EXPECT_FALSE(SoundController::soundActive);  // not re-read from the stored "en"

  // A scene builder asking again gets the kept object back: no pile-up across scene loads.
  size_t before = engine().objectCount();
  EXPECT_EQ(MakeSoundControllerObject(engine()), first);
  EXPECT_EQ(engine().objectCount(), before);
  // The extra component stays in its scene without taking over: one is the kept controller and the
  // other belongs to OtherScene.
  EXPECT_EQ(engine().FindObjectsOfType<SoundController>().size(), 2u);
}

TEST_F(SoundTest, SceneBuiltControllerTakesEffectAfterTheBuild) {
  // Both scenes ask for the controller while they are being built, as each load may be the first.
  // After three loads there must still be one, and the same one.
  engine().RegisterScene("Menu", [](qy::Engine& e) { MakeSoundControllerObject(e); });
  engine().RegisterScene("Game", [](qy::Engine& e) { MakeSoundControllerObject(e); });
  engine().LoadSceneNow("Menu");
  EXPECT_TRUE(SoundController::isInited);
  auto kept = engine().Find("SoundController");
  engine().LoadSceneNow("Game");
  engine().LoadSceneNow("Menu");
  EXPECT_EQ(engine().FindObjectsOfType<SoundController>().size(), 1u);
  EXPECT_EQ(engine().Find("SoundController"), kept);
}

TEST_F(SoundTest, SoundStateListsEffectsByName) {
  // Registers the "sound" member that StateMember reads below.
  RegisterSoundAutomation();
  MakeSoundControllerObject(engine());
  // The state reports type names, so this appears as "stoneCrush" although its clip is called
  // "stone".
  SoundController::PlaySound(Type::stoneCrush);
  SoundController::PlaySound(Type::cookie_pop);
  SoundController::PlaySound(Type::swipe);
  auto state = qy::Automation::StateMember("sound");
  EXPECT_EQ(state["soundActive"], true);
  EXPECT_EQ(state["musicActive"], true);
  // Effects only: the music started with the controller is no effect played.
  EXPECT_EQ(state["played"], qy::json::Parse(R"(["stoneCrush", "cookie_pop", "swipe"])"));
  // Reading the state empties its list of effects, so a second read with nothing played in between
  // finds none.
  EXPECT_EQ(qy::Automation::StateMember("sound")["played"].size(), 0u);  // since the last state
}

TEST_F(SoundTest, PlayingThroughAGoneControllerIsSilentNotACrash) {
  auto obj = MakeSoundControllerObject(engine());
  // Destroying the object leaves the static source references empty. The three calls that follow
  // must each cope with that.
  engine().Destroy(obj);
  SoundController::PlaySound(Type::swipe);
  SoundController::SetMusicActive(true);
  SoundController::UpdateSoundSettings(SS::enabled, MS::disabled);
  EXPECT_FALSE(SoundController::swipe);
  // A new controller then takes its place instead of leaving the game silent.
  MakeSoundControllerObject(engine());
  ASSERT_TRUE(SoundController::swipe);
  SoundController::PlaySound(Type::swipe);
  // Only the last entry is checked, because the list was never emptied in this test and still
  // holds the music the first controller started.
  EXPECT_EQ(qy::Audio::TakePlayed().back(), "swipe");
}
