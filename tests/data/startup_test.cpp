// Start-up: the loading chain with its log lines, what replaces missing or broken game data,
// the routine host, the object kept across loads, and the hand-off to the game scene.
#include <filesystem>
#include <optional>

#include "platform/engine.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "tests/data/progress_fixture.hpp"

using namespace game;
using namespace progress_test;

namespace {

// Runs the start-up chain against files written by each test and checks what it leaves behind: the
// records, the log lines, the save text and the static members of Save, SceneConnect and the two
// kept objects. Those statics outlive a single Init, so calling Init twice stands for coming back
// from a level, while FreshProcess or ResetAll stands for starting the program again. The engine
// is stepped by hand, so work that spans frames advances only where a test steps it. The last
// tests run the same files with and without reading ahead and require equal outcomes.
constexpr double kDt = 1.0 / 60.0;

// Keeps the numbers in the order given, so {3, 1, 2} gives an unsorted file with levelCount 3.
// Without settings the key is absent rather than empty, which is the case the defaults have to
// cover.
std::string LevelsJson(std::initializer_list<int> numbers, bool withSettings = true) {
  std::string levels;
  for (int n : numbers) levels += std::string(levels.empty() ? "" : ",") + "{\"levelNum\":" + std::to_string(n) + "}";
  std::string settings = withSettings ? ",\"settings\":{\"delayEnergy\":20}" : "";
  return "{\"levels\":[" + levels + "],\"levelCount\":" + std::to_string(numbers.size()) + settings + "}";
}

// Follows Save::gameData and each level pointer, so it needs a finished load and no null level in
// the record.
std::vector<int32_t> LevelNumbers() {
  std::vector<int32_t> out;
  for (auto& l : Save::gameData->levels) out.push_back(l->levelNum);
  return out;
}

// Gives the progress entries in the record's own order, so a comparison checks the order as well
// as the set of numbers.
std::vector<int32_t> EntryNumbers() {
  std::vector<int32_t> out;
  for (auto& s : Save::saveData->levels) out.push_back(s->levelNum);
  return out;
}

class StartupTest : public ProgressTest {
 protected:
  // Built after the base fixture and destroyed before it, and new for each test, so the count of
  // quitting subscriptions starts over.
  qy::Engine engine;
};

}  // namespace

// [SECTION] The chain

TEST_F(StartupTest, InitLoadsGameDataProgressAndEnergyInOrderWithItsLogLines) {
  const std::string path = UseGameData(LevelsJson({3, 1, 2}));
  // Drops any earlier record, so the numbers checked below can only come from Init.
  Save::gameData.reset();
  qy::LogCapture log;
  Save::Init();
  ASSERT_TRUE(Save::isLoaded) << "the direct read finishes inside Init";
  // The file lists 3, 1, 2: the load sorts the levels by number, and the progress entries come out
  // in that same order.
  EXPECT_EQ(LevelNumbers(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(EntryNumbers(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Save::saveData->levels[0]->status, LevelStatus::enabled);
  ASSERT_NE(Save::EnergyRenewal, nullptr);
  EXPECT_EQ(Save::configuration()->delayEnergy, 20);
  std::vector<std::string> texts;
  for (auto& l : log.lines()) texts.push_back(l.text);
  const std::vector<std::string> expected = {
      "Current platform: android", "TEWST1: android", "filePathAndroid: " + path, "IS WEBREQUEST",
      "readedData: " + LevelsJson({3, 1, 2}), "gameData: ", "gameData - level count: 3"};
  // Matches the expected texts as prefixes, in order, with other lines allowed in between. The
  // index moves on only when a line starts with the next expected text, so if the third one never
  // comes it stays at 2 and the message names that text.
  size_t at = 0;
  for (auto& t : texts)
    if (at < expected.size() && t.rfind(expected[at], 0) == 0) ++at;
  EXPECT_EQ(at, expected.size()) << "missing from " << at << ": " << (at < expected.size() ? expected[at] : "");
  EXPECT_EQ(Save::debugText, "Current platform: android");
  EXPECT_TRUE(Save::gameDataError.empty());
}

TEST_F(StartupTest, GameDataWithoutSettingsGetsTheDefaults) {
  UseGameData(LevelsJson({1, 2}, false));
  Save::Init();
  // LevelsJson writes 20 when it includes settings, so 15 can only be the default.
  EXPECT_EQ(Save::configuration()->delayEnergy, 15);
  EXPECT_FALSE(Save::configuration()->fps);
}

TEST_F(StartupTest, NoGameDataFileStartsWithoutLevels) {
  UseGameDataFile(qy::Files::Join(dir, "nowhere.qy"));
  Save::Init();
  ASSERT_TRUE(Save::isLoaded);
  EXPECT_TRUE(Save::gameData->levels.empty());
  // Settings exist even when no file was read, so code that asks for the configuration needs no
  // loaded levels.
  ASSERT_NE(Save::configuration(), nullptr);
  EXPECT_TRUE(Save::saveData->levels.empty());
  EXPECT_TRUE(Save::gameDataError.empty()) << "a missing file is no broken file";
}

TEST_F(StartupTest, BrokenGameDataStartsWithDefaultsSaysWhyAndKeepsEverySaveEntry) {
  // Compared with the save file character for character at the end, so the key order and spacing
  // here matter as much as the values.
  const std::string save =
      "{\"levels\":[{\"levelNum\":1,\"status\":2,\"stars\":3,\"score\":900},{\"levelNum\":2,\"status\":1,\"stars\":0,"
      "\"score\":0}],\"coins_\":321,\"energy\":5,\"timeToRenewEnergy\":-1,\"closeTime\":\"2026-12-23T08:05:23+01:00\","
      "\"boostersCount\":[1,2,3],\"bombBooster\":0,\"searchBooster\":0,\"multiCandyBooster\":0}";
  WriteSave(save);
  // The text stops after a comma, so it fails in parsing and not later on a wrong type.
  const std::string path = UseGameData("{\"levels\":[{\"levelNum\":1},");
  qy::LogCapture log;
  Save::Init();
  ASSERT_TRUE(Save::isLoaded);
  EXPECT_TRUE(Save::gameData->levels.empty());
  EXPECT_NE(Save::gameDataError.find(path), std::string::npos) << Save::gameDataError;
  EXPECT_NE(Save::gameDataError.find("not valid JSON"), std::string::npos) << Save::gameDataError;
  EXPECT_TRUE(log.Contains(Save::gameDataError, qy::LogLevel::error));
  EXPECT_TRUE(log.Contains("fim ex", qy::LogLevel::info));
  EXPECT_EQ(EntryNumbers(), (std::vector<int32_t>{1, 2}));
  // No level has number 1 here, but OpenScene also writes the progress, so this is where entries
  // without a matching level could be lost from the file.
  SceneConnect::OpenScene(1);
  EXPECT_EQ(FileText(), save);
}

TEST_F(StartupTest, APackagedFileRequestFinishesOnALaterFrame) {
  const std::string path = qy::Files::Join(dir, "packaged.qy");
  ASSERT_TRUE(qy::Files::WriteAllText(path, LevelsJson({1, 2})));
  // The prefix sends the load through a request instead of the direct read, which is why Init
  // returns before the data is there.
  UseGameDataFile("jar:file://" + path);
  qy::LogCapture log;
  Save::Init();
  EXPECT_FALSE(Save::isLoaded);
  // Bounded at five frames, so a request that never finishes fails the assertion below and does
  // not hang the test.
  for (int k = 0; k < 5 && !Save::isLoaded; ++k) engine.Step(kDt);
  ASSERT_TRUE(Save::isLoaded);
  EXPECT_EQ(LevelNumbers(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(log.Count("IS WEBREQUEST"), 2u);
}

TEST_F(StartupTest, EveryInitAddsThePlatformLineAndAQuittingSubscription) {
  UseGameData(LevelsJson({1}));
  Save::Init();
  Save::Init();
  // The line is appended without a separator and the text is not cleared by a second Init, so
  // anything that shows it has to cope with repeats.
  EXPECT_EQ(Save::debugText, "Current platform: androidCurrent platform: android");
  EXPECT_EQ(engine.quitting.size(), 2u);
}

TEST_F(StartupTest, TheQuittingNoticeWritesTheProgress) {
  UseGameData(LevelsJson({1, 2}));
  Save::Init();
  Save::saveData->SetCoins(4321);
  // The subscription is made by Init, so the notice writes progress only on an engine for which
  // Init has run.
  engine.NotifyQuit();
  EXPECT_NE(FileText().find("\"coins_\":4321"), std::string::npos);
}

TEST_F(StartupTest, AReloadReadsTheFileAfterWritingWhatChangedSinceTheLastWrite) {
  UseGameData(LevelsJson({1, 2}));
  Save::Init();
  auto first = Save::saveData;
  Save::saveData->boostersCount = {0, 4, 0};  // changed in a level, no write since
  Save::Init();
  // Compares the record objects, not their contents: the second Init must bring a new one even
  // though the values in it are equal.
  EXPECT_NE(Save::saveData, first) << "a record read from the file again";
  // The new record comes from the file, so the 4 survives only if the old record was written
  // before the read. In the other order the counts from the last write would come back.
  EXPECT_EQ(Save::saveData->boostersCount, (std::array<int32_t, 3>{0, 4, 0}));
}

TEST_F(StartupTest, EnergyIsCaughtUpOnlyOncePerProcess) {
  UseGameData(LevelsJson({1}));
  Save::Init();
  auto timer = Save::EnergyRenewal;
  Save::Init();
  // The same timer object must stay, so a second Init neither replaces the running countdown nor
  // credits the time away twice.
  EXPECT_EQ(Save::EnergyRenewal, timer);
}

// [SECTION] The hand-off

TEST_F(StartupTest, OpenSceneHandsOverTheLevelAfterWritingTheProgress) {
  // Two records share number 2, at index 1 and index 2, so the search has to choose between them.
  UseGameData("{\"levels\":[{\"levelNum\":1},{\"levelNum\":2,\"goals\":5},{\"levelNum\":2,\"goals\":9}]}");
  Save::Init();
  Save::saveData->SetCoins(77);
  SceneConnect::OpenScene(5);
  EXPECT_EQ(SceneConnect::GetLevelData(), nullptr) << "no level 5: nothing handed over";
  EXPECT_NE(FileText().find("\"coins_\":77"), std::string::npos) << "written all the same";
  SceneConnect::OpenScene(2);
  auto handed = SceneConnect::GetLevelData();
  ASSERT_NE(handed, nullptr);
  EXPECT_EQ(handed->levelNum, 2);
  EXPECT_EQ(handed->levelInfo, Save::gameData->levels[2]) << "with duplicate numbers the last one wins";
  // A failed call leaves the earlier result in place, so a non-null GetLevelData does not prove
  // that the latest OpenScene found its level.
  SceneConnect::OpenScene(5);
  EXPECT_EQ(SceneConnect::GetLevelData(), handed) << "an unknown number keeps the last hand-off";
}

TEST_F(StartupTest, OpenSceneWithoutGameDataSaysItCantLoad) {
  // Null is a different state from the empty record that a missing file leaves: here there is
  // nothing to search at all.
  Save::gameData.reset();
  qy::LogCapture log;
  SceneConnect::OpenScene(1);
  EXPECT_TRUE(log.Contains("[Quimbly Editor] Can't load game scene.", qy::LogLevel::error));
}

// [SECTION] Routine host and the object kept across loads

TEST_F(StartupTest, TheRoutineHostIsMadeOnceAndSurvivesSceneLoads) {
  // The scene builds nothing, so a host found after the load must be the one made before it.
  engine.RegisterScene("A", [](qy::Engine&) {});
  auto host = CoroutineManager::coroutineManager();
  ASSERT_TRUE(host);
  EXPECT_EQ(host->object().name(), "CoroutineManager");
  EXPECT_EQ(CoroutineManager::coroutineManager(), host);
  engine.LoadSceneNow("A");
  EXPECT_TRUE(host.alive());
  EXPECT_EQ(CoroutineManager::coroutineManager(), host);
}

TEST_F(StartupTest, TwoRoutineHostsStartNothing) {
  // Both are added by hand, since asking for the host through coroutineManager() hands back the
  // existing one.
  engine.CreateObject("one")->AddComponent<CoroutineManager>();
  engine.CreateObject("two")->AddComponent<CoroutineManager>();
  qy::LogCapture log;
  bool ran = false;
  // The flag comes in as a parameter, which is copied into the coroutine's frame; a capture would
  // stay in the lambda object. The check below also relies on a routine not running its body when
  // it is merely created.
  auto r = [](bool* flag) -> qy::Routine { *flag = true; co_return; };
  CoroutineManager::CoroutineStart(r(&ran));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.Contains("[Quimbly Editor] Only 1 gameObject on scene can have 'CoroutineManager' script on it!",
                           qy::LogLevel::error));
}

TEST_F(StartupTest, TheFirstCrossSceneObjectStaysAndLaterCopiesRemoveThemselves) {
  // Each load of this scene makes another Keeper, so the second load brings a copy beside the one
  // that was kept.
  engine.RegisterScene("A", [](qy::Engine& e) { e.CreateObject("Keeper")->AddComponent<CrossSceneController>(); });
  engine.LoadSceneNow("A");
  auto first = CrossSceneController::Instance;
  ASSERT_TRUE(first);
  engine.LoadSceneNow("A");
  // Gives the copy a frame to go before the objects are counted.
  engine.Step(kDt);
  EXPECT_TRUE(first.alive());
  EXPECT_EQ(CrossSceneController::Instance, first);
  int keepers = 0;
  for (auto& o : engine.objects())
    if (o->alive() && o->name() == "Keeper") ++keepers;
  EXPECT_EQ(keepers, 1);
}

TEST_F(StartupTest, OneResetPutsTheWholeStoreBackAsAFreshProcessFindsIt) {
  UseGameData(LevelsJson({1, 2}));
  // The calls up to the reset give it something to clear: records, timer, hand-off and kept
  // object. Without them several checks below would hold from the start.
  Save::Init();
  Save::SetEnergyCount(2);
  SceneConnect::OpenScene(1);
  engine.CreateObject("Keeper")->AddComponent<CrossSceneController>();
  qy::RunState::ResetAll();
  EXPECT_EQ(Save::saveData, nullptr);
  EXPECT_TRUE(Save::currentSavePath.empty());
  EXPECT_EQ(Save::EnergyRenewal, nullptr);
  EXPECT_FALSE(Save::isCalled);
  EXPECT_FALSE(Save::isLoaded);
  EXPECT_TRUE(Save::debugText.empty());
  EXPECT_FALSE(CoroutineManager::cor);
  EXPECT_FALSE(CrossSceneController::Instance);
  EXPECT_EQ(SceneConnect::returnData, nullptr);
}

// [SECTION] Reading the game data ahead

namespace {

// What a start-up leaves that anyone can see: its log, the records, the map's texts.
struct Outcome {
  std::vector<std::string> log;
  std::string gameData, error, debug;
  std::vector<int32_t> entries;
};

// The log capture opens before the read-ahead, so a line logged early, late or twice shows up as a
// difference. The load must finish inside Init, because the progress entries are read straight
// after it.
Outcome InitOnce(bool readAhead) {
  qy::LogCapture log;
  if (readAhead) Save::ReadGameDataAhead();
  Save::Init();
  Outcome o;
  for (auto& l : log.lines()) o.log.push_back((l.level == qy::LogLevel::error ? "error: " : "info: ") + l.text);
  // Written out as text because the two runs hold separate record objects, whose pointers could
  // not be compared.
  o.gameData = Save::gameData ? qy::json::Write(*Save::gameData) : "none";
  o.error = Save::gameDataError;
  o.debug = Save::debugText;
  o.entries = EntryNumbers();
  return o;
}

}  // namespace

TEST_F(StartupTest, GameDataReadAheadStartsUpExactlyAsReadingItInInit) {
  const std::string packaged = qy::Files::ReadAllText(qy::Files::Join(qy::Folders::assets(), "data.qy")).value_or("");
  // An empty text would turn the first case into a repeat of the empty file.
  ASSERT_FALSE(packaged.empty());
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: no file at all
  };
  const Case cases[] = {
      {"the packaged levels", packaged},
      {"levels out of order, a null one and level problems",
       "{\"levels\":[{\"levelNum\":3,\"fieldWidth\":0},null,{\"levelNum\":1,\"levelColors\":[\"nope\"],"
       "\"starScore\":[5]}],\"levelCount\":2}"},
      {"text that is not JSON", "{\"levels\":[{\"levelNum\":1},"},
      {"a wrong type", "{\"levels\":[{\"levelNum\":\"one\"}]}"},
      {"an empty file", ""},
      {"no file", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both runs use the same path, since the log and error texts contain it and would otherwise
    // differ.
    const std::string path = qy::Files::Join(dir, "ahead.qy");
    // Gives both runs the same start. Without the removals the second run would load the progress
    // written by the first, and the case with no file would read the text left by the case before
    // it.
    auto prepare = [&] {
      FreshProcess();
      std::filesystem::remove(SavePath());
      std::filesystem::remove(path);
      // A failed assertion here leaves only the lambda, so the runs below still go on with the
      // failure recorded.
      if (c.text) {
        ASSERT_TRUE(qy::Files::WriteAllText(path, *c.text));
      }
      UseGameDataFile(path);
    };
    prepare();
    const Outcome plain = InitOnce(false);
    prepare();
    const Outcome ahead = InitOnce(true);
    EXPECT_EQ(ahead.log, plain.log);
    EXPECT_EQ(ahead.gameData, plain.gameData);
    EXPECT_EQ(ahead.error, plain.error);
    EXPECT_EQ(ahead.debug, plain.debug);
    EXPECT_EQ(ahead.entries, plain.entries);
    EXPECT_TRUE(Save::isLoaded);
  }
}

TEST_F(StartupTest, OnlyTheFirstInitOfTheSameFileTakesTheReadAhead) {
  const std::string path = UseGameData(LevelsJson({1, 2}));
  Save::ReadGameDataAhead();
  Save::Init();
  EXPECT_EQ(LevelNumbers(), (std::vector<int32_t>{1, 2}));
  // Back from a level the file is read again, as it is now.
  ASSERT_TRUE(qy::Files::WriteAllText(path, LevelsJson({4, 5, 6})));
  // The first Init used up what was read ahead, so this one must see 4, 5, 6; a result kept for
  // reuse would give 1, 2 again.
  Save::Init();
  EXPECT_EQ(LevelNumbers(), (std::vector<int32_t>{4, 5, 6}));

  // A read-ahead of another file is left alone.
  FreshProcess();
  UseGameData(LevelsJson({7}));
  Save::ReadGameDataAhead();
  const std::string other = qy::Files::Join(dir, "other.qy");
  ASSERT_TRUE(qy::Files::WriteAllText(other, LevelsJson({8, 9})));
  // The path now differs from the one read ahead, so Init has to read the new file and not hand
  // out level 7.
  UseGameDataFile(other);
  Save::Init();
  EXPECT_EQ(LevelNumbers(), (std::vector<int32_t>{8, 9}));

  // And one that nobody took goes with the reset.
  FreshProcess();
  const std::string again = UseGameData(LevelsJson({10}));
  Save::ReadGameDataAhead();
  FreshProcess();
  // The path is the same as the one read ahead, so only the reset can explain finding 11 and not
  // 10.
  ASSERT_TRUE(qy::Files::WriteAllText(again, LevelsJson({11})));
  UseGameDataFile(again);
  Save::Init();
  EXPECT_EQ(LevelNumbers(), (std::vector<int32_t>{11}));
}
