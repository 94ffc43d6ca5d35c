#include "board/level_check.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>

#include "data/cell_codes.hpp"
#include "platform/log.hpp"

namespace game::board {

namespace {

using Code = Save::GameDataBlockID;

// One cell as the line search sees it.
struct Slot {
  bool candy = false;                      // starts with a candy that a line can clear
  bool swappable = false;                  // that candy may be moved and may be swapped into
  std::optional<Save::CandyType> colour;   // fixed by the code; none: any colour may be drawn
};

using Slots = std::vector<std::vector<Slot>>;

Slots SlotsOf(const Save::Level& level) {
  const auto grid = Save::CellGrid(level);
  Slots s(size_t(level.fieldHeight), std::vector<Slot>(size_t(level.fieldWidth)));
  for (int i = 0; i < level.fieldHeight; ++i)
    for (int j = 0; j < level.fieldWidth; ++j) {
      const int32_t z = grid[size_t(i) * size_t(level.fieldWidth) + size_t(j)];
      if (z == Save::kNoCell || z == Save::kOtherCell) continue;
      const Code code = Save::CodeOf(z);
      if (!Save::StartsWithCandy(code) || Save::IsHoleCode(code)) continue;
      Slot& slot = s[size_t(i)][size_t(j)];
      slot.candy = true;
      slot.swappable = code != Code::ice;
      slot.colour = Save::FixedColourOf(code);
    }
  return s;
}

// Three cells from [i, j] along (di, dj): all candies whose fixed colours agree.
bool LineAt(const Slots& s, int i, int j, int di, int dj) {
  const int H = int(s.size()), W = H ? int(s[0].size()) : 0;
  std::optional<Save::CandyType> colour;
  for (int k = 0; k < 3; ++k) {
    const int r = i + k * di, c = j + k * dj;
    if (r < 0 || c < 0 || r >= H || c >= W) return false;
    const Slot& slot = s[size_t(r)][size_t(c)];
    if (!slot.candy) return false;
    if (slot.colour) {
      if (colour && *colour != *slot.colour) return false;
      colour = slot.colour;
    }
  }
  return true;
}

// Any line through [i, j], in either direction.
bool LineThrough(const Slots& s, int i, int j) {
  for (int k = 0; k < 3; ++k)
    if (LineAt(s, i, j - k, 0, 1) || LineAt(s, i - k, j, 1, 0)) return true;
  return false;
}

const char* ColourName(Save::CandyType c) {
  static const char* const names[] = {"red", "green", "blue", "yellow", "orange", "purple"};
  const int k = int(c);
  return k >= 0 && k < 6 ? names[k] : "?";
}

// The loader tags its lines for the game's log; the tool's lines stand alone.
std::string WithoutTag(std::string line) {
  static const std::string tag = "[Quimbly Editor] ";
  if (line.rfind(tag, 0) == 0) line.erase(0, tag.size());
  return line;
}

// The level number a line names ("Level 7: ..."), or the lowest number for a line of the file.
int64_t LevelOf(const std::string& line) {
  int64_t num = 0;
  if (std::sscanf(line.c_str(), "Level %" SCNd64 ":", &num) == 1) return num;
  return std::numeric_limits<int64_t>::min();
}

std::string Name(const Save::Level& l) { return "Level " + std::to_string(l.levelNum); }

}  // namespace

bool LinePossible(const Save::Level& level) {
  if (!Save::IsPlayable(level)) return false;
  Slots s = SlotsOf(level);
  const int H = level.fieldHeight, W = level.fieldWidth;
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j)
      if (LineAt(s, i, j, 0, 1) || LineAt(s, i, j, 1, 0)) return true;
  // One swap with the right or lower neighbour; a swap that makes no line goes back.
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j)
      for (auto [di, dj] : {std::pair{0, 1}, std::pair{1, 0}}) {
        const int r = i + di, c = j + dj;
        if (r >= H || c >= W) continue;
        Slot& a = s[size_t(i)][size_t(j)];
        Slot& b = s[size_t(r)][size_t(c)];
        if (!a.swappable || !b.swappable) continue;
        std::swap(a.colour, b.colour);
        const bool made = LineThrough(s, i, j) || LineThrough(s, r, c);
        std::swap(a.colour, b.colour);
        if (made) return true;
      }
  return false;
}

std::vector<std::string> PlayProblems(const Save::Level& level) {
  std::vector<std::string> out;
  const std::string who = Name(level);
  // A board that can't be built is the loader's line already.
  const bool line = !Save::IsPlayable(level) || LinePossible(level);
  if (!line)
    out.push_back(who + ": no line of three can ever be made, at the start or after any one swap");

  // Candies are cleared only by lines, and every clear refills with colours drawn from the whole
  // set, so a colour goal is out of reach exactly when no candy is ever cleared.
  if (!line)
    for (auto [colour, count] : Save::ColourGoals(level))
      out.push_back(who + ": target[" + std::to_string(int(colour)) + "] asks for " + std::to_string(count) + " " +
                    ColourName(colour) + " candies, which the level can never supply");

  const auto& stars = level.starScore;
  for (size_t k = 1; k < stars.size(); ++k)
    if (stars[k] <= stars[k - 1])
      out.push_back(who + ": starScore[" + std::to_string(k) + "] = " + std::to_string(stars[k]) +
                    " is not above starScore[" + std::to_string(k - 1) + "] = " + std::to_string(stars[k - 1]));
  for (size_t k = 0; k < stars.size(); ++k)
    if (stars[k] >= level.maxScore)
      out.push_back(who + ": starScore[" + std::to_string(k) + "] = " + std::to_string(stars[k]) +
                    " is not below the target score (maxScore " + std::to_string(level.maxScore) + ")");
  return out;
}

std::vector<std::string> DuplicateProblems(const std::vector<std::shared_ptr<Save::Level>>& levels) {
  std::map<int32_t, int> count;
  for (auto& l : levels)
    if (l) ++count[l->levelNum];
  std::vector<std::string> out;
  for (auto [num, n] : count)
    if (n > 1)
      out.push_back("Level " + std::to_string(num) + ": the level number is used by " + std::to_string(n) +
                    " levels");
  return out;
}

FileCheck CheckFile(const std::string& path) {
  FileCheck result;
  std::shared_ptr<Save::GameData> data;
  {
    qy::LogCapture capture;
    data = Save::LoadGameDataFile(path, &result.error);
    for (auto& line : capture.lines())
      if (line.level == qy::LogLevel::error) result.problems.push_back(WithoutTag(line.text));
  }
  if (!data) {
    result.error = WithoutTag(result.error);
    return result;
  }
  result.readable = true;
  for (auto& level : data->levels)
    for (auto& line : PlayProblems(*level)) result.problems.push_back(line);
  for (auto& line : DuplicateProblems(data->levels)) result.problems.push_back(line);
  // The file's own lines first, then level by level, each level's lines in the order found.
  std::stable_sort(result.problems.begin(), result.problems.end(),
                   [](const std::string& a, const std::string& b) { return LevelOf(a) < LevelOf(b); });
  return result;
}

}  // namespace game::board
