// The one board-text grammar: what each token makes, and the boards it refuses.
#include <gtest/gtest.h>

#include "data/board_text.hpp"
#include "data/game_data.hpp"

using namespace game;
using CandyType = Save::CandyType;
using Code = Save::GameDataBlockID;

// "?" and "M" both give Code::candy and differ only in the colour, so the code and the colour are
// checked separately. A token of digits is taken as the code itself, so "17" gives Code(17).
TEST(BoardText, EachTokenGivesItsCodeAndColour) {
  struct Case {
    const char* token;
    Code code;
    std::optional<CandyType> colour;
  };
  const Case cases[] = {
      {"R", Code::red, CandyType::red},       {"G", Code::green, CandyType::green},
      {"B", Code::blue, CandyType::blue},     {"Y", Code::yellow, CandyType::yellow},
      {"O", Code::orange, CandyType::orange}, {"P", Code::purple, CandyType::purple},
      {"?", Code::candy, std::nullopt},       {"M", Code::candy, CandyType::multi},
      {"I", Code::ice, std::nullopt},         {"I:O", Code::ice, CandyType::orange},
      {"#", Code::block, std::nullopt},       {"C", Code::cookie, std::nullopt},
      {"L", Code::blockedcell, std::nullopt}, {".", Code::empty_block, std::nullopt},
      {"0", Code::nil, std::nullopt},         {"17", Code(17), std::nullopt},
  };
  for (auto& c : cases) {
    auto cell = BoardText::ParseToken(c.token);
    EXPECT_TRUE(cell.listed) << c.token;
    EXPECT_EQ(cell.code, int32_t(c.code)) << c.token;
    EXPECT_EQ(cell.colour, c.colour) << c.token;
  }
  // "_" parses without an error but its cell is not listed, whereas "." is a listed cell with a
  // code of its own.
  EXPECT_FALSE(BoardText::ParseToken("_").listed);
}

TEST(BoardText, ATokenOutsideTheGrammarOrARaggedBoardIsRefusedWithItsPlace) {
  struct Case {
    std::vector<std::string> rows;
    const char* fragment;
  };
  // Rows and columns in the messages count from 0, and letters are case-sensitive, so "r" is
  // refused although "R" is a red candy.
  const Case cases[] = {
      {{"R R", "R x"}, "board row 1, column 1: \"x\" is no board token"},
      {{"I:Q"}, "\"I:Q\" is no board token"},
      {{"-1"}, "\"-1\" is no board token"},
      {{"r"}, "\"r\""},
      {{"R R R", "R R"}, "board row 1 has 2 cells, row 0 has 3"},
  };
  for (auto& c : cases) {
    try {
      BoardText::Parse(c.rows);
      // Reached only when Parse accepts the board; without it a missing exception would let the
      // case pass.
      ADD_FAILURE() << c.fragment;
    } catch (const BoardText::SyntaxError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

// A triple is row, column, code. "I:G" in row 1, column 1 gives {1, 1, 4}, and its colour has no
// place in the triple. The two "_" cells add no triple but still count toward the width of 3.
TEST(BoardText, FillLevelListsCellsInReadingOrderAndLeavesOutTheUnlisted) {
  Save::Level l;
  l.savedBlock = {{9, 9, 9}};  // replaced, not appended to
  BoardText::FillLevel({"R _ #", "_ I:G ."}, l);
  EXPECT_EQ(l.fieldHeight, 2);
  EXPECT_EQ(l.fieldWidth, 3);
  EXPECT_EQ(l.savedBlock, (std::vector<Save::BlockTriple>{{0, 0, 7}, {0, 2, 5}, {1, 1, 4}, {1, 2, 1}}));
}
