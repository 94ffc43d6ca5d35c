/*
 * Turns rows of text tokens into board cells and writes them into a level. FillLevel hands the
 * rows to Parse, which splits them at whitespace and has ParseToken read each token. A bad token
 * or an uneven row raises SyntaxError, with the row number added on the way up. LetterOf goes the
 * other way, from a candy type to its letter.
 */
#include "data/board_text.hpp"

#include <cctype>
#include <sstream>

#include "data/cell_codes.hpp"
#include "data/game_data.hpp"

namespace game::BoardText {

using Save::CandyType;
using Code = Save::GameDataBlockID;

namespace {

std::optional<CandyType> ColourLetter(char c) {
  switch (c) {
    case 'R': return CandyType::red;
    case 'G': return CandyType::green;
    case 'B': return CandyType::blue;
    case 'Y': return CandyType::yellow;
    case 'O': return CandyType::orange;
    case 'P': return CandyType::purple;
    default: return std::nullopt;
  }
}

Cell Of(Code code, std::optional<CandyType> colour = std::nullopt) { return Cell{true, int32_t(code), colour}; }

}  // namespace

// Tries single characters, then a coloured ice token such as "I:G", then a plain number. A lone
// digit matches no letter and falls through to the number branch.
Cell ParseToken(const std::string& t) {
  if (t.size() == 1) {
    const char c = t[0];
    if (auto colour = ColourLetter(c)) return Of(Save::CodeOfColour(*colour), colour);
    switch (c) {
      case '?': return Of(Code::candy);
      case 'M': return Of(Code::candy, CandyType::multi);
      case 'I': return Of(Code::ice);
      case '#': return Of(Code::block);
      case 'C': return Of(Code::cookie);
      case 'L': return Of(Code::blockedcell);
      case '.': return Of(Code::empty_block);
      // Keeps its column in the row but is not listed, so FillLevel saves nothing for it; '.' is
      // saved, as empty_block.
      case '_': return Cell{false, 0, std::nullopt};
      default: break;
    }
  }
  if (t.size() == 3 && t.rfind("I:", 0) == 0)
    if (auto colour = ColourLetter(t[2])) return Of(Code::ice, colour);
  // At most nine digits, so the largest value, 999999999, fits an int32_t and stoi can't overflow.
  // The number is not checked against the known codes.
  if (!t.empty() && t.size() <= 9) {
    bool digits = true;
    for (char c : t) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits) return Cell{true, std::stoi(t), std::nullopt};
  }
  throw SyntaxError("\"" + t + "\" is no board token");
}

std::vector<std::vector<Cell>> Parse(const std::vector<std::string>& rows) {
  std::vector<std::vector<Cell>> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::istringstream in(rows[i]);
    std::vector<Cell> line;
    for (std::string t; in >> t;) {
      try {
        line.push_back(ParseToken(t));
      } catch (const SyntaxError& e) {
        // The cells read so far give the zero-based column of the bad token.
        throw SyntaxError("board row " + std::to_string(i) + ", column " + std::to_string(line.size()) + ": " + e.what());
      }
    }
    if (!out.empty() && line.size() != out[0].size())
      throw SyntaxError("board row " + std::to_string(i) + " has " + std::to_string(line.size()) + " cells, row 0 has " +
                        std::to_string(out[0].size()));
    out.push_back(std::move(line));
  }
  return out;
}

void FillLevel(const std::vector<std::string>& rows, Save::Level& level) {
  // Parsing comes first, so a syntax error leaves the level untouched.
  auto cells = Parse(rows);
  level.fieldHeight = int32_t(cells.size());
  level.fieldWidth = cells.empty() ? 0 : int32_t(cells[0].size());
  level.savedBlock.clear();
  // Only the code is stored: the colour in "I:R" is dropped here.
  for (int32_t i = 0; i < level.fieldHeight; ++i)
    for (int32_t j = 0; j < level.fieldWidth; ++j)
      if (const Cell& c = cells[size_t(i)][size_t(j)]; c.listed) level.savedBlock.push_back({i, j, c.code});
}

char LetterOf(CandyType c) {
  switch (c) {
    case CandyType::red: return 'R';
    case CandyType::green: return 'G';
    case CandyType::blue: return 'B';
    case CandyType::yellow: return 'Y';
    case CandyType::orange: return 'O';
    case CandyType::purple: return 'P';
    case CandyType::multi: return 'M';
    default: return '?';
  }
}

}  // namespace game::BoardText
