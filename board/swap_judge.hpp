// Judging swaps before one is made: each legal swap is played on a copy of the board through
// the board's own rules (runs, clearing with its blocker damage, fall and refill, the cascade
// until nothing more clears), with the rules' random stream copied, so the refills are the ones
// the move would really draw. The live board and the random stream are left as they were.
// The level tools' bot chooses its moves with this.
#pragma once
#include <vector>

#include "board/board_types.hpp"
#include "board/grid.hpp"

namespace game::board {

struct SwapOutcome {
  int i = 0, j = 0;  // the candy moved
  Direction direction = Direction::right;
  int progress = 0;  // candies counted off the colour goals (never more than a goal still wants)
  int points = 0;    // score the move adds, before any win bonus
  int lines = 0;     // lines cleared, the swap's own and the cascade's, one refill after each
};

// What a move's scoring reads, besides the grids.
struct JudgeRules {
  int colours = 6;      // candy colours the refill draws from
  int candyReward = 0;  // points per cleared candy
  int score = 0, targetScore = 0;
  // The colour goals still open: (colour, candies wanted).
  std::vector<std::pair<Save::CandyType, int>> goals;
};

// Whether the candy at [i, j] may be swapped towards d on the board as it stands.
bool IsLegalSwap(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, int i, int j, Direction d);

// Every legal swap that clears at least one line, each pair of cells once, in reading order
// (right before down), with its outcome. Draws from the rules' stream and puts it back.
std::vector<SwapOutcome> JudgeSwaps(const Grid<FieldCell>& sweets, const Grid<FieldCell>& mods, const JudgeRules& rules);

// JudgeSwaps on the live level's board, goals and score (GameController's statics); none when
// no level is up.
std::vector<SwapOutcome> JudgeLiveSwaps();

// The most goal progress, then the most points; the first in reading order on a tie.
const SwapOutcome* BestSwap(const std::vector<SwapOutcome>& swaps);

}  // namespace game::board
