// The player's progress: fresh progress, coins, won levels, the status repair, and the save file
// as it is read, repaired and written.
#include <filesystem>
#include <vector>

#include "platform/json.hpp"
#include "platform/log.hpp"
#include "tests/data/progress_fixture.hpp"

using namespace game;
using namespace progress_test;
using Slot = Save::SaveSlot;

namespace {

std::string Fixture(const std::string& name) { return std::string(QY_TEST_FIXTURES) + "/" + name; }

// Every entry, in order; written as the constructor takes them: (levelNum, status, score, stars).
std::vector<Slot> Entries() {
  // The entries are copied, so a result compares by value and later changes to the progress don't
  // reach it.
  std::vector<Slot> out;
  for (auto& s : Save::saveData->levels) out.push_back(*s);
  return out;
}

// Stars come before score here and in the file, while the Slot constructor takes score first:
// Entry(1, 2, 3, 99) reads back as Slot{1, C, 99, 3}.
std::string Entry(int num, int status, int stars = 0, int score = 0) {
  return "{\"levelNum\":" + std::to_string(num) + ",\"status\":" + std::to_string(status) + ",\"stars\":" +
         std::to_string(stars) + ",\"score\":" + std::to_string(score) + "}";
}

// The rest goes in just before the closing brace, so it has to begin with a comma. The booster
// keys are left out, which makes a loaded text differ from the one written back.
std::string SaveWith(const std::string& levels, const std::string& rest = "") {
  return "{\"levels\":[" + levels + "],\"coins_\":500,\"energy\":5,\"timeToRenewEnergy\":-1," +
         "\"closeTime\":\"2026-12-23T08:05:23+01:00\"" + rest + "}";
}

}  // namespace

namespace game::Save {
// GoogleTest finds this through the namespace of SaveSlot, so it has to stay in game::Save; failed
// comparisons then print fields instead of raw bytes.
void PrintTo(const SaveSlot& s, std::ostream* os) {
  *os << "{level " << s.levelNum << ", status " << int(s.status) << ", score " << s.score << ", stars " << s.stars << "}";
}
}  // namespace game::Save

namespace {

// The save file holds these as numbers: locked is 0, enabled is 1 and completed is 2.
constexpr auto L = LevelStatus::locked;
constexpr auto E = LevelStatus::enabled;
constexpr auto C = LevelStatus::completed;

}  // namespace

// [SECTION] Fresh progress

TEST_F(ProgressTest, FirstStartWritesOneEntryPerLevelWithTheFirstEnabled) {
  qy::LogCapture log;
  Save::InitSavedData();
  EXPECT_EQ(Entries(), (std::vector<Slot>{{1, E, 0, 0}, {2, L, 0, 0}, {3, L, 0, 0}}));
  EXPECT_TRUE(log.lines().empty());  // a missing file is a first start, not a fault
  // The whole file, closeTime aside, in the order the records list their fields.
  std::string text = FileText();
  // The time stamp differs on each run, so it is cut out and checked apart. The searched text is
  // 14 characters long, hence at + 14 for the first character of the date.
  auto at = text.find(",\"closeTime\":\"");
  ASSERT_NE(at, std::string::npos) << text;
  auto end = text.find('"', at + 14);
  // The cut runs from the comma before the key to the date's closing quote, which leaves valid
  // JSON on both sides.
  EXPECT_EQ(text.substr(0, at) + text.substr(end + 1),
            "{\"levels\":[" + Entry(1, 1) + "," + Entry(2, 0) + "," + Entry(3, 0) +
                "],\"coins_\":10000,\"energy\":5,\"timeToRenewEnergy\":-1,\"boostersCount\":[0,0,0],"
                "\"bombBooster\":0,\"searchBooster\":0,\"multiCandyBooster\":0}");
  auto stamp = qy::DateTime::ParseIso(text.substr(at + 14, end - at - 14));
  ASSERT_TRUE(stamp);
  // Five seconds leave room for a slow machine between the write and this check.
  EXPECT_LT(std::abs(qy::DateTime::SecondsBetween(*stamp, qy::DateTime::Now())), 5.0);
}

TEST_F(ProgressTest, TheFirstLevelIsEnabledWhateverItsNumberAndTheRepairLeavesIt) {
  Save::gameData = GameDataOf({7, 8});
  Save::InitSavedData();
  std::string before = FileText();
  // The repair looks for a locked level numbered 1, which is absent here, and level 7 is enabled
  // but not completed, so level 8 stays locked.
  Save::saveData->LevelsCollisionRemove();
  EXPECT_EQ(Entries(), (std::vector<Slot>{{7, E, 0, 0}, {8, L, 0, 0}}));
  EXPECT_EQ(FileText(), before);
}

TEST_F(ProgressTest, DuplicateLevelNumbersEachGetAnEntry) {
  // Entries are made per level in the list, not per distinct number, so four levels give four
  // entries.
  Save::gameData = GameDataOf({1, 2, 2, 3});
  Save::InitSavedData();
  EXPECT_EQ(Entries(), (std::vector<Slot>{{1, E, 0, 0}, {2, L, 0, 0}, {2, L, 0, 0}, {3, L, 0, 0}}));
}

TEST_F(ProgressTest, NoGameDataGivesAProgressWithoutEntries) {
  // The default game data is an object with an empty level list, not a null pointer.
  Save::gameData = Save::GameData::SetDefualt();
  Save::InitSavedData();
  EXPECT_TRUE(Save::saveData->levels.empty());
  EXPECT_EQ(Save::saveData->Coins(), 10000);
}

TEST_F(ProgressTest, ResetProgressStartsOverAndForgetsTheOldSubscribers) {
  Save::InitSavedData();
  int calls = 0;
  // Added before anything changes, so the count covers the whole run: SetCoins(3) raises it once,
  // while the win and the reset add nothing.
  Save::saveData->uiUpdate.Add([&] { ++calls; });
  Save::saveData->SetCoins(3);
  Save::saveData->UnlockNewLevel(1, 500, 2);
  Save::saveData->ResetProgress();
  EXPECT_EQ(Entries(), (std::vector<Slot>{{1, E, 0, 0}, {2, L, 0, 0}, {3, L, 0, 0}}));
  EXPECT_EQ(Save::saveData->Coins(), 10000);
  // The subscriber is gone by now, so the count stays at 1. The file keeps the 10000 of the reset,
  // because setting coins doesn't write.
  Save::saveData->SetCoins(4);
  EXPECT_EQ(calls, 1);
  EXPECT_NE(FileText().find("\"coins_\":10000"), std::string::npos);
}

// [SECTION] Coins

TEST(ProgressCoins, SettingClampsAndRaisesUiUpdateOnce) {
  // The input is 64 bits wide so that sums past the 32-bit range arrive whole. 2147483653 cut to
  // 32 bits would turn negative and clamp to 0 instead of 2147483647.
  struct Case { int64_t set; int32_t reads; };
  for (auto c : {Case{-50, 0}, Case{0, 0}, Case{1234, 1234}, Case{2147483647, 2147483647},
                 Case{2147483648LL + 5, 2147483647}, Case{-9000000000LL, 0}}) {
    Save::GameSave s;
    int raised = 0;
    s.uiUpdate.Add([&] { ++raised; });
    s.SetCoins(c.set);
    EXPECT_EQ(s.Coins(), c.reads) << c.set;
    EXPECT_EQ(raised, 1) << c.set;
  }
}

// [SECTION] A won level

TEST_F(ProgressTest, WinningRecordsTheBestAndOpensTheNextLevel) {
  Save::InitSavedData();
  auto& s = *Save::saveData;
  // The cases run on one progress and build on each other, so their order matters. Score and stars
  // keep their best values separately: after three wins level 1 has 950 from the third and 3 stars
  // from the second.
  struct Case { int level, score, stars; std::vector<Slot> after; };
  const Case cases[] = {
      {1, 900, 2, {{1, C, 900, 2}, {2, E, 0, 0}, {3, L, 0, 0}}},  // first win
      {1, 800, 3, {{1, C, 900, 3}, {2, E, 0, 0}, {3, L, 0, 0}}},  // lower score, more stars
      {1, 950, 1, {{1, C, 950, 3}, {2, E, 0, 0}, {3, L, 0, 0}}},  // higher score, fewer stars
      {1, 950, 3, {{1, C, 950, 3}, {2, E, 0, 0}, {3, L, 0, 0}}},  // equal: nothing changes
      {2, 100, 1, {{1, C, 950, 3}, {2, C, 100, 1}, {3, E, 0, 0}}},
  };
  for (auto& c : cases) {
    s.UnlockNewLevel(c.level, c.score, c.stars);
    EXPECT_EQ(Entries(), c.after) << "level " << c.level << " score " << c.score;
    // Written every time.
    EXPECT_EQ(FileText(), Save::SaveText(s));
  }
}

TEST_F(ProgressTest, WinningTheLastLevelCompletesItAndSaysSoOnce) {
  // Levels 1 and 2 are already completed and 3 is enabled, so one win reaches the end of the list.
  WriteSave(SaveWith(Entry(1, 2, 3, 10) + "," + Entry(2, 2, 1, 10) + "," + Entry(3, 1)));
  Save::InitSavedData();
  // Made after loading, so the count of 1 covers the win alone.
  qy::LogCapture log;
  Save::saveData->UnlockNewLevel(3, 700, 2);
  EXPECT_EQ(Entries().back(), (Slot{3, C, 700, 2}));
  EXPECT_EQ(log.Count("[Quimbly Editor] This is last level."), 1u);
  EXPECT_TRUE(log.Contains("[Quimbly Editor] This is last level.", qy::LogLevel::info));
}

TEST_F(ProgressTest, WinningALockedLevelChangesNothingButStillWrites) {
  Save::InitSavedData();
  // With the file gone, a skipped write would show as "<no file>" in the comparison below.
  std::filesystem::remove(SavePath());
  qy::LogCapture log;
  Save::saveData->UnlockNewLevel(3, 700, 2);
  EXPECT_EQ(Entries(), (std::vector<Slot>{{1, E, 0, 0}, {2, L, 0, 0}, {3, L, 0, 0}}));
  EXPECT_TRUE(log.Contains("[Quimbly Editor] Unknown error", qy::LogLevel::error));
  EXPECT_EQ(FileText(), Save::SaveText(*Save::saveData));
  // A number no entry has: nothing logged, still written.
  std::filesystem::remove(SavePath());
  // The error from the locked level is dropped here, so an empty log speaks for number 42 alone.
  log.Clear();
  Save::saveData->UnlockNewLevel(42, 1, 1);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(FileText(), Save::SaveText(*Save::saveData));
}

TEST_F(ProgressTest, WinningADuplicatedNumberCompletesEveryEntryOfIt) {
  WriteSave(SaveWith(Entry(1, 1) + "," + Entry(1, 1) + "," + Entry(2, 0) + "," + Entry(3, 0)));
  // Four levels match the four entries, so loading adds nothing to the list.
  Save::gameData = GameDataOf({1, 1, 2, 3});
  Save::InitSavedData();
  // One call goes through every entry numbered 1, so both get the score and stars, and level 2 is
  // opened by the second of them.
  Save::saveData->UnlockNewLevel(1, 50, 1);
  // The second entry opens the first, then is won itself and opens the one after it.
  EXPECT_EQ(Entries(), (std::vector<Slot>{{1, C, 50, 1}, {1, C, 50, 1}, {2, E, 0, 0}, {3, L, 0, 0}}));
}

// [SECTION] The status repair

TEST_F(ProgressTest, RepairEnablesALockedLevelOneFirstAndWritesThenTheRestWithoutWriting) {
  Save::gameData = GameDataOf({1, 2, 3, 4});
  const std::string original = SaveWith(Entry(1, 0) + "," + Entry(2, 2) + "," + Entry(3, 2) + "," + Entry(4, 0));
  WriteSave(original);
  Save::InitSavedData();
  // Level 1 is locked, so this call enables it, writes the file and stops there. Level 4 stays
  // locked although level 3 is completed.
  Save::saveData->LevelsCollisionRemove();
  EXPECT_EQ(Entries(), (std::vector<Slot>{{1, E, 0, 0}, {2, C, 0, 0}, {3, C, 0, 0}, {4, L, 0, 0}}));
  const std::string written = FileText();
  EXPECT_NE(written, original);
  EXPECT_EQ(written, Save::SaveText(*Save::saveData));
  // With level 1 open, this call opens level 4 behind the completed level 3. The change stays in
  // memory, and the file still shows 4 as locked until something else writes.
  Save::saveData->LevelsCollisionRemove();
  EXPECT_EQ(Entries(), (std::vector<Slot>{{1, E, 0, 0}, {2, C, 0, 0}, {3, C, 0, 0}, {4, E, 0, 0}}));
  EXPECT_EQ(FileText(), written);
}

TEST_F(ProgressTest, RepairSweepsOnceWithoutCascading) {
  // The numbers are statuses by position, and position 0 becomes level 1, the one the repair
  // treats first.
  struct Case { std::vector<int> before, after; };
  const Case cases[] = {
      {{2, 0, 0}, {2, 1, 0}},        // the entry it enables is not completed
      {{2, 0, 2, 0}, {2, 1, 2, 1}},  // each completed one opens its successor
      {{1, 0, 0}, {1, 0, 0}},        // an enabled one opens nothing
      {{0, 2, 0}, {1, 2, 0}},        // level 1 first, and nothing else on that call
  };
  for (auto& c : cases) {
    // The progress is made by hand on the first pass if there is none, and reused on later ones.
    // That is why the list is cleared before each case.
    auto& levels = Save::saveData ? Save::saveData->levels : (Save::saveData = std::make_shared<Save::GameSave>())->levels;
    levels.clear();
    for (size_t k = 0; k < c.before.size(); ++k)
      levels.push_back(std::make_shared<Slot>(int32_t(k + 1), LevelStatus(c.before[k])));
    Save::saveData->LevelsCollisionRemove();
    std::vector<int> got;
    for (auto& s : levels) got.push_back(int(s->status));
    EXPECT_EQ(got, c.after);
  }
}

// [SECTION] Loading and the repair against the game data

TEST_F(ProgressTest, AShortSaveGetsLockedEntriesAtTheEndThatTheMapRepairOpens) {
  // Two entries for three levels make the save short, so loading appends level 3 as locked.
  WriteSave(SaveWith(Entry(1, 2, 3, 99) + "," + Entry(2, 2, 1, 50)));
  Save::InitSavedData();
  EXPECT_EQ(Entries(), (std::vector<Slot>{{1, C, 99, 3}, {2, C, 50, 1}, {3, L, 0, 0}}));
  // The repair is not written on its own.
  EXPECT_EQ(FileText(), SaveWith(Entry(1, 2, 3, 99) + "," + Entry(2, 2, 1, 50)));
  // Loading leaves the new entry locked. This call opens it because level 2 before it is
  // completed.
  Save::saveData->LevelsCollisionRemove();
  EXPECT_EQ(Entries().back(), (Slot{3, E, 0, 0}));
}

TEST_F(ProgressTest, RepairKeepsEntriesOfLevelsThatAreGoneAndTheirOrder) {
  Save::gameData = GameDataOf({1, 2, 3, 4});
  // Three entries for four levels: the missing 2 and 4 go to the end in game-data order, and 9 is
  // kept although no level has that number.
  WriteSave(SaveWith(Entry(9, 2) + "," + Entry(3, 1) + "," + Entry(1, 2)));
  Save::InitSavedData();
  EXPECT_EQ(Entries(), (std::vector<Slot>{{9, C, 0, 0}, {3, E, 0, 0}, {1, C, 0, 0}, {2, L, 0, 0}, {4, L, 0, 0}}));
  // As many entries as levels: taken as they are.
  Save::gameData = GameDataOf({1, 2, 3});
  // The file still holds its three entries, since the addition above wasn't written. The list is
  // judged by its length, not its numbers, so with three levels the absent level 2 gets no entry.
  Save::InitSavedData();
  EXPECT_EQ(Entries(), (std::vector<Slot>{{9, C, 0, 0}, {3, E, 0, 0}, {1, C, 0, 0}}));
}

TEST_F(ProgressTest, MissingKeysKeepTheDefaultsAndUnknownKeysAreIgnored) {
  WriteSave("{\"levels\":[{\"levelNum\":1},{\"levelNum\":2,\"status\":1,\"mystery\":4},{\"levelNum\":3}],"
            "\"coins_\":77,\"futureKey\":[1,2]}");
  Save::InitSavedData();
  auto& s = *Save::saveData;
  // An entry without a status is locked, even level 1. Loading doesn't enable it; that is left to
  // the repair.
  EXPECT_EQ(Entries(), (std::vector<Slot>{{1, L, 0, 0}, {2, E, 0, 0}, {3, L, 0, 0}}));
  EXPECT_EQ(s.Coins(), 77);
  EXPECT_EQ(s.energy, 5);
  EXPECT_EQ(s.timeToRenewEnergy, -1);
  EXPECT_EQ(s.boostersCount, (std::array<int32_t, 3>{0, 0, 0}));
  // A missing closeTime falls back to the time of loading.
  EXPECT_LT(std::abs(qy::DateTime::SecondsBetween(s.closeTime, qy::DateTime::Now())), 5.0);
}

TEST_F(ProgressTest, EmptyFileStartsAFreshProgressAndWritesIt) {
  WriteSave("");
  qy::LogCapture log;
  Save::InitSavedData();
  EXPECT_TRUE(log.Contains("[Quimbly Editor] Save data empty or null", qy::LogLevel::info));
  EXPECT_EQ(Entries().size(), 3u);
  // The fresh progress is on disk right after loading, without a separate save call.
  EXPECT_EQ(FileText(), Save::SaveText(*Save::saveData));
}

TEST_F(ProgressTest, UnreadableFileIsKeptBesideUnderANewNameBeforeTheFreshProgressIsWritten) {
  const std::string cases[] = {
      "{\"levels\":[{\"levelNum\":1,\"status\":2", // cut off mid-write by another program
      "{\"levels\":[],\"coins_\":\"lots\"}",         // wrong type
      "{\"levels\":[],\"closeTime\":\"yesterday\"}", // a date that isn't one
      "[1,2,3]",
  };
  for (auto& bad : cases) {
    // The round before left a save file and a kept copy, which would spoil the count of one below.
    for (auto& f : std::filesystem::directory_iterator(dir)) std::filesystem::remove(f.path());
    WriteSave(bad);
    qy::LogCapture log;
    Save::InitSavedData();
    EXPECT_TRUE(log.Contains("[Quimbly Editor] Can't parse saved data: ", qy::LogLevel::info)) << bad;
    std::vector<std::string> kept;
    for (auto& f : std::filesystem::directory_iterator(dir))
      if (f.path().filename().string().rfind("save.qy.unreadable-", 0) == 0) kept.push_back(f.path().string());
    ASSERT_EQ(kept.size(), 1u) << bad;
    // The kept file has to hold the player's old text unchanged, since save.qy itself is
    // overwritten by the fresh progress.
    EXPECT_EQ(qy::Files::ReadAllText(kept[0]), bad);
    EXPECT_TRUE(log.Contains(kept[0])) << "the log names the kept file";
    EXPECT_EQ(FileText(), Save::SaveText(*Save::saveData));
    EXPECT_EQ(Entries().size(), 3u);
  }
}

TEST_F(ProgressTest, ASecondUnreadableFileInTheSameSecondGetsItsOwnName) {
  // Two quick rounds normally fall within one second, where a name made from the time alone would
  // repeat and the second file would replace the first.
  for (int k = 0; k < 2; ++k) {
    WriteSave("not json " + std::to_string(k));
    Save::InitSavedData();
  }
  int kept = 0;
  for (auto& f : std::filesystem::directory_iterator(dir))
    if (f.path().filename().string().rfind("save.qy.unreadable-", 0) == 0) ++kept;
  EXPECT_EQ(kept, 2);
}

TEST_F(ProgressTest, AFileWithoutBoostersCountReadsBackZeros) {
  WriteSave(SaveWith(Entry(1, 1)));
  Save::InitSavedData();
  EXPECT_EQ(Save::saveData->boostersCount, (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(ProgressTest, NullEntriesAreNoLevels) {
  // The null is dropped, which leaves two entries for three levels, so level 3 is then appended as
  // locked.
  WriteSave(SaveWith(Entry(1, 1) + ",null," + Entry(2, 0)));
  Save::InitSavedData();
  EXPECT_EQ(Entries(), (std::vector<Slot>{{1, E, 0, 0}, {2, L, 0, 0}, {3, L, 0, 0}}));
}

TEST_F(ProgressTest, FindByNumberGivesTheFirstEntryOfThatNumberOrNone) {
  // The two entries numbered 2 differ in score, 20 and 30, which tells which one was found.
  WriteSave(SaveWith(Entry(1, 2, 1, 10) + "," + Entry(2, 1, 0, 20) + "," + Entry(2, 0, 0, 30)));
  Save::InitSavedData();
  ASSERT_NE(Save::FindByNumber(2), nullptr);
  EXPECT_EQ(Save::FindByNumber(2)->score, 20);
  EXPECT_EQ(Save::FindByNumber(5), nullptr);
  // Without a loaded progress the search gives null as well, so callers can't tell that from an
  // unknown number.
  Save::saveData.reset();
  EXPECT_EQ(Save::FindByNumber(1), nullptr);
}

// [SECTION] The file's text

TEST_F(ProgressTest, ASaveFileReadsAndWritesBackByteForByte) {
  auto text = qy::Files::ReadAllText(Fixture("save_roundtrip.qy"));
  ASSERT_TRUE(text);
  auto save = Save::ReadSaveText(*text);
  EXPECT_EQ(save->Coins(), 12750);
  EXPECT_EQ(save->timeToRenewEnergy, 412);
  EXPECT_EQ(save->boostersCount, (std::array<int32_t, 3>{2, 0, 1}));
  EXPECT_EQ(save->closeTime.offsetMinutes, 60);
  // This holds only while key order, number format and the date's own offset survive reading and
  // writing.
  EXPECT_EQ(Save::SaveText(*save), *text);
  // And through the file itself.
  WriteSave(*text);
  // The level count is chosen so that loading has no entries to add, which would change the text.
  Save::gameData = GameDataOf({1, 2, 3, 4});
  Save::InitSavedData();
  ASSERT_TRUE(Save::SaveAllUserData());
  // Saving leaves closeTime as it was read; a stamp taken at writing would break this equality.
  EXPECT_EQ(FileText(), *text);
}

TEST(ProgressCloseTime, OtherWritersFormsReadBackAsTheSameInstant) {
  // The offset is kept as written and trailing zeros of the fraction go, so .1200000 becomes .12.
  // A Z comes back as +00:00. Each time is the same second in UTC: 02:05:23 at -05:00 and 12:35:23
  // at +05:30 are both 07:05:23.
  struct Case { const char* text; const char* writtenBack; int64_t utcSeconds; };
  // 2026-12-23T07:05:23Z is 1798009523 s after the epoch.
  const Case cases[] = {
      {"2026-12-23T08:05:23+01:00", "2026-12-23T08:05:23+01:00", 1798009523},
      {"2026-12-23T08:05:23.1234567+01:00", "2026-12-23T08:05:23.1234567+01:00", 1798009523},
      {"2026-12-23T08:05:23.5+01:00", "2026-12-23T08:05:23.5+01:00", 1798009523},
      {"2026-12-23T02:05:23.1200000-05:00", "2026-12-23T02:05:23.12-05:00", 1798009523},
      {"2026-12-23T12:35:23+05:30", "2026-12-23T12:35:23+05:30", 1798009523},
      {"2026-12-23T07:05:23Z", "2026-12-23T07:05:23+00:00", 1798009523},
  };
  for (auto& c : cases) {
    // One key is enough for a readable save; the rest take their defaults.
    auto save = Save::ReadSaveText(std::string("{\"closeTime\":\"") + c.text + "\"}");
    // The whole-number division drops the fraction, so the .5 and .1234567 forms give the same
    // seconds.
    EXPECT_EQ(save->closeTime.utcTicks / qy::DateTime::kTicksPerSecond, c.utcSeconds) << c.text;
    std::string out = Save::SaveText(*save);
    EXPECT_NE(out.find(std::string("\"closeTime\":\"") + c.writtenBack + "\""), std::string::npos) << out;
  }
}

TEST(ProgressText, StatusIsWrittenAsItsNumber) {
  Save::GameSave s;
  s.levels = {std::make_shared<Slot>(5, C, 700, 2)};
  auto v = qy::json::Parse(Save::SaveText(s));
  EXPECT_EQ(v["levels"][0]["status"], 2);
  // The event and the accessor leave no keys behind; the coins are stored under coins_.
  EXPECT_FALSE(v.contains("uiUpdate"));
  EXPECT_FALSE(v.contains("Coins"));
}

// [SECTION] Writing

TEST_F(ProgressTest, WritingBeforeTheProgressIsLoadedWritesNothing) {
  // A progress made by hand doesn't count as loaded. InitSavedData has to run first, or saving is
  // refused and no file appears.
  Save::saveData = std::make_shared<Save::GameSave>();
  EXPECT_FALSE(Save::SaveAllUserData());
  EXPECT_FALSE(qy::Files::Exists(SavePath()));
}

TEST_F(ProgressTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  Save::InitSavedData();
  const std::string before = FileText();
  // The folder can't take new files: the temporary file can't be made.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() == 0) {
    // root writes anyway; point the save at a folder that doesn't exist instead.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    // FileText still reads the original path, so the comparison with the old text holds on this
    // route too. TearDown resets the changed static.
    Save::currentSavePath = dir + "/gone/save.qy";
  }
  // The progress must differ from the file, or a write that did go through would leave the same
  // text.
  Save::saveData->SetCoins(1);
  qy::LogCapture log;
  // The checks up to the next permissions call must not end the test early, or TearDown would find
  // a folder it can't empty.
  EXPECT_FALSE(Save::SaveAllUserData());
  EXPECT_TRUE(log.Contains("[Quimbly Editor] Can't write saved data: ", qy::LogLevel::error));
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  EXPECT_EQ(FileText(), before);
}
