// Which swipes and swaps the board accepts, without a scene.
#include <gtest/gtest.h>

#include "board/touch.hpp"
#include "tests/board/text_board.hpp"

namespace game::test {
namespace {

using Direction = board::Direction;

TEST(TouchRules, ASwipeStaysOnTheBoardOnlyInsideItsEdges) {
  struct Case {
    int i, j;
    Direction d;
    bool stays;
  };
  // A 3 x 4 board.
  const Case cases[] = {
      {0, 1, Direction::up, false},   {1, 1, Direction::up, true},     {2, 1, Direction::down, false},
      {1, 1, Direction::down, true},  {1, 0, Direction::left, false},  {1, 1, Direction::left, true},
      {1, 3, Direction::right, false}, {1, 2, Direction::right, true},
  };
  for (auto& c : cases) {
    EXPECT_EQ(board::StaysOnBoard(c.i, c.j, c.d, 3, 4), c.stays) << c.i << "," << c.j << " dir " << int(c.d);
    auto [ni, nj] = board::Neighbour(c.i, c.j, c.d);
    EXPECT_EQ(ni >= 0 && ni < 3 && nj >= 0 && nj < 4, c.stays) << c.i << "," << c.j << " dir " << int(c.d);
  }
}

TEST(TouchRules, WhatMayMoveAndWhatMayTakeItsPlace) {
  // The picked candy's cell, and the neighbour it would trade places with.
  struct Case {
    const char* token;
    bool moves, takesSwap;
  };
  const Case cases[] = {
      {"R", true, true},  {"M", true, true},   {"I:R", false, false}, {"#", false, false},
      {"L", false, false}, {"C", false, false}, {".", false, false},
  };
  for (auto& c : cases) {
    TextBoard b({c.token});
    // A scene gives every candy an object; here any live handle stands in for it.
    qy::Engine engine;
    if (b.sweets(0, 0).blockID == Save::BlockID::candy) b.sweets(0, 0).cell = engine.CreateObject("candy");
    EXPECT_EQ(board::CanMoveFrom(b.mods(0, 0).blockID), c.moves) << c.token;
    EXPECT_EQ(board::CanSwapInto(b.sweets(0, 0), b.mods(0, 0).blockID), c.takesSwap) << c.token;
  }
}

}  // namespace
}  // namespace game::test
