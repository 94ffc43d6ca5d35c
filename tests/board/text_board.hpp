// The candy and modification grids of a board drawn as text (data/board_text.hpp), without a
// scene: the entries the board builds for each cell, for testing the board's rules alone.
// Cells without a fixed colour (`?`, `I`, holes) get red; `Clear` then empties cells as a
// clearing leaves them.
#pragma once
#include <string>
#include <vector>

#include "board/board_types.hpp"
#include "data/board_text.hpp"
#include "data/cell_codes.hpp"

namespace game::test {

struct TextBoard {
  Grid<board::FieldCell> sweets, mods;

  explicit TextBoard(const std::vector<std::string>& rows) {
    using Code = Save::GameDataBlockID;
    using BlockID = Save::BlockID;
    using CandyType = Save::CandyType;
    auto cells = BoardText::Parse(rows);
    const int H = int(cells.size()), W = H ? int(cells[0].size()) : 0;
    sweets = Grid<board::FieldCell>(H, W);
    mods = Grid<board::FieldCell>(H, W);
    for (int i = 0; i < H; ++i)
      for (int j = 0; j < W; ++j) {
        const BoardText::Cell& c = cells[size_t(i)][size_t(j)];
        auto& s = sweets(i, j);
        auto& m = mods(i, j);
        s.index = m.index = board::FieldCell::Index(i, j);
        const Code code = Save::CodeOf(c.code);
        if (!c.listed) {
          s.blockID = m.blockID = BlockID::empty;
          s.candyID = CandyType::empty;
          continue;
        }
        // A code outside the table: a playing cell with no candy, as the board builds it.
        if (!Save::IsKnownCode(code)) s.candyID = CandyType::nil;
        if (Save::IsHoleCode(code)) m.blockID = BlockID::empty;
        if (Save::StartsWithCandy(code)) {
          s.blockID = BlockID::candy;
          s.candyID = c.colour.value_or(CandyType::red);
        }
        if (code == Code::blockedcell || code == Code::block) {
          s.blockID = BlockID::empty;
          s.candyID = CandyType::empty;
          m.blockID = code == Code::block ? BlockID::block : BlockID::locked;
        }
        if (code == Code::ice) m.blockID = BlockID::ice;
        if (code == Code::cookie) {
          m.blockID = BlockID::cookie;
          s.candyID = CandyType::nil;
        }
      }
  }

  // Cells emptied by a clearing, waiting to be filled.
  TextBoard& Clear(std::initializer_list<std::pair<int, int>> cells) {
    for (auto [i, j] : cells) sweets(i, j).candyID = Save::CandyType::nil;
    return *this;
  }

  // Column j top to bottom: a colour letter per candy, '*' for a cleared cell, '-' for none.
  std::string Column(int j) const {
    std::string out;
    for (int i = 0; i < sweets.rows(); ++i) {
      const auto c = sweets(i, j).candyID;
      out += c == Save::CandyType::nil ? '*' : c == Save::CandyType::empty ? '-' : BoardText::LetterOf(c);
    }
    return out;
  }
};

// A column drawn top to bottom on one line ("R # ?") as the rows of a one-column board.
inline std::vector<std::string> ColumnRows(const std::string& tokens) {
  std::vector<std::string> rows;
  std::string t;
  for (char ch : tokens + " ") {
    if (ch != ' ') { t += ch; continue; }
    if (!t.empty()) rows.push_back(t);
    t.clear();
  }
  return rows;
}

}  // namespace game::test
