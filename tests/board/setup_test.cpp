/*
 * Builds small levels and checks what loading them leaves behind: the grids, the scene objects,
 * the layout, the goals, the HUD and the greeting. Most tests take a level from MakeLevel, change
 * its fields, pass it to Load and then read the static grids of GameController. Those grids are
 * shared, so what a test read before one Load says nothing about the board after the next. The
 * layout and randomizer tests call plain functions and need no scene. The last group feeds in
 * sizes, cells, colours and goals that set-up has to refuse or replace.
 */
#include "board/layout.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/board/board_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;

// What one cell code must leave in the two grids and in the scene. fixedColour is read only when
// randomColour is false, so the random rows carry a 0 there that means nothing.
struct CellCase {
  int code;
  BlockID sweetsBlock;
  bool randomColour;      // colour drawn over all candies
  int fixedColour;        // otherwise this colour (-1 none, -2 empty)
  BlockID modsBlock;
  // The first two tell whether the sweets and the mods cell hold an object. marker stands for two
  // things that come together, the red cross and the particle of the cell.
  bool candyObject, modObject, mask, marker;
};

class CellCodes : public BoardFixture {};

TEST_F(CellCodes, EveryCodeFillsTheGridsAsTheTableSays) {
  // One row holding every cell code once; the cell codes sit apart so no line forms.
  const CellCase cases[] = {
      {0, BlockID::candy, true, 0, BlockID::empty, true, false, false, false},
      {1, BlockID::candy, true, 0, BlockID::empty, true, false, false, false},
      {2, BlockID::empty, false, -2, BlockID::locked, false, true, true, false},
      {3, BlockID::candy, true, 0, BlockID::nil, true, false, true, true},
      {4, BlockID::candy, true, 0, BlockID::ice, true, true, true, true},
      {5, BlockID::empty, false, -2, BlockID::block, false, true, true, true},
      {6, BlockID::nil, false, -1, BlockID::cookie, false, true, true, true},
      {7, BlockID::candy, false, 0, BlockID::nil, true, false, true, true},
      {8, BlockID::candy, false, 1, BlockID::nil, true, false, true, true},
      {9, BlockID::candy, false, 2, BlockID::nil, true, false, true, true},
      {10, BlockID::candy, false, 3, BlockID::nil, true, false, true, true},
      {11, BlockID::candy, false, 4, BlockID::nil, true, false, true, true},
      {12, BlockID::candy, false, 5, BlockID::nil, true, false, true, true},
  };
  // Codes 0..6 along row 0, 7..12 along row 1 (and one more random candy); row 2 holds one move
  // (B B R B), so the end of the set-up scan never shuffles the fixed colours.
  Save::Level l = MakeLevel({"? ? ? ? ? ? ?", "? ? ? ? ? ? ?", "? ? ? ? ? ? ?"});
  // The question marks only gave the size, 7 by 3. Each entry is row, column, code: k = 9 lands on
  // row 1, column 2 with code 9. The table has 13 rows, so the fourteenth cell takes code 3.
  l.savedBlock.clear();
  for (int k = 0; k < 14; ++k) l.savedBlock.push_back({k / 7, k % 7, k < 13 ? cases[k].code : 3});
  // Codes 7 to 12 are the colours 0 to 5, so 9 9 7 9 reads 2 2 0 2. Swapping columns 2 and 3 gives
  // three of colour 2, the one move the board needs.
  const int lastRow[] = {9, 9, 7, 9, 12, 11, 10};
  for (int j = 0; j < 7; ++j) l.savedBlock.push_back({2, j, lastRow[j]});
  Load(l);
  for (int k = 0; k < 13; ++k) {
    const CellCase& c = cases[k];
    const int i = k / 7, j = k % 7;
    SCOPED_TRACE("cell code " + std::to_string(c.code));
    const auto& sw = GC::sweets(i, j);
    const auto& md = GC::mods(i, j);
    EXPECT_EQ(sw.blockID, c.sweetsBlock);
    if (!c.randomColour) {
      EXPECT_EQ(int(sw.candyID), c.fixedColour);
    } else {
      // A drawn colour can't be foretold, so only its range is checked: one of the six colours,
      // never the negative values for none and empty.
      EXPECT_TRUE(int(sw.candyID) >= 0 && int(sw.candyID) <= 5);
    }
    EXPECT_EQ(md.blockID, c.modsBlock);
    EXPECT_EQ(bool(sw.cell), c.candyObject);
    EXPECT_EQ(bool(md.cell), c.modObject);
    const std::string at = std::to_string(i) + "&" + std::to_string(j);
    EXPECT_EQ(bool(engine->Find("mask#" + at)), c.mask);
    EXPECT_EQ(bool(GC::redCrosses(i, j).instance), c.marker);
    EXPECT_EQ(bool(GC::FieldCell::particle(i, j)), c.marker);
    // The index is set even where the cell holds no object, as for codes 2, 5 and 6. ASSERT,
    // because the next line dereferences it.
    ASSERT_TRUE(sw.index && md.index);
    EXPECT_EQ(*sw.index, GC::FieldCell::Index(i, j));
    ASSERT_TRUE(GC::blocks(i, j));
    EXPECT_EQ(GC::blocks(i, j)->name(), "block#" + at);
    if (sw.cell) {
      EXPECT_EQ(sw.cell->name(), "candy[" + std::to_string(i) + "," + std::to_string(j) + "]");
    }
  }
  // In row 0 the column equals the code, so these four names belong to codes 5, 4, 6 and 2. Blocks
  // and masks are named with an ampersand, these objects with brackets.
  EXPECT_EQ(GC::mods(0, 5).cell->name(), "rock[0,5]");
  EXPECT_EQ(GC::mods(0, 4).cell->name(), "ice[0,4]");
  EXPECT_EQ(GC::mods(0, 6).cell->name(), "cookie[0,6]");
  EXPECT_EQ(GC::mods(0, 2).cell->name(), "locked[0,2]");
  EXPECT_EQ(gc().CountSpecialBlocks(BlockID::locked), 1);
  // The two empty mods come from codes 0 and 1. Codes 2 and 5 are empty in sweets, so a count over
  // both grids would give 4.
  EXPECT_EQ(gc().CountSpecialBlocks(BlockID::empty), 2);
}

TEST(BoardLayoutTest, CellSizeCapAndCentres) {
  // 4.6 units wide, margins 0.2, plenty of height.
  auto seven = board::ComputeLayout(7, 5, 2.3f, 4, -4, 0.2f, 0);
  // (4.6 - 2 * 0.2) / 7 = 0.6, which is under the cap, so cell size and distance are equal.
  EXPECT_NEAR(seven.blockSize, 0.6f, 1e-5);
  EXPECT_NEAR(seven.candiesDistance, 0.6f, 1e-5);
  auto five = board::ComputeLayout(5, 5, 2.3f, 4, -4, 0.2f, 0);
  // Here the width allows 4.2 / 5 = 0.84. The cell stops at the cap of 0.7 while candiesDistance
  // keeps the uncapped value.
  EXPECT_NEAR(five.blockSize, 0.7f, 1e-6);
  EXPECT_NEAR(five.candiesDistance, 0.84f, 1e-5);
  // Column centres in cells: W = 6 at -2.5 .. 2.5, W = 5 at -2 .. 2.
  auto six = board::ComputeLayout(6, 6, 10, 4, -4, 0, 0);
  for (int j = 0; j < 6; ++j) EXPECT_NEAR(six.X(j) / six.blockSize, -2.5f + float(j), 1e-5);
  // Dividing by blockSize gives whole steps, so the columns of a capped board stand 0.7 apart and
  // not 0.84.
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(five.X(j) / five.blockSize, -2.0f + float(j), 1e-5);
  // Rows centred between the headers: U = 3, D = -4, margin 0.1 -> centre -0.5.
  auto rows = board::ComputeLayout(5, 4, 10, 3, -4, 0, 0.1f);
  // The mean of the first and last row is the centre of the board whatever the cell size. The
  // margin is taken from both ends and so does not move it.
  EXPECT_NEAR((rows.Y(0) + rows.Y(3)) / 2, -0.5f, 1e-5);
}

class BoardSetup : public BoardFixture {};

TEST_F(BoardSetup, CheckerboardAlternatesFromTheWidth) {
  for (int W : {4, 5}) {
    std::vector<std::string> rows(3, "");
    for (auto& r : rows)
      for (int j = 0; j < W; ++j) r += "? ";
    Save::Level l = MakeLevel(rows);
    // One colour without alpha and one with it, so both spellings have to be read.
    l.levelColors = {"#102030", "#A0B0C0FF"};
    Load(l);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < W; ++j) {
        auto col = GC::blocks(i, j)->GetComponent<qy::SpriteRenderer>()->color;
        // The width shifts the pattern: cell 0,0 takes colour 0 at width 4 and colour 1 at width
        // 5.
        auto want = *qy::ParseHtmlColor(l.levelColors[size_t((i + j + W) % 2)]);
        EXPECT_EQ(col, want) << "W " << W << " cell " << i << "," << j;
      }
  }
}

TEST_F(BoardSetup, LargeBoardsForceTheFastSpeeds) {
  auto square = [](int n) { return std::vector<std::string>(size_t(n), [n] { std::string r; for (int k = 0; k < n; ++k) r += "? "; return r; }()); };
  Load(square(9));
  EXPECT_EQ(gc().animationSpeed, 2);
  EXPECT_FLOAT_EQ(gc().fallingSpeed, 2.0f);
  // Loaded after the larger board on purpose: the forced speeds must not linger once a smaller
  // board comes.
  Load(square(8));
  EXPECT_EQ(gc().animationSpeed, 5);  // the scene's values
  EXPECT_FLOAT_EQ(gc().fallingSpeed, 1.0f);
}

// Any size up to the bound is a real level: the cells shrink until the board fits between the
// screen's sides and the two header bars.
TEST_F(BoardSetup, BoardsPastTwelveShrinkToFitTheScreen) {
  struct Case { int w, h; };
  // One board too wide, one too tall and one at the bound both ways, so each side gets to limit
  // the cell size.
  for (auto c : {Case{13, 9}, Case{9, 20}, Case{Save::kMaxBoardSize, Save::kMaxBoardSize}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    std::vector<std::string> rows(size_t(c.h), "");
    for (auto& r : rows)
      for (int j = 0; j < c.w; ++j) r += "? ";
    qy::LogCapture log;
    Load(MakeLevel(rows));
    ASSERT_TRUE(gc().initStatus);
    EXPECT_FALSE(log.Contains("Level 1", qy::LogLevel::error));
    const float s = gc().blockSize, half = s / 2;
    EXPECT_LT(s, board::BoardLayout::kMaxCell);
    // Opposite corners are enough: row 0 is at the top and the last row at the bottom. Positions
    // are cell centres, hence the half cell added or taken off, and screenSize.x is measured from
    // the middle of the screen.
    auto left = GC::blocks(0, 0)->position(), right = GC::blocks(c.h - 1, c.w - 1)->position();
    EXPECT_GE(left.x - half, -gc().screenSize.x);
    EXPECT_LE(right.x + half, gc().screenSize.x);
    EXPECT_LE(left.y + half, gc().upperHeaderCorners[0].y);
    EXPECT_GE(right.y - half, gc().downHeaderCorners[1].y);
    EXPECT_TRUE(GC::sweets(c.h - 1, c.w - 1).cell);
  }
}

TEST_F(BoardSetup, SetupScanLeavesNoReadyMadeLines) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    qy::Random::Seed(seed);
    std::vector<std::string> rows(9, "? ? ? ? ? ? ? ? ?");
    Load(MakeLevel(rows));
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j + 2 < 9; ++j) {
        // Swapping the indices lets one pair of loops cover rows and columns, which works only
        // because the board is square.
        EXPECT_FALSE(At(i, j) == At(i, j + 1) && At(i, j) == At(i, j + 2)) << "seed " << seed << " row " << i;
        EXPECT_FALSE(At(j, i) == At(j + 1, i) && At(j, i) == At(j + 2, i)) << "seed " << seed << " column " << i;
      }
    EXPECT_TRUE(gc().canTouch);
    EXPECT_EQ(GC::gameInfo->currentMoves, 20);  // the set-up scan costs no move
  }
}

struct GoalCase {
  std::vector<int> target;
  std::vector<qy::Vec2> positions;
};

// Up to three icons share one centred row, 32 apart. From four on they stand 26 apart in rows at
// 13 and -13, and a short last row starts at the left: the fourth icon is at -26, not 0.
TEST_F(BoardSetup, GoalIconsAreLaidOutInRowsOfThree) {
  const GoalCase cases[] = {
      {{0, 0, 7}, {{0, 0}}},
      {{3, 4}, {{-16, 0}, {16, 0}}},
      {{1, 1, 1}, {{-32, 0}, {0, 0}, {32, 0}}},
      {{1, 1, 1, 1}, {{-26, 13}, {0, 13}, {26, 13}, {-26, -13}}},
      {{1, 1, 1, 1, 1, 1}, {{-26, 13}, {0, 13}, {26, 13}, {-26, -13}, {0, -13}, {26, -13}}},
      // Goals past the colours are dropped, and so don't count in the centring.
      {{1, 0, 0, 0, 0, 0, 5}, {{0, 0}}},
      {{1, 1, 1, 0, 0, 0, 2, 3}, {{-32, 0}, {0, 0}, {32, 0}}},
  };
  for (auto& c : cases) {
    Save::Level l = MakeLevel({"? ? ?", "? ? ?", "? ? ?"});
    l.target = c.target;
    Load(l);
    auto header = gc().goalHeader->objectRef();
    // A colour with a count of zero gets no icon. ASSERT, because the loop below fetches a child
    // for each expected position.
    ASSERT_EQ(header->childCount(), c.positions.size());
    for (size_t k = 0; k < c.positions.size(); ++k) {
      auto rt = header->GetChild(k)->GetComponent<qy::RectTransform>();
      EXPECT_NEAR(rt->LocalPosition().x, c.positions[k].x, 1e-4) << k;
      EXPECT_NEAR(rt->LocalPosition().y, c.positions[k].y, 1e-4) << k;
      EXPECT_NEAR(rt->rect().w, c.positions.size() >= 4 ? 21 : 27, 1e-4);
    }
  }
}

TEST_F(BoardSetup, ColourGoalIsKeyedAndCounted) {
  Save::Level l = MakeLevel({"? ? ?", "? ? ?", "? ? ?"});
  // The place in the list is the colour: 7 at index 2 asks for seven blue candies, and the icon
  // must be that of candies[2].
  l.target = {0, 0, 7};
  Load(l);
  auto& goals = GC::gameInfo->targetInfo;
  ASSERT_EQ(goals.size(), 1u);
  auto* g = goals.Find({CandyType::blue, BlockID::nil});
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->targetCount, 7);
  ASSERT_TRUE(g->targetCountText);
  EXPECT_EQ(g->targetCountText->text, "7");
  auto icon = gc().goalHeader->objectRef()->GetChild(0)->GetComponent<qy::Image>();
  EXPECT_EQ(icon->sprite, gc().itemData.candies[2].itemSprite);
}

TEST_F(BoardSetup, GreetingWithAndWithoutStartMessages) {
  Save::Level l = MakeLevel({"? ? ?", "? ? ?", "? ? ?"});
  l.levelNum = 12;
  Load(l);
  // The messages are changed after Load, as GreetingText reads them at the call.
  gc().startMessages.clear();
  EXPECT_EQ(gc().GreetingText(), "Raise shields for candy! Level 12");
  gc().startMessages = {"Hello"};
  EXPECT_EQ(gc().GreetingText(), "Hello Level 12");
}

// A level whose board is the first (by number) to hold a kind of blocker explains that kind;
// every other level keeps the cheerful greeting.
TEST_F(BoardSetup, GreetingExplainsTheKindsABoardBringsFirst) {
  std::string error;
  auto data = Save::LoadGameDataFile(std::string(QY_TEST_FIXTURES) + "/new_blockers.qy", &error);
  ASSERT_NE(data, nullptr) << error;
  const struct {
    int level;
    std::string greeting;
  } cases[] = {
      {1, "Hello Level 1"},
      {2, "New: holes! Lines stop at gaps. Level 2"},
      {3, "Hello Level 3"},
      {4, "New: locked tiles never move! Level 4"},
      {5, "New: ice! Matches crack it. "
          "New: rocks! Match next to them. Level 5"},
      {6, "Hello Level 6"},
      {7, "New: cookies! Match next to them. Level 7"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // Whether a kind is new depends on the levels with lower numbers, so the whole set has to be
    // in place and not just the level being loaded.
    Save::gameData = data;
    const Save::Level* lvl = nullptr;
    for (auto& l : data->levels)
      if (l->levelNum == c.level) lvl = l.get();
    ASSERT_NE(lvl, nullptr);
    Load(*lvl);
    // With a single message the ordinary greeting is predictable. An explanation takes its place
    // and is not added to it, as level 2 shows.
    gc().startMessages = {"Hello"};
    EXPECT_EQ(gc().GreetingText(), c.greeting);
  }
}

TEST_F(BoardSetup, GreetingShowsOnceTheFadeInHasEnded) {
  // Fixed colours with a move (R R G over G B R), so the set-up shows no "Refresh..." first.
  Save::Level l = MakeLevel({"? ? ?", "? ? ?", "? ? ?"});
  l.savedBlock.clear();
  // Codes 7, 8 and 9 are red, green and blue. Swapping the last cells of rows 0 and 1 brings the
  // third red up into R R R.
  const int codes[3][3] = {{7, 7, 8}, {8, 9, 7}, {9, 8, 10}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) l.savedBlock.push_back({i, j, codes[i][j]});
  Load(l);
  auto faderObj = gc().faderS;
  ASSERT_TRUE(faderObj->activeSelf());  // the fade from black is under way
  auto* u = gc().ui<UIController>();
  ASSERT_NE(u, nullptr);
  auto alertText = u->alertPanelRect->objectRef()->FindDescendant("#AlertTxt")->GetComponent<qy::Text>();
  EXPECT_EQ(alertText->text, "");
  // Counting stops at 60, so a greeting that never comes fails the bounds below and does not hang
  // the loop.
  int frames = 0;
  // The greeting starts as the fade ends (about 0.2 s): it names the level and slides in.
  while (alertText->text.empty() && frames < 60) { Step(); ++frames; }
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 15);
  EXPECT_NE(alertText->text.find("Level 1"), std::string::npos);
  Step(60);
  EXPECT_NEAR(u->alertPanelRect->LocalPosition().y, 0, 1e-3);
  Step(240);
  EXPECT_NEAR(u->alertPanelRect->LocalPosition().y, 1500, 1e-3);  // gone, parked above again
}

TEST_F(BoardSetup, HudShowsLevelMovesAndZeroScore) {
  Save::Level l = MakeLevel({"? ? ?", "? ? ?", "? ? ?"});
  l.levelNum = 4;
  // goals holds the number of moves, not of targets, and so comes out in the moves text.
  l.goals = 17;
  Load(l);
  auto* u = gc().ui<UIController>();
  EXPECT_EQ(u->levelTxt->text, "4");
  EXPECT_EQ(u->movesTxt->text, "17");
  EXPECT_EQ(u->scoreTxt->text, "0");
  EXPECT_FLOAT_EQ(u->headerProgressSlider(), 0);
}

TEST(Randomizer, BucketCountsOverTheHundredDraws) {
  struct Case { int from, to; std::vector<int> counts; };
  // The counts are what cutting 1 to 100 at k * 100 / n, rounded down, gives. For six values the
  // cuts are 16, 33, 50, 66, 83 and 100, hence 16, 17, 17, 16, 17, 17.
  const Case cases[] = {
      {0, 5, {16, 17, 17, 16, 17, 17}},
      {0, 2, {33, 33, 34}},
      {2, 5, {25, 25, 25, 25}},
      {0, 0, {100}},
  };
  for (auto& c : cases) {
    std::vector<int> counts(c.counts.size(), 0);
    for (int r = 1; r <= 100; ++r) {
      int v = Save::RandomizerBucket(c.from, c.to, r);
      // Each draw from 1 to 100 must fall in a bucket. ASSERT, because the value becomes an index
      // on the next line.
      ASSERT_NE(v, Save::kNoBucket) << "r " << r;
      counts[size_t(v - c.from)]++;
    }
    EXPECT_EQ(counts, c.counts) << c.from << ".." << c.to;
  }
  qy::Random::Seed(5);
  for (int k = 0; k < 200; ++k) {
    int v = Save::Randomizer(2, 5);
    EXPECT_TRUE(v >= 2 && v <= 5);
  }
  EXPECT_EQ(Save::Randomizer(0, 0), 0);
  EXPECT_EQ(Save::Randomizer(3, 1), 3);  // an empty range returns at once instead of drawing forever
}

class BadLevels : public BoardFixture {};

TEST_F(BadLevels, RefusedBoardsLogOneLineAndBuildNothing) {
  struct Case { int w, h; };
  // Zero, negative, one past the bound, and a height far beyond it with a good width: either side
  // alone must get the board refused.
  for (auto c : {Case{0, 3}, Case{3, -1}, Case{Save::kMaxBoardSize + 1, 3}, Case{3, 100000}}) {
    Save::Level l = MakeLevel({"? ? ?", "? ? ?", "? ? ?"});
    l.fieldWidth = c.w;
    l.fieldHeight = c.h;
    qy::LogCapture log;
    Load(l);
    EXPECT_FALSE(gc().initStatus) << c.w << "x" << c.h;
    EXPECT_FALSE(gc().canTouch);
    EXPECT_TRUE(log.Contains("Level 1", qy::LogLevel::error));
    EXPECT_FALSE(engine->FindWithTag("FieldObject"));
    Step(30);  // the scene keeps running
  }
}

TEST_F(BadLevels, MissingCellsBecomeHolesWithALineEach) {
  qy::LogCapture log;
  Load({"? _ ?", "? ? ?", "_ ? ?"});
  EXPECT_TRUE(gc().initStatus);
  EXPECT_TRUE(log.Contains("cell [0, 1]", qy::LogLevel::error));
  EXPECT_TRUE(log.Contains("cell [2, 0]", qy::LogLevel::error));
  EXPECT_EQ(GC::mods(0, 1).blockID, BlockID::empty);
  // A missing cell has no tile at all, unlike codes 0 and 1, which also leave mods empty but keep
  // their block.
  EXPECT_FALSE(GC::blocks(0, 1));
  // The cells after a missing one keep their own columns.
  float x2 = GC::blocks(0, 2)->localPosition().x;
  EXPECT_NEAR(x2, gc().firstPosX + 2 * gc().blockSize, 1e-5);
}

TEST_F(BadLevels, BadColoursFallBackToTheDefaultPair) {
  Save::Level l = MakeLevel({"? ? ?", "? ? ?", "? ? ?"});
  // Wrong twice over: the colour has five digits, and the list holds one entry where two are
  // needed.
  l.levelColors = {"#12345"};
  Load(l);
  EXPECT_TRUE(gc().initStatus);
  auto want = Save::CheckerColors(l);
  EXPECT_EQ(GC::blocks(0, 0)->GetComponent<qy::SpriteRenderer>()->color, want[size_t((0 + 0 + 3) % 2)]);
}

TEST_F(BadLevels, UnknownCellCodeIsAnEmptyPlayingCellThatNeverMatches) {
  Save::Level l = MakeLevel({"R R ?"});
  // 40 lies outside the codes 0 to 12. The cell stands beside two reds, so reading it as colour 0
  // would make a line of three.
  l.savedBlock[2].z = 40;
  Load(l, {"R R ?"});
  EXPECT_TRUE(GC::blocks(0, 2));
  EXPECT_TRUE(GC::redCrosses(0, 2).instance);
  EXPECT_FALSE(GC::sweets(0, 2).cell);
  EXPECT_EQ(GC::sweets(0, 2).candyID, CandyType::nil);  // not the zero colour, red
  // Runs the scan by hand. A score still at 0 shows that the two reds and the unknown cell were
  // not cleared as a line.
  gc().StartRoutine(gc().FindDuplicates(false, nullptr, GC::Direction::down, false));
  EXPECT_EQ(GC::gameInfo->currentScore, 0);
}

TEST_F(BadLevels, GoalsPastTheColoursAreNotBuilt) {
  Save::Level l = MakeLevel({"? ? ?", "? L ?", "? ? ?"});
  // Index 1 is a colour and stays. Index 6 is past the six colours and is dropped, even though its
  // count is not zero.
  l.target = {0, 2, 0, 0, 0, 0, 1};
  Load(l);
  EXPECT_EQ(GC::gameInfo->targetInfo.size(), 1u);
  EXPECT_EQ(gc().goalHeader->objectRef()->childCount(), 1u);
}

}  // namespace
}  // namespace game::test
