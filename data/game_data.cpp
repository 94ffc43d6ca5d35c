// Game data: defaults, reading data.qy, the level sort and the checks a level gets before its
// board is built.
#include <algorithm>
#include <limits>
#include <set>

#include "data/cell_codes.hpp"
#include "data/save.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"

namespace game {

// [SECTION] Defaults

std::shared_ptr<Save::ConfigurationSettings> Save::ConfigurationSettings::SetDefaultConfig() {
  auto c = std::make_shared<ConfigurationSettings>();
  c->sortingLevelsInMenu = true;
  c->randomizePositionOfIcons = false;
  c->fps = false;
  c->delayEnergy = 15;
  c->rateUsLink.clear();
  c->distance = 130.0f;
  c->size = 0.82f;
  c->adConfig = Advert::AdConfig::SetDefaultConfig();
  return c;
}

std::shared_ptr<Save::GameData> Save::GameData::SetDefualt() {
  return std::make_shared<GameData>(std::vector<std::shared_ptr<Level>>{}, 0, ConfigurationSettings::SetDefaultConfig());
}

// [SECTION] Statics

std::shared_ptr<Save::ConfigurationSettings> Save::configuration() {
  return gameData ? gameData->settings : nullptr;
}

void Save::SetConfiguration(std::shared_ptr<ConfigurationSettings> settings) {
  // Settings may be set before any game data is there; they then get a record without levels to
  // live in.
  if (!gameData) gameData = std::make_shared<GameData>();
  gameData->settings = std::move(settings);
}

// [SECTION] Loading

std::string Save::GameDataFilePath() {
  const std::string& given = qy::Folders::dataFileOverride();
  // An override is taken as the full path and is not joined to the assets folder.
  return given.empty() ? qy::Files::Join(qy::Folders::assets(), gameDataPath) : given;
}

std::shared_ptr<Save::GameData> Save::LoadGameDataFile(const std::string& path, std::string* error) {
  std::string unread;
  auto text = qy::Files::ReadAllText(path, &unread);
  if (!text) {
    if (error) *error = "[Quimbly Editor] Game data " + path + ": " + unread;
    return nullptr;
  }
  // Text that holds nothing but blanks, with or without a byte order mark, gets its own message
  // instead of a parser's complaint.
  if (qy::json::StripBom(*text).find_first_not_of(" \t\r\n") == std::string_view::npos) {
    if (error) *error = "[Quimbly Editor] Game data " + path + ": the file is empty";
    return nullptr;
  }
  return ParseGameDataText(*text, path, error);
}

std::shared_ptr<Save::GameData> Save::ParseGameDataText(std::string_view text, const std::string& path, std::string* error) {
  // Each failure leaves through here, so its message carries the path. The caller may pass no
  // error string and just test for null.
  auto fail = [&](const std::string& why) -> std::shared_ptr<GameData> {
    if (error) *error = "[Quimbly Editor] Game data " + path + ": " + why;
    return nullptr;
  };
  auto data = std::make_shared<GameData>();
  std::string why;
  if (!qy::json::TryRead(text, *data, &why)) return fail(why);

  // A null entry is no level: leave it out rather than hand the map a record that isn't there.
  auto& levels = data->levels;
  // Reported before the erase, while k is still the entry's index in the file.
  for (size_t k = 0; k < levels.size(); ++k)
    if (!levels[k]) qy::Log::Error("[Quimbly Editor] Game data " + path + ": levels[" + std::to_string(k) + "] is null and is left out");
  levels.erase(std::remove(levels.begin(), levels.end(), nullptr), levels.end());

  // After this a loaded record has settings, so configuration() finds some even when the file
  // names none.
  if (!data->settings) data->settings = ConfigurationSettings::SetDefaultConfig();
  // Must follow the removal of nulls, since the sort reads levelNum through each pointer. The
  // order matters beyond the menu: fresh progress copies it, and winning a level unlocks the next
  // entry in the list.
  SortLevels(levels);
  // The checks just report. A faulty level stays in the list, and IsPlayable, CellGrid,
  // CheckerColors and StarThreshold apply the fallbacks that the messages promise.
  for (auto& level : levels)
    for (auto& line : ValidateLevel(*level)) qy::Log::Error("[Quimbly Editor] " + line);
  return data;
}

// Ascending by levelNum, in place, by swapping each smaller number found into position p. Numbers
// 3, 1, 2 become 1, 3, 2 in the first pass and 1, 2, 3 in the second. Levels with equal numbers
// may change their order: in 2, 2, 1 the first 2 ends up last.
void Save::SortLevels(std::vector<std::shared_ptr<Level>>& levels) {
  // Signed, so that count - 2 is negative for an empty list and the loop doesn't run; an unsigned
  // value would wrap round.
  const long count = static_cast<long>(levels.size());
  for (long p = 0; p <= count - 2; ++p) {
    int32_t m = std::numeric_limits<int32_t>::max();
    for (long q = p; q <= count - 1; ++q) {
      if (levels[q]->levelNum < m) {
        m = levels[q]->levelNum;
        std::swap(levels[p], levels[q]);
      }
    }
  }
}

// [SECTION] Level checks

namespace {

std::string Name(const Save::Level& l) { return "Level " + std::to_string(l.levelNum); }

std::string CellName(const Save::BlockTriple& t) {
  return "cell (x " + std::to_string(t.x) + ", y " + std::to_string(t.y) + ")";
}

bool SizeOk(int32_t n) { return n >= 1 && n <= Save::kMaxBoardSize; }

bool Inside(const Save::Level& l, const Save::BlockTriple& t) {
  // x is the row and so is held against the height, y the column against the width. Swapping them
  // would go unnoticed on square boards.
  return t.x >= 0 && t.x < l.fieldHeight && t.y >= 0 && t.y < l.fieldWidth;
}

bool ColoursOk(const Save::Level& l) {
  // The size test comes first because the two lookups after it need both entries to exist.
  return l.levelColors.size() >= 2 && qy::ParseHtmlColor(l.levelColors[0]) && qy::ParseHtmlColor(l.levelColors[1]);
}

}  // namespace

bool Save::IsPlayable(const Level& level) { return SizeOk(level.fieldWidth) && SizeOk(level.fieldHeight); }

std::vector<std::string> Save::ValidateLevel(const Level& level) {
  std::vector<std::string> out;
  const std::string who = Name(level);

  if (!SizeOk(level.fieldWidth))
    out.push_back(who + ": fieldWidth " + std::to_string(level.fieldWidth) + " is outside 1.." +
                  std::to_string(kMaxBoardSize) + "; the level can't be played");
  if (!SizeOk(level.fieldHeight))
    out.push_back(who + ": fieldHeight " + std::to_string(level.fieldHeight) + " is outside 1.." +
                  std::to_string(kMaxBoardSize) + "; the level can't be played");

  if (level.levelColors.size() < 2) {
    out.push_back(who + ": levelColors has " + std::to_string(level.levelColors.size()) +
                  " entries, two are needed; the default colours are used");
  }
  for (size_t k = 0; k < level.levelColors.size() && k < 2; ++k)
    if (!qy::ParseHtmlColor(level.levelColors[k]))
      out.push_back(who + ": levelColors[" + std::to_string(k) + "] \"" + level.levelColors[k] +
                    "\" is not a colour; the default colours are used");

  // With an unusable size there is no board to place cells on, so the cell checks are left out;
  // CellGrid returns nothing for such a level as well.
  if (IsPlayable(level)) {
    std::set<std::pair<int32_t, int32_t>> seen;
    for (auto& t : level.savedBlock) {
      if (!Inside(level, t)) {
        out.push_back(who + ": savedBlock " + CellName(t) + " lies outside the " + std::to_string(level.fieldHeight) +
                      "-row, " + std::to_string(level.fieldWidth) + "-column board and is ignored");
        continue;
      }
      // A position counts as taken by its first entry even when that entry's code is unknown, so a
      // later entry with a good code doesn't replace it. CellGrid follows the same rule, and the
      // two must stay in step.
      if (!seen.insert({t.x, t.y}).second) {
        out.push_back(who + ": " + CellName(t) + " is listed more than once; the first entry is used");
        continue;
      }
      if (!IsKnownCode(CodeOf(t.z)))
        out.push_back(who + ": " + CellName(t) + " has code " + std::to_string(t.z) +
                      ", which is no cell kind; it becomes a playing cell without candy");
    }
  }

  // Entries below kColourGoals are candy colours, which ColourGoals reads. From there on just a
  // positive count is reported, since a zero asks for nothing.
  for (size_t k = kColourGoals; k < level.target.size(); ++k)
    if (level.target[k] > 0)
      out.push_back(who + ": target[" + std::to_string(k) + "] = " + std::to_string(level.target[k]) +
                    " is a goal on cell modifications, which play never clears; it is ignored");

  if (level.starScore.size() < 2)
    out.push_back(who + ": starScore has " + std::to_string(level.starScore.size()) +
                  " entries, two are needed; a missing threshold counts as 0");

  if (level.goals <= 0)
    out.push_back(who + ": goals (the move limit) is " + std::to_string(level.goals) +
                  "; the level is lost before the first move");
  return out;
}

std::array<qy::Color, 2> Save::CheckerColors(const Level& level) {
  const Level* src = &level;
  // Declared outside the if because src may point at it until the return.
  Level fallback;
  if (!ColoursOk(level)) {
    // One bad colour replaces both, so a board never mixes its own colour with a default one.
    fallback.levelColors = {kDefaultLevelColors[0], kDefaultLevelColors[1]};
    src = &fallback;
  }
  // Dereferenced without a test: ColoursOk has passed the level's own pair, and the default pair
  // must itself be parseable.
  return {*qy::ParseHtmlColor(src->levelColors[0]), *qy::ParseHtmlColor(src->levelColors[1])};
}

// One code per cell, row after row, with kNoCell where the level lists nothing. The result is
// empty for an unplayable size, so callers must not index it unchecked.
std::vector<int32_t> Save::CellGrid(const Level& level) {
  if (!IsPlayable(level)) return {};
  const int32_t w = level.fieldWidth;
  std::vector<int32_t> grid(static_cast<size_t>(w) * level.fieldHeight, kNoCell);
  for (auto& t : level.savedBlock) {
    if (!Inside(level, t)) continue;
    // With a width of 5, x 2 and y 3 give index 2 x 5 + 3 = 13. Inside has to pass first, or the
    // index could leave the grid or land in another row.
    int32_t& cell = grid[static_cast<size_t>(t.x) * w + t.y];
    // Just an untouched cell is filled, which makes the first of several entries win.
    if (cell == kNoCell) cell = IsKnownCode(CodeOf(t.z)) ? t.z : kOtherCell;
  }
  return grid;
}

std::vector<std::pair<Save::CandyType, int32_t>> Save::ColourGoals(const Level& level) {
  std::vector<std::pair<CandyType, int32_t>> out;
  // The index is the colour, so a target of 0, 12, 0, 5 gives colour 1 with 12 and colour 3 with
  // 5.
  for (size_t k = 0; k < level.target.size() && k < kColourGoals; ++k)
    if (level.target[k] > 0) out.emplace_back(static_cast<CandyType>(k), level.target[k]);
  return out;
}

// A missing entry counts as 0, so callers can ask for a threshold without checking the list's
// length.
int32_t Save::StarThreshold(const Level& level, size_t k) {
  return k < level.starScore.size() ? level.starScore[k] : 0;
}

}  // namespace game
