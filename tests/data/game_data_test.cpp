// The game-data records: reading an editor's file, writing them back, the level sort, loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "data/save.hpp"
#include "data/scene_connect.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"

using namespace game;
using Level = Save::Level;

namespace {

// QY_TEST_FIXTURES has to be defined by the build as a string holding the fixture directory,
// without a trailing slash.
std::string Fixture(const std::string& name) { return std::string(QY_TEST_FIXTURES) + "/" + name; }

// Owns a file for the length of a scope: the constructor writes it and the destructor deletes it,
// so the object must outlive every use of its path.
struct TempFile {
  std::string path;
  explicit TempFile(const std::string& text) {
    // The process id keeps test runs side by side apart, and the counter keeps the files within
    // one run apart.
    static int n = 0;
    path = (std::filesystem::temp_directory_path() /
            ("qy-data-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + ".qy")).string();
    // EXPECT and not ASSERT, because a fatal assertion returns from its function with a value,
    // which a constructor does not allow.
    EXPECT_TRUE(qy::Files::WriteAllText(path, text));
  }
  ~TempFile() { std::filesystem::remove(path); }
};

std::shared_ptr<Level> LevelNumbered(int32_t n) {
  auto l = std::make_shared<Level>();
  l->levelNum = n;
  return l;
}

// Reads through each pointer, so the list must hold no null entries.
std::vector<int32_t> Numbers(const std::vector<std::shared_ptr<Level>>& levels) {
  std::vector<int32_t> out;
  for (auto& l : levels) out.push_back(l->levelNum);
  return out;
}

}  // namespace

// [SECTION] Constructors and defaults

TEST(GameDataRecords, ConstructorsGiveZerosAndNone) {
  Level l;
  // The constructor makes three zeros, not an empty list. A level whose file lacks starScore
  // therefore ends up with three entries, as the reading test below relies on.
  EXPECT_EQ(l.starScore, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(l.levelNum, 0);
  EXPECT_TRUE(l.savedBlock.empty());
  Save::ConfigurationSettings c;
  EXPECT_FALSE(c.sortingLevelsInMenu);
  EXPECT_EQ(c.delayEnergy, 0);
  EXPECT_EQ(c.adConfig, nullptr);
  Save::GameData g;
  EXPECT_TRUE(g.levels.empty());
  EXPECT_EQ(g.settings, nullptr);
}

TEST(GameDataRecords, DefaultConfigHasTheShippedValuesAndSaysSo) {
  qy::LogCapture log;
  // The defaults come from this function and not from the constructor, which leaves
  // sortingLevelsInMenu false, delayEnergy 0 and adConfig null.
  auto c = Save::ConfigurationSettings::SetDefaultConfig();
  EXPECT_TRUE(c->sortingLevelsInMenu);
  EXPECT_FALSE(c->randomizePositionOfIcons);
  EXPECT_FALSE(c->fps);
  EXPECT_EQ(c->delayEnergy, 15);
  EXPECT_TRUE(c->rateUsLink.empty());
  EXPECT_FLOAT_EQ(c->distance, 130.0f);
  EXPECT_FLOAT_EQ(c->size, 0.82f);
  ASSERT_NE(c->adConfig, nullptr);
  EXPECT_TRUE(log.Contains("[Quimbly Editor] Default config setted.", qy::LogLevel::info));
  using A = Advert::AdConfig;
  const auto& ad = *c->adConfig;
  EXPECT_FALSE(ad.unityAdsEnable || ad.adMobEnable || ad.banner.enabled || ad.rewardedVideoOpt.enabled);
  // The order matters: entry k of the interstitial list belongs to the k-th place here.
  const A::ShowPlace places[] = {A::ShowPlace::afterLose, A::ShowPlace::afterWin, A::ShowPlace::afterMenuLoad};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_FALSE(ad.interstitial[k].enabled);
    EXPECT_EQ(ad.interstitial[k].showPlace, places[k]);
    EXPECT_EQ(ad.interstitial[k].serv, Advert::AdServices::both);
    EXPECT_EQ(ad.interstitial[k].interval, 3);
  }
  EXPECT_EQ(ad.banner.serv, Advert::AdServices::both);
  EXPECT_EQ(ad.rewardedVideoOpt.serv, Advert::AdServices::both);

  auto g = Save::GameData::SetDefualt();
  EXPECT_TRUE(g->levels.empty());
  EXPECT_EQ(g->levelCount, 0);
  // A GameData built by its constructor has null settings, while this one comes with the full
  // default configuration.
  ASSERT_NE(g->settings, nullptr);
  EXPECT_EQ(g->settings->delayEnergy, 15);
}

// [SECTION] Reading an editor's file

TEST(GameDataFile, ReadsTheEditorsFileWithMarkNullsUnknownAndMissingMembers) {
  auto text = qy::Files::ReadAllText(Fixture("editor_export.qy"));
  ASSERT_TRUE(text);
  // Guards the fixture: if an editor dropped the mark, the read below would still pass but no
  // longer cover it. The cast is needed because plain char may be signed, and 0xEF would then
  // compare as a negative number.
  ASSERT_EQ(static_cast<unsigned char>((*text)[0]), 0xEF);  // the fixture starts with a byte-order mark
  Save::GameData g;
  std::string error;
  ASSERT_TRUE(qy::json::TryRead(*text, g, &error)) << error;

  ASSERT_EQ(g.levels.size(), 3u);
  EXPECT_EQ(g.levelCount, 3);
  // TryRead keeps the file's order, here levels 3, 1, 2. Sorting is done by LoadGameDataFile, not
  // by the reader.
  const Level& three = *g.levels[0];
  EXPECT_EQ(three.levelNum, 3);
  EXPECT_EQ(three.fieldWidth, 3);
  EXPECT_EQ(three.fieldHeight, 2);
  EXPECT_EQ(three.goals, 12);
  EXPECT_EQ(three.lvlSuperComplete, 80);
  EXPECT_EQ(three.comment, "");  // null
  ASSERT_EQ(three.savedBlock.size(), 6u);
  EXPECT_EQ(three.savedBlock[0], (Save::BlockTriple{0, 0, 9}));
  EXPECT_EQ(three.savedBlock[3], (Save::BlockTriple{1, 0, 0}));  // unknown "w" ignored
  EXPECT_EQ(three.target, (std::vector<int32_t>{0, 12, 0, 0, 5}));
  EXPECT_EQ(three.levelColors.size(), 3u);
  EXPECT_EQ(three.starScore, (std::vector<int32_t>{300, 600, 900}));

  // Missing members keep the constructor's values.
  const Level& one = *g.levels[1];
  EXPECT_EQ(one.maxScore, 0);
  EXPECT_TRUE(one.target.empty());
  EXPECT_EQ(one.starScore, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(one.savedBlock[1], (Save::BlockTriple{0, 1, 0}));  // no "z"

  // Null lists read as empty.
  const Level& two = *g.levels[2];
  EXPECT_TRUE(two.savedBlock.empty());
  EXPECT_TRUE(two.target.empty());
  // A null replaces the constructor's three zeros with an empty list, whereas the missing
  // starScore of level 1 keeps them. LoadGameDataFile reports level 2 for this.
  EXPECT_TRUE(two.starScore.empty());

  ASSERT_NE(g.settings, nullptr);
  const auto& s = *g.settings;
  EXPECT_TRUE(s.fps);
  EXPECT_EQ(s.delayEnergy, 20);
  EXPECT_EQ(s.rateUsLink, "");
  EXPECT_FALSE(s.sortingLevelsInMenu);  // missing: the constructor's false, not the default's true
  EXPECT_FLOAT_EQ(s.size, 1.25f);
  ASSERT_NE(s.adConfig, nullptr);
  EXPECT_TRUE(s.adConfig->unityAdsEnable);
  EXPECT_EQ(s.adConfig->unityAdsID, "game-123");
  EXPECT_TRUE(s.adConfig->interstitial[0].enabled);
  EXPECT_EQ(s.adConfig->interstitial[0].showPlace, Advert::AdConfig::ShowPlace::afterWin);
  EXPECT_EQ(s.adConfig->interstitial[0].serv, Advert::AdServices::adMob);
  EXPECT_EQ(s.adConfig->interstitial[0].interval, 2);
  EXPECT_EQ(s.adConfig->interstitial[1].interval, 0);  // null slot
  EXPECT_EQ(s.adConfig->interstitial[2].interval, 0);  // absent slot: still three entries
  EXPECT_EQ(s.adConfig->rewardedVideoOpt.rewardedAdvertisementReward, 50);
}

TEST(GameDataFile, WriteThenReadKeepsEveryValueAndTheMemberOrder) {
  auto g = Save::LoadGameDataFile(Fixture("editor_export.qy"));
  ASSERT_NE(g, nullptr);
  // Comparing the two texts covers each member that is written without naming it. A member that
  // Write left out would be absent from both, so the key lists below check the names as well.
  std::string once = qy::json::Write(*g);
  Save::GameData back;
  qy::json::Read(once, back);
  EXPECT_EQ(qy::json::Write(back), once);

  auto root = qy::json::Parse(once);
  std::vector<std::string> rootKeys, levelKeys, settingKeys, adKeys;
  for (auto& [k, v] : root.items()) rootKeys.push_back(k);
  // Loading has sorted the levels, so entry 0 is level 1 and not level 3, which stands first in
  // the file.
  for (auto& [k, v] : root["levels"][0].items()) levelKeys.push_back(k);
  for (auto& [k, v] : root["settings"].items()) settingKeys.push_back(k);
  for (auto& [k, v] : root["settings"]["adConfig"].items()) adKeys.push_back(k);
  EXPECT_EQ(rootKeys, (std::vector<std::string>{"levels", "levelCount", "settings"}));
  EXPECT_EQ(levelKeys, (std::vector<std::string>{"levelNum", "fieldWidth", "fieldHeight", "goals", "maxScore",
                                                 "candyReward", "goalReward", "lvlComplete", "lvlCompleteAgain",
                                                 "lvlSuperComplete", "comment", "savedBlock", "target",
                                                 "levelColors", "starScore"}));
  EXPECT_EQ(settingKeys, (std::vector<std::string>{"sortingLevelsInMenu", "randomizePositionOfIcons", "fps",
                                                   "delayEnergy", "rateUsLink", "distance", "size", "adConfig"}));
  EXPECT_EQ(adKeys.size(), 13u);
  EXPECT_EQ(adKeys.front(), "unityAdsEnable");
  EXPECT_EQ(adKeys.back(), "rewardedVideoOpt");
  EXPECT_EQ(root["levels"][0]["savedBlock"][0], qy::json::Parse(R"({"x":0,"y":0,"z":3})"));
  // The list is written at its full length of three, although the file gives only two slots and
  // one of those is null.
  EXPECT_EQ(root["settings"]["adConfig"]["interstitial"].size(), 3u);
}

// [SECTION] The level sort

TEST(LevelSort, PutsLevelsInAscendingNumberInPlace) {
  struct Case {
    std::vector<int32_t> in, out;
  };
  // The last row spans more than an int32_t can hold: a comparison by subtraction would overflow
  // on 2147483647 and -4 and could put them in the wrong order.
  const Case cases[] = {
      {{3, 1, 2}, {1, 2, 3}},
      {{}, {}},
      {{7}, {7}},
      {{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
      {{2, 9, 2, 1, 9}, {1, 2, 2, 9, 9}},
      {{-4, 2147483647, 0}, {-4, 0, 2147483647}},
  };
  for (auto& c : cases) {
    std::vector<std::shared_ptr<Level>> levels;
    for (int32_t n : c.in) levels.push_back(LevelNumbered(n));
    // Taken before the sort, so a list that was rebuilt in new storage would show by its address.
    auto* storage = levels.data();
    Save::SortLevels(levels);
    EXPECT_EQ(Numbers(levels), c.out);
    EXPECT_EQ(levels.data(), storage);  // the list itself, not a copy
  }
}

TEST(LevelSort, DuplicateNumbersBothStayAndSitTogether) {
  std::vector<std::shared_ptr<Level>> levels{LevelNumbered(3), LevelNumbered(2), LevelNumbered(1), LevelNumbered(2)};
  // These copies keep hold of the two levels numbered 2, so they can be told apart after the sort.
  // Either order is accepted: the sort need not be stable, but it must not lose one or repeat the
  // other.
  auto a = levels[1], b = levels[3];
  Save::SortLevels(levels);
  EXPECT_EQ(Numbers(levels), (std::vector<int32_t>{1, 2, 2, 3}));
  EXPECT_TRUE((levels[1] == a && levels[2] == b) || (levels[1] == b && levels[2] == a));
}

// [SECTION] Loading a file

TEST(GameDataLoad, SortsLevelsAndReportsEachLevelsProblems) {
  // The capture has to exist before the load, since the problems are logged while the file is
  // loaded. They do not make the load fail: level 2 is reported and still stays in the list.
  qy::LogCapture log;
  std::string error;
  auto g = Save::LoadGameDataFile(Fixture("editor_export.qy"), &error);
  ASSERT_NE(g, nullptr) << error;
  EXPECT_EQ(Numbers(g->levels), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(g->settings->delayEnergy, 20);  // the file's settings, not the defaults
  // Level 2 has no starScore; the others are clean.
  EXPECT_TRUE(log.Contains("[Quimbly Editor] Level 2: starScore has 0 entries", qy::LogLevel::error));
  EXPECT_EQ(log.Count("Level 1:"), 0u);
  EXPECT_EQ(log.Count("Level 3:"), 0u);
}

TEST(GameDataLoad, FileWithoutSettingsGetsTheDefaults) {
  auto g = Save::LoadGameDataFile(Fixture("no_settings.qy"));
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->settings, nullptr);
  EXPECT_EQ(g->settings->delayEnergy, 15);
  EXPECT_FALSE(g->settings->fps);
  // True here because the whole settings object is missing and the defaults stand in for it.
  // Settings that are present but lack this member read as false, as the editor's file shows.
  EXPECT_TRUE(g->settings->sortingLevelsInMenu);
  EXPECT_EQ(Numbers(g->levels), (std::vector<int32_t>{1, 2}));
}

TEST(GameDataLoad, UnusableFilesAreRefusedWithAReason) {
  struct Case {
    const char* text;  // nullptr: no file at all
    const char* reason;
  };
  // The reasons are fragments of the full message. A file with only a byte-order mark and blanks
  // counts as empty, and an error in a value names its path from the root, such as
  // levels[0].savedBlock[0].x.
  const Case cases[] = {
      {nullptr, "no such file"},
      {"", "the file is empty"},
      {"\xEF\xBB\xBF  \n", "the file is empty"},
      {"{\"levels\": [", "not valid JSON"},
      {"levels: 3", "not valid JSON"},
      {"[1, 2]", "expected an object"},
      {"{\"levels\": {\"levelNum\": 1}}", "levels: expected a list"},
      {"{\"levels\": [{\"levelNum\": \"one\"}]}", "levels[0].levelNum: expected a whole number"},
      {"{\"levels\": [{\"savedBlock\": [{\"x\": 1.5}]}]}", "levels[0].savedBlock[0].x"},
  };
  for (auto& c : cases) {
    std::string error;
    std::shared_ptr<Save::GameData> g;
    if (c.text) {
      // The file lives only to the end of this block, so the load has to happen inside it.
      TempFile f(c.text);
      g = Save::LoadGameDataFile(f.path, &error);
    } else {
      g = Save::LoadGameDataFile("/nonexistent/quimbly/data.qy", &error);
    }
    EXPECT_EQ(g, nullptr) << (c.text ? c.text : "(missing)");
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the prefix.
    EXPECT_EQ(error.rfind("[Quimbly Editor] Game data ", 0), 0u) << error;
  }
}

// What is no regular file is refused from its kind, unread: /dev/zero never ends, a FIFO
// blocks its reader until a writer comes.
TEST(GameDataLoad, WhatIsNoRegularFileOrTooLargeIsRefusedUnread) {
  // The process id in the name keeps runs side by side from meeting in the same directory, where
  // the second mkfifo would fail because the name already exists.
  auto dir = std::filesystem::temp_directory_path() / ("qy-kinds-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "fifo.qy").string(), big = (dir / "big.qy").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TempFile f("{}");
  // One byte over the limit: 64 * 1024 * 1024 is 67108864, so the message below must say 67108865.
  std::filesystem::resize_file(f.path, qy::Files::kMaxReadBytes + 1);  // sparse: no disk used
  struct Case { std::string path; const char* reason; };
  const Case cases[] = {
      {"/dev/zero", "is a device, not a regular file"},
      {fifo, "is a FIFO, not a regular file"},
      {dir.string(), "is a directory, not a file"},
      {f.path, "is 67108865 bytes, more than the 64 MB a file may be"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_EQ(Save::LoadGameDataFile(c.path, &error), nullptr) << c.path;
    // The whole message is compared, not a fragment: prefix, path, then the reason for this kind
    // of file.
    EXPECT_EQ(error, "[Quimbly Editor] Game data " + c.path + ": " + c.reason);
  }
  std::filesystem::remove_all(dir);
}

TEST(GameDataLoad, NullLevelEntriesAreLeftOutWithALine) {
  qy::LogCapture log;
  // Nulls stand at both ends of the list, so removal has to work at the first and the last entry.
  // The level between them must remain, and each null gets its own log line, hence the count of 2.
  TempFile f(R"({"levels": [null, {"levelNum": 2, "fieldWidth": 1, "fieldHeight": 1, "goals": 1,
                 "levelColors": ["#fff", "#000"], "savedBlock": [{"x": 0, "y": 0, "z": 3}]}, null]})");
  auto g = Save::LoadGameDataFile(f.path);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Numbers(g->levels), (std::vector<int32_t>{2}));
  EXPECT_EQ(log.Count("is null and is left out"), 2u);
}

TEST(GameDataLoad, ANullRootGivesNoLevelsAndDefaultSettings) {
  TempFile f("null");
  // A root of null counts as an object with nothing in it and gets the default settings. An empty
  // file, by contrast, is refused.
  auto g = Save::LoadGameDataFile(f.path);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->levels.empty());
  EXPECT_EQ(g->settings->delayEnergy, 15);
}

// [SECTION] Statics

TEST(GameDataStatics, ConfigurationIsTheGameDatasSettings) {
  // Save::gameData is shared by the whole process, so the test puts the old value back at the end
  // for those that follow.
  auto saved = Save::gameData;
  Save::gameData = nullptr;
  EXPECT_EQ(Save::configuration(), nullptr);
  auto c = Save::ConfigurationSettings::SetDefaultConfig();
  // With no game data present, this creates one to hold the settings. Both ways of reaching them
  // then give the very object passed in, not a copy, so a change through one shows through the
  // other.
  Save::SetConfiguration(c);
  ASSERT_NE(Save::gameData, nullptr);
  EXPECT_EQ(Save::gameData->settings, c);
  EXPECT_EQ(Save::configuration(), c);
  Save::gameData = saved;
}

TEST(GameDataStatics, HandOffHoldsTheRecordItself) {
  auto saved = SceneConnect::returnData;
  SceneConnect::returnData = nullptr;
  // With nothing handed over, the getter gives null, so a caller has to check before reading the
  // level.
  EXPECT_EQ(SceneConnect::GetLevelData(), nullptr);
  auto level = LevelNumbered(4);
  SceneConnect::returnData = std::make_shared<SceneConnect::LevelData>(level, 4);
  ASSERT_NE(SceneConnect::GetLevelData(), nullptr);
  // Compares pointers: the receiving scene gets the same level record, and what it changes there
  // is seen by all other holders.
  EXPECT_EQ(SceneConnect::GetLevelData()->levelInfo, level);
  EXPECT_EQ(SceneConnect::GetLevelData()->levelNum, 4);
  SceneConnect::returnData = saved;
}
