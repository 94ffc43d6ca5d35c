// The one text form of a board, shared by the tests, the level checks and tools/make_data_qy.py
// (which mirrors it): one token per cell separated by spaces, one string per row, rows top to
// bottom, so `{"R R B", ". # I:G"}` is a two-row, three-column level.
//
//   token   cell code (z)         what the cell is
//   R G B   red / green / blue    a candy of that colour (codes 7 .. 12)
//   Y O P   yellow/orange/purple
//   ?       candy (3)             a candy of a random colour
//   M       candy (3)             a multi candy: no code makes one, so the cell is a random candy
//                                 that a test paints multi once the board is built
//   I       ice (4)               ice over a random candy; I:R ice over a red one (any colour letter)
//   #       block (5)             a rock
//   C       cookie (6)            a cookie
//   L       blockedcell (2)       a locked tile
//   .       empty_block (1)       a hole
//   _       -                     no cell: the level leaves it out of savedBlock
//   0, 13…  that number           a raw code: 0 the other hole, 13 and up what bad data looks like
//
// Every row must have the same number of tokens.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/save.hpp"

namespace game::BoardText {

struct Cell {
  bool listed = true;                      // false for `_`
  int32_t code = 3;                        // the savedBlock code
  std::optional<Save::CandyType> colour;   // the candy's colour when the token fixes one
};

// Thrown for a token outside the grammar or rows of different lengths; names row and column.
class SyntaxError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// One cell from its token.
Cell ParseToken(const std::string& token);

// Rows of cells, [i][j].
std::vector<std::vector<Cell>> Parse(const std::vector<std::string>& rows);

// The board's size and savedBlock triples (x the row, y the column), every listed cell in
// reading order, with the code its token gives.
void FillLevel(const std::vector<std::string>& rows, Save::Level& level);

// The letter of a colour (R G B Y O P, M for multi), '?' for none.
char LetterOf(Save::CandyType c);

}  // namespace game::BoardText
