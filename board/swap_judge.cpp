#include "board/swap_judge.hpp"

#include <algorithm>

#include "board/detection.hpp"
#include "board/game_controller.hpp"
#include "board/falling.hpp"
#include "board/touch.hpp"
#include "platform/random.hpp"

namespace game::board {

using BlockID = Save::BlockID;
using CandyType = Save::CandyType;

namespace {

// The same cell reading as the game's scan.
LineCell LineCellOf(const FieldCell& s, const FieldCell& mod) {
  LineCell c;
  c.colour = s.candyID;
  c.gap = s.candyID == CandyType::nil || mod.blockID == BlockID::empty;
  c.noCandy = s.blockID == BlockID::empty;
  return c;
}

// One move played on copies of the grids, without objects.
struct Play {
  Grid<FieldCell> sweets, mods;
  JudgeRules rules;
  SwapOutcome out;

  void Score(CandyType colour, int count) {
    if (rules.score < rules.targetScore) {
      rules.score += count * rules.candyReward;
      out.points += count * rules.candyReward;
    }
    for (auto& [c, wanted] : rules.goals)
      if (c == colour) {
        out.progress += std::min(wanted, count);
        wanted = std::max(0, wanted - count);
        break;
      }
  }

  // GameController::DeleteDuplicates and AddCandies, on the grids alone.
  void Clear(bool vertical, int line, int from, int to) {
    auto at = [&](int k) -> FieldCell& { return vertical ? sweets(k, line) : sweets(line, k); };
    CandyType scored = CandyType::multi;
    for (int k = from; k <= to; ++k)
      if (at(k).candyID != CandyType::multi) {
        scored = at(k).candyID;
        break;
      }
    if (scored == CandyType::multi) scored = CandyType(Save::Randomizer(0, rules.colours - 1));
    Score(scored, to - from + 1);
    for (int k = from; k <= to; ++k) at(k).candyID = CandyType::nil;
    for (int r = 0; r < mods.rows(); ++r)
      for (int c = 0; c < mods.cols(); ++c) {
        FieldCell& m = mods(r, c);
        if (m.blockID == BlockID::ice && sweets(r, c).candyID == CandyType::nil) {
          m.blockID = BlockID::nil;
          continue;
        }
        if ((m.blockID == BlockID::block || m.blockID == BlockID::cookie) && BesideRun(vertical, line, from, to, r, c)) {
          m.blockID = BlockID::nil;
          sweets(r, c).candyID = CandyType::nil;
          sweets(r, c).blockID = BlockID::candy;
        }
      }
    for (int col = 0; col < sweets.cols(); ++col) {
      PackColumn(sweets, mods, col);
      for (int r : RefillRows(sweets, mods, col)) {
        FieldCell fresh;
        fresh.blockID = BlockID::candy;
        fresh.candyID = CandyType(Save::Randomizer(0, rules.colours - 1));
        sweets(r, col) = fresh;
      }
    }
    ++out.lines;
  }

  // GameController::FindDuplicates of a move, waits left out: they change no cell.
  void Scan() {
    const int H = sweets.rows(), W = sweets.cols();
    int noDuplicates = 0, counter = 0;
    bool vertical = true;
    RunTracker run;
    while (noDuplicates < 2) {
      ++noDuplicates;
      ++counter;
      vertical = !vertical;
      const int targetI = vertical ? W : H, targetJ = vertical ? H : W;
      for (int i = 0; i < targetI; ++i) {
        run.NewLine();
        for (int j = 0; j < targetJ; ++j) {
          const int ci = vertical ? j : i, cj = vertical ? i : j;
          const RunTracker::Step step = run.Next(j, LineCellOf(sweets(ci, cj), mods(ci, cj)), j == targetJ - 1);
          if (step.clear) {
            Clear(vertical, i, step.clear->first, step.clear->second);
            noDuplicates = 0;
          }
          if (step.beginHere) run.Begin(j, LineCellOf(sweets(ci, cj), mods(ci, cj)));
        }
      }
      if (counter >= 101) noDuplicates = 2;
    }
  }
};

// Whether cell [i, j] lies in a run of three or more along its row or column. A multi candy
// nearby joins runs in ways only the scan follows, so there the answer is yes and the scan
// decides.
bool InRunOrNearMulti(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i, int j) {
  auto cell = [&](int r, int c) { return LineCellOf(sweets(r, c), mods(r, c)); };
  const LineCell here = cell(i, j);
  if (here.gap || here.noCandy) return false;
  auto same = [&](int r, int c) {
    if (!sweets.Contains(r, c)) return false;
    const LineCell x = cell(r, c);
    return !x.gap && !x.noCandy && x.colour == here.colour;
  };
  for (int r = i - 2; r <= i + 2; ++r)
    for (int c = j - 2; c <= j + 2; ++c)
      if ((r == i || c == j) && sweets.Contains(r, c) && sweets(r, c).candyID == CandyType::multi) return true;
  int h = 1, v = 1;
  for (int k = 1; same(i, j - k); ++k) ++h;
  for (int k = 1; same(i, j + k); ++k) ++h;
  for (int k = 1; same(i - k, j); ++k) ++v;
  for (int k = 1; same(i + k, j); ++k) ++v;
  return h >= 3 || v >= 3;
}

}  // namespace

bool IsLegalSwap(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i, int j, Direction d) {
  if (!sweets.Contains(i, j) || !StaysOnBoard(i, j, d, sweets.rows(), sweets.cols())) return false;
  const FieldCell& s = sweets(i, j);
  if (!s.cell || !s.index || s.blockID != BlockID::candy || !CanMoveFrom(mods(i, j).blockID)) return false;
  const auto [ni, nj] = Neighbour(i, j, d);
  return CanSwapInto(sweets(ni, nj), mods(ni, nj).blockID);
}

std::vector<SwapOutcome> JudgeSwaps(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, const JudgeRules& rules) {
  // Object-free copies: the play never touches a cell object, and copying no handles is cheap.
  Play base;
  base.sweets = sweets;
  base.mods = mods;
  for (auto& c : base.sweets) c.cell = {};
  for (auto& c : base.mods) c.cell = {};
  base.rules = rules;
  const qy::Random::State stream = qy::Random::Save();
  std::vector<SwapOutcome> out;
  for (int i = 0; i < sweets.rows(); ++i)
    for (int j = 0; j < sweets.cols(); ++j)
      for (Direction d : {Direction::right, Direction::down}) {
        int fi = i, fj = j;
        Direction fd = d;
        if (!IsLegalSwap(sweets, mods, i, j, d)) {
          // The neighbour may be the one that can move: the same two cells change places.
          if (!StaysOnBoard(i, j, d, sweets.rows(), sweets.cols())) continue;
          std::tie(fi, fj) = Neighbour(i, j, d);
          fd = Opposite(d);
          if (!IsLegalSwap(sweets, mods, fi, fj, fd)) continue;
        }
        // The board at rest holds no run, so a swap clears a line only through one of its two
        // cells: a swap that makes none there is passed over without playing it.
        const auto [ni, nj] = Neighbour(fi, fj, fd);
        std::swap(base.sweets(fi, fj), base.sweets(ni, nj));
        const bool makesRun = InRunOrNearMulti(base.sweets, base.mods, fi, fj) || InRunOrNearMulti(base.sweets, base.mods, ni, nj);
        std::swap(base.sweets(fi, fj), base.sweets(ni, nj));
        if (!makesRun) continue;
        Play p = base;
        std::swap(p.sweets(fi, fj), p.sweets(ni, nj));
        p.out.i = fi;
        p.out.j = fj;
        p.out.direction = fd;
        p.Scan();
        qy::Random::Restore(stream);
        if (p.out.lines > 0) out.push_back(p.out);
      }
  return out;
}

std::vector<SwapOutcome> JudgeLiveSwaps() {
  using GC = GameController;
  auto* gc = GC::Instance;
  if (!gc || !GC::gameInfo || !GC::levelData || !GC::levelData->levelInfo) return {};
  JudgeRules rules;
  rules.colours = int(gc->itemData.candies.size());
  rules.candyReward = GC::levelData->levelInfo->candyReward;
  rules.score = GC::gameInfo->currentScore;
  rules.targetScore = GC::gameInfo->targetScore;
  for (auto& [key, goal] : GC::gameInfo->targetInfo.entries())
    if (key.second == BlockID::nil && goal.targetCount > 0) rules.goals.emplace_back(key.first, goal.targetCount);
  return JudgeSwaps(GC::sweets, GC::mods, rules);
}

const SwapOutcome* BestSwap(const std::vector<SwapOutcome>& swaps) {
  const SwapOutcome* best = nullptr;
  for (auto& s : swaps)
    if (!best || s.progress > best->progress || (s.progress == best->progress && s.points > best->points)) best = &s;
  return best;
}

}  // namespace game::board
