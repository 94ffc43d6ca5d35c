// Bare candy and modification grids in the shared board text (tests/board/text_board.hpp), with
// what the move search needs on top of it:
//   -     a candy of a colour no other cell has, so it never takes part in a line
//   .:X   a hole hiding a candy of colour X (`.` alone hides a colour of its own)
//   M     a multi candy
//   Grids g = GridsOf({"R - R", "I:G R .:R"});
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "tests/board/text_board.hpp"

namespace game::test {

using Grids = TextBoard;

inline Grids GridsOf(const std::vector<std::string>& rows) {
  std::vector<std::vector<std::string>> tokens;
  std::vector<std::string> shared;
  for (auto& r : rows) {
    std::istringstream in(r);
    std::vector<std::string> line;
    std::string out;
    for (std::string t; in >> t;) {
      line.push_back(t);
      out += (t == "-" ? std::string("?") : t.rfind(".:", 0) == 0 ? std::string(".") : t) + " ";
    }
    tokens.push_back(line);
    shared.push_back(out);
  }
  Grids g(shared);
  int unique = 100;
  const std::string letters = "RGBYOPM";
  for (size_t i = 0; i < tokens.size(); ++i)
    for (size_t j = 0; j < tokens[i].size(); ++j) {
      const std::string& t = tokens[i][j];
      auto& s = g.sweets(int(i), int(j));
      if (t == "-" || t == ".") s.candyID = Save::CandyType(unique++);
      if (t == "M") s.candyID = Save::CandyType::multi;
      if (t.rfind(".:", 0) == 0) s.candyID = Save::CandyType(int(letters.find(t[2])));
    }
  return g;
}

}  // namespace game::test
