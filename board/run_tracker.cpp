#include "board/detection.hpp"

namespace game::board {

using CandyType = Save::CandyType;

void RunTracker::EndRun() {
  colour_ = CandyType::nil;
  count_ = 0;
  from_ = -1;
}

void RunTracker::Begin(int j, const LineCell& cell) {
  if (cell.noCandy) {
    EndRun();
  } else {
    count_ = 1;
    from_ = j;
    colour_ = collected_ = cell.colour;
  }
}

RunTracker::Step RunTracker::Next(int j, const LineCell& cell, bool last) {
  Step step;
  const CandyType c = cell.colour;
  auto endCheck = [&] {
    if (count_ >= 3 && last) step.clear = {from_, j};
  };
  if (cell.gap) {
    if (count_ >= 3) {
      step.clear = {from_, j - 1};
      step.endedByGap = true;
    }
    EndRun();
  } else if (c == colour_ && !cell.noCandy && c != CandyType::multi && colour_ != CandyType::multi) {
    ++count_;
    endCheck();
  } else if (c != CandyType::multi && colour_ != CandyType::multi) {
    if (count_ >= 3) step.clear = {from_, j - 1};
    step.beginHere = true;
  } else if (c == CandyType::multi && colour_ != CandyType::multi) {
    ++count_;
    if (from_ == -1) from_ = j;
    if (colour_ != CandyType::nil) collected_ = colour_;
    colour_ = CandyType::multi;
    endCheck();
  } else if (c == CandyType::multi) {
    ++count_;
    endCheck();
  } else if (count_ >= 3) {
    // A colour after multi candies that already make a run: the run ends before it.
    step.clear = {from_, j - 1};
    step.beginHere = true;
  } else if (cell.noCandy) {
    // A rock or locked cell after multi candies ends their run; it has no colour to go on with.
    step.beginHere = true;
  } else if (c == collected_) {
    colour_ = c;
    ++count_;
    endCheck();
  } else {
    // A new colour: the multi candy before it starts the new run.
    colour_ = collected_ = c;
    count_ = 2;
    from_ = j - 1;
    endCheck();
  }
  return step;
}

bool BesideRun(bool vertical, int line, int from, int to, int r, int c) {
  if (!vertical) {
    if ((r == line - 1 || r == line + 1) && c >= from && c <= to) return true;
    return r == line && c >= from - 1 && c <= to + 1;
  }
  if ((c == line - 1 || c == line + 1) && r >= from && r <= to) return true;
  return c == line && r >= from - 1 && r <= to + 1;
}

}  // namespace game::board
