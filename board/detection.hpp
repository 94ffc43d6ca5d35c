// The rules of detection and clearing that need no scene: following runs of one colour along a
// line, and which blockers a cleared run hits. GameController::FindDuplicates and
// DeleteDuplicates drive them.
#pragma once
#include <optional>

#include "data/save.hpp"

namespace game::board {

// One cell of a line as run tracking sees it.
struct LineCell {
  Save::CandyType colour = Save::CandyType::nil;
  bool gap = false;       // cleared (nil) or a hole: it ends any run
  bool noCandy = false;   // the cell never holds a candy (rock, locked tile): no run begins on it
};

// Follows runs along one line, cell by cell. Multi candies join the run on either side: a
// multi run takes the colour before it, and a colour after multi candies carries the run on.
class RunTracker {
 public:
  struct Step {
    // The stretch of the line to clear at this cell, from and to included.
    std::optional<std::pair<int, int>> clear;
    // After the clearing (and its wait), a new run begins here: call Begin with the cell read
    // again, since the refill may have changed it.
    bool beginHere = false;
    bool endedByGap = false;  // the run was ended by a gap
  };

  // The next line of the scan. The colour a multi run stands for carries over from the line
  // before: a line that opens with multi candies takes it.
  void NewLine() { EndRun(); }
  // Cell j of the line; `last`: it ends the line.
  Step Next(int j, const LineCell& cell, bool last);
  // Starts a run of one at j, or none on a cell without candy.
  void Begin(int j, const LineCell& cell);

  int count() const { return count_; }
  int from() const { return from_; }
  Save::CandyType colour() const { return colour_; }
  Save::CandyType collected() const { return collected_; }

 private:
  void EndRun();
  Save::CandyType colour_ = Save::CandyType::nil;
  Save::CandyType collected_ = Save::CandyType::nil;  // the colour a multi run stands for
  int count_ = 0;
  int from_ = -1;
};

// Whether cell [r, c] lies beside the run of line `line` from `from` to `to` (a row when
// !vertical, a column when vertical): orthogonally next to one of its cells, never diagonal.
bool BesideRun(bool vertical, int line, int from, int to, int r, int c);

}  // namespace game::board
