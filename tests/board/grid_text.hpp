// Bare candy and modification grids drawn as text, for the rules that work on grids alone:
//   Grids g = GridsOf({"R - R", "I:G R ."});
// R G B Y O P: candies; M: a multi candy; -: a candy of a colour no other cell has;
// I:X ice over X; .:X a hole hiding X (. alone hides a unique colour); #: rock; C: cookie;
// L: locked tile; 0: a cleared cell waiting for a candy.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "board/board_types.hpp"
#include "board/grid.hpp"

namespace game::test {

struct Grids {
  Grid<board::FieldCell> sweets, mods;
};

inline Grids GridsOf(const std::vector<std::string>& rows) {
  std::vector<std::vector<std::string>> tokens;
  for (auto& r : rows) {
    std::istringstream in(r);
    std::vector<std::string> line;
    for (std::string t; in >> t;) line.push_back(t);
    tokens.push_back(line);
  }
  const int H = int(tokens.size()), W = H ? int(tokens[0].size()) : 0;
  Grids g{Grid<board::FieldCell>(H, W), Grid<board::FieldCell>(H, W)};
  int unique = 100;
  auto colour = [&](char c) -> Save::CandyType {
    const std::string letters = "RGBYOPM";
    auto p = letters.find(c);
    return p == std::string::npos ? Save::CandyType(unique++) : Save::CandyType(int(p));
  };
  using B = Save::BlockID;
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j) {
      std::string t = tokens[size_t(i)][size_t(j)];
      auto& s = g.sweets(i, j);
      auto& m = g.mods(i, j);
      s.index = m.index = board::FieldCell::Index(i, j);
      s.blockID = B::candy;
      m.blockID = B::nil;
      if (t == "#" || t == "L") {
        s.blockID = B::empty;
        s.candyID = Save::CandyType::empty;
        m.blockID = t == "#" ? B::block : B::locked;
      } else if (t == "C") {
        s.blockID = B::nil;
        s.candyID = Save::CandyType::nil;
        m.blockID = B::cookie;
      } else if (t == "0") {
        s.candyID = Save::CandyType::nil;
      } else if (t.rfind("I:", 0) == 0) {
        m.blockID = B::ice;
        s.candyID = colour(t[2]);
      } else if (t[0] == '.') {
        m.blockID = B::empty;
        s.candyID = colour(t.size() > 2 ? t[2] : '-');
      } else {
        s.candyID = colour(t[0]);
      }
    }
  return g;
}

}  // namespace game::test
