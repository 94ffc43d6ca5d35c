// The designer's checks of a game-data file: everything the loader reports, and what makes a
// level bad to play though it loads: no line can ever be made, a colour goal the board can never
// supply, star thresholds out of order or out of reach, a level number used twice.
// quimbly-levels check prints these lines; the game itself only runs the loader's checks.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/save.hpp"

namespace game::board {

// What a whole file gives: `readable` false (with `error`) when it can't be loaded at all.
struct FileCheck {
  bool readable = false;
  std::string error;
  std::vector<std::string> problems;  // one line each, naming the level and, where there is one, the cell
};

// Loads `path` with the game's own loader, keeping every line the loader logs as a problem,
// then adds PlayProblems of each level and DuplicateProblems of the file.
FileCheck CheckFile(const std::string& path);

// A level that loads can still be bad to play. Lines in this order:
//   no line of three can ever be made (not at the start, not after any one swap)
//   a colour goal whose colour is never cleared, one line per goal
//   a star threshold not above the one before, or not below the target score (maxScore)
// The move limit is the loader's check (ValidateLevel) and is not repeated here.
std::vector<std::string> PlayProblems(const Save::Level& level);

// One line per level number that more than one level carries.
std::vector<std::string> DuplicateProblems(const std::vector<std::shared_ptr<Save::Level>>& levels);

// Whether some row or column can ever hold three candies of one colour: three neighbouring
// cells that start with a candy (holes excepted) whose fixed colours agree, as the board stands
// or after one swap of two candies that may be swapped (neither under ice). Cells a first clear
// opens (rocks, cookies, unknown codes) don't count: without a first line there is no clear.
bool LinePossible(const Save::Level& level);

}  // namespace game::board
