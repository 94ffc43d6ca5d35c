// The booster bar on a real "Game" scene, driven by pointer input: picking an icon up, the
// highlight, the drop rules, the clearing and the end of the drag.
#include <algorithm>
#include <set>

#include "board/booster_bar.hpp"
#include "board/turn_cycle.hpp"
#include "data/progress.hpp"
#include "platform/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/board/board_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;
using ID = Boosters::BoosterID;
using Cells = std::vector<std::pair<int, int>>;

// Plays the booster bar on a real board by queuing pointer events and stepping frames, then reads
// the result from the save, the grids, the bar and the scene objects. SetUp gives three of each
// booster, and Start loads a painted board and runs its first frame. Press, MoveTo and ReleaseAt
// each advance one frame, and DragTo chains the three. The highlight builds up while the button is
// held, the release spends the stock and clears cells, and Settle lets the refill finish. The save
// outlives a Start, so a test with several boards has to restore the stock it spent.
class BoosterBar : public BoardFixture {
 protected:
  // No line; the last row holds a move, so the end of a move never shuffles.
  const std::vector<std::string> kStill{"R G B Y", "G B Y R", "B Y R G", "Y R G B", "O O P O"};
  // Every kind of cell around [1, 1].
  const std::vector<std::string> kMixed{"R G B Y", "I:G # C B", "L . R G", "Y R G B", "O O P O"};

  void SetUp() override {
    BoardFixture::SetUp();
    Save::gameData = Save::GameData::SetDefualt();
    auto l = std::make_shared<Save::Level>();
    l->levelNum = 1;
    // The level entry goes into gameData before InitSavedData runs, and saveData is checked before
    // the stock is written through it.
    Save::gameData->levels.push_back(l);
    Save::InitSavedData();
    ASSERT_TRUE(Save::saveData);
    Save::saveData->boostersCount = {3, 3, 3};
  }
  void TearDown() override {
    // The save pointers are static and would carry over into the next test, so they are cleared by
    // hand once the board is gone.
    BoardFixture::TearDown();
    Save::saveData.reset();
    Save::currentSavePath.clear();
    Save::gameData.reset();
  }

  // Loads the board and runs the first frame, where the bar takes its start-up step.
  void Start(const Save::Level& l, const std::vector<std::string>& paint) {
    Load(l, paint);
    Step();
    ASSERT_TRUE(Boosters::Instance);
    // Takes away the sounds of the start-up, so that later counts hold only what the drag played.
    qy::Audio::TakePlayed();
  }
  void Start(const std::vector<std::string>& rows) { Start(MakeLevel(rows), rows); }

  Boosters& bar() { return *Boosters::Instance; }
  // The id doubles as the index, in the order of the stock: bomb 0, colour finder 1, multi candy
  // 2.
  Boosters::BoosterObject& Icon(ID id) { return bar().boosters[size_t(int(id))]; }
  // Read from the live rectangle, so during a drag this is where the icon hangs now, not its place
  // in the bar.
  qy::Vec2 IconPx(ID id) { return Icon(id).booster->GetComponent<qy::RectTransform>()->ScreenRect().center(); }
  qy::Vec2 CellPx(int i, int j) {
    auto p = gc().mainCamera->WorldToScreenPoint(GC::blocks(i, j)->position());
    return {p.x, p.y};
  }
  // Above the board, whatever its size.
  qy::Vec2 OffBoard() { return {270, 2}; }

  void Send(qy::InputEvent::Type t, qy::Vec2 px) { engine->QueueInput({t, px, 0, qy::Key::other}); }
  void Press(ID id) {
    Send(qy::InputEvent::move, IconPx(id));
    // Both events go into the same frame, with the pointer on the icon before the button goes
    // down.
    Send(qy::InputEvent::press, IconPx(id));
    Step();
  }
  void MoveTo(qy::Vec2 px) {
    Send(qy::InputEvent::move, px);
    Step();
  }
  void ReleaseAt(qy::Vec2 px) {
    // The move comes before the release, so the pointer is already at the drop point when the
    // button goes up.
    Send(qy::InputEvent::move, px);
    Send(qy::InputEvent::release, px);
    Step();
  }
  // Press on the icon, hover the cell for a frame, release there.
  void DragTo(ID id, int i, int j) {
    Press(id);
    MoveTo(CellPx(i, j));
    ReleaseAt(CellPx(i, j));
  }

  // Lists the set cells row by row, which lets a test compare the result directly with a list
  // written in reading order.
  static Cells CellsOf(const Grid<char>& g) {
    Cells out;
    for (int i = 0; i < g.rows(); ++i)
      for (int j = 0; j < g.cols(); ++j)
        if (g(i, j)) out.emplace_back(i, j);
    return out;
  }
  // Looks at the cross objects in the scene, while selectedField is the bar's own grid; the tests
  // compare the two to see that the display follows the data. Cells with no cross object, or an
  // inactive one, are left out.
  Cells Crosses() {
    Cells out;
    for (int i = 0; i < GC::redCrosses.rows(); ++i)
      for (int j = 0; j < GC::redCrosses.cols(); ++j)
        if (auto& x = GC::redCrosses(i, j).instance; x && x->activeSelf()) out.emplace_back(i, j);
    return out;
  }
  qy::Color Background(int i, int j) { return GC::blocks(i, j)->GetComponent<qy::SpriteRenderer>()->color; }
  int Goal(CandyType c) {
    auto* g = GC::gameInfo->targetInfo.Find({c, BlockID::nil});
    // With no goal for this colour the answer is -1, which cannot be mixed up with a goal that has
    // reached 0.
    return g ? g->targetCount : -1;
  }
  std::array<int32_t, 3> Stock() { return Save::saveData->boostersCount; }
  static long Count(const std::vector<std::string>& v, const char* name) { return std::count(v.begin(), v.end(), name); }
  std::vector<CandyType> Colours() {
    std::vector<CandyType> c;
    for (int i = 0; i < GC::sweets.rows(); ++i)
      for (int j = 0; j < GC::sweets.cols(); ++j) c.push_back(At(i, j));
    return c;
  }
};

// [SECTION] Picking up

TEST_F(BoosterBar, IconsShowTheirStockAndAnEmptyOneItsLock) {
  Save::saveData->boostersCount = {0, 2, 5};
  Start(kStill);
  const char* counts[] = {"0", "2", "5"};
  for (ID id : {ID::bomb, ID::colorFinder, ID::multiCandy}) {
    EXPECT_EQ(Icon(id).booster->name(), Boosters::NameOf(id));
    EXPECT_EQ(Icon(id).count->text, counts[int(id)]);
    EXPECT_EQ(Icon(id).lockImage->activeSelf(), id == ID::bomb) << Boosters::NameOf(id);
  }
}

TEST_F(BoosterBar, AnEmptyIconCannotBeLifted) {
  Save::saveData->boostersCount = {0, 1, 1};
  Start(kStill);
  const auto before = Colours();
  Press(ID::bomb);
  // The press on an icon with no stock starts no drag, so the hover and release that follow have
  // nothing to act on.
  EXPECT_EQ(bar().dragged(), ID::none);
  MoveTo(CellPx(1, 1));
  EXPECT_TRUE(CellsOf(bar().tinted()).empty());
  ReleaseAt(CellPx(1, 1));
  EXPECT_EQ(Colours(), before);
  EXPECT_EQ(GC::gameInfo->currentMoves, 20);
  EXPECT_EQ(Stock(), (std::array<int32_t, 3>{0, 1, 1}));
}

TEST_F(BoosterBar, TheLiftedIconFollowsThePointer) {
  Start(kStill);
  Press(ID::colorFinder);
  EXPECT_EQ(bar().dragged(), ID::colorFinder);
  MoveTo(CellPx(2, 3));
  const qy::Vec2 at = IconPx(ID::colorFinder), want = CellPx(2, 3);
  // Half a pixel of play allows for rounding between the canvas and the camera positions.
  EXPECT_NEAR(at.x, want.x, 0.5f);
  EXPECT_NEAR(at.y, want.y, 0.5f);
}

// [SECTION] The bomb

TEST_F(BoosterBar, BombOnACornerClearsItsFourCellsForOneMoveAndOneBomb) {
  Start(kStill);
  DragTo(ID::bomb, 0, 0);
  // Scored and cleared at the release: R, G, G, B.
  EXPECT_EQ(GC::gameInfo->currentScore, 40);
  // The only red in the square is the one at [0, 0], so the goal drops by one, from 50 to 49.
  EXPECT_EQ(Goal(CandyType::red), 49);
  EXPECT_EQ(GC::gameInfo->currentMoves, 19);
  EXPECT_EQ(Stock(), (std::array<int32_t, 3>{2, 3, 3}));
  EXPECT_EQ(Icon(ID::bomb).count->text, "2");
  // Touch stays shut after the release, while the board is still refilling.
  EXPECT_FALSE(gc().canTouch);
  auto played = qy::Audio::TakePlayed();
  EXPECT_EQ(Count(played, "candyCrush"), 1);
  Settle();
  ASSERT_TRUE(gc().IsAtRest());
  EXPECT_EQ(GC::gameInfo->currentMoves, 19) << "the refill's own lines use no move";
  for (int i = 0; i < GC::sweets.rows(); ++i)
    for (int j = 0; j < GC::sweets.cols(); ++j) {
      EXPECT_NE(At(i, j), CandyType::nil) << i << "," << j;
      EXPECT_TRUE(GC::sweets(i, j).cell) << i << "," << j;
    }
}

TEST_F(BoosterBar, BombBreaksIceRocksAndCookiesInItsSquareAndLeavesLocksAndHoles) {
  Start(kMixed);
  // Noted before the drop, to show later that the bomb left the candy inside the hole alone.
  const CandyType hidden = At(2, 1);
  Press(ID::bomb);
  MoveTo(CellPx(1, 1));
  // The square around [1, 1] has nine cells; the lock at [2, 0] and the hole at [2, 1] drop out,
  // which leaves seven.
  const Cells hit{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 2}};
  EXPECT_EQ(CellsOf(bar().selectedField), hit) << "the crosses show exactly the cells the bomb hits";
  EXPECT_EQ(Crosses(), hit);
  EXPECT_EQ(CellsOf(bar().tinted()), hit);
  ReleaseAt(CellPx(1, 1));
  // R G B, the G under the ice and the R at [2, 2]: five candies.
  EXPECT_EQ(GC::gameInfo->currentScore, 50);
  // The reds at [0, 0] and [2, 2] take the goal from 50 to 48.
  EXPECT_EQ(Goal(CandyType::red), 48);
  for (auto [i, j] : Cells{{1, 0}, {1, 1}, {1, 2}}) {
    // A broken block has to leave an open candy cell behind, with its mod object gone, or the
    // refill checked further down could not fill it.
    EXPECT_EQ(GC::mods(i, j).blockID, BlockID::nil) << i << "," << j;
    EXPECT_FALSE(GC::mods(i, j).cell) << i << "," << j;
    EXPECT_EQ(GC::sweets(i, j).blockID, BlockID::candy) << i << "," << j;
  }
  EXPECT_EQ(GC::mods(2, 0).blockID, BlockID::locked);
  EXPECT_TRUE(GC::mods(2, 0).cell);
  EXPECT_EQ(GC::mods(2, 1).blockID, BlockID::empty);
  EXPECT_EQ(At(2, 1), hidden) << "the hole keeps its hidden candy";
  EXPECT_TRUE(gc().isCookieDeleted);
  auto played = qy::Audio::TakePlayed();
  // One sound for each kind of thing broken, however many cells of that kind there are.
  for (const char* clip : {"candyCrush", "iceCrush", "stone", "cookiePop"}) EXPECT_EQ(Count(played, clip), 1) << clip;
  Settle();
  ASSERT_TRUE(gc().IsAtRest());
  for (auto [i, j] : Cells{{1, 0}, {1, 1}, {1, 2}}) EXPECT_GE(int(At(i, j)), 0) << "refilled " << i << "," << j;
  EXPECT_EQ(GC::mods(2, 0).blockID, BlockID::locked);
}

TEST_F(BoosterBar, TwoIcedCandiesBreakTheirIceWithOneSound) {
  Start({"I:R I:G B Y", "G B Y R", "B Y R G", "Y R G B", "O O P O"});
  DragTo(ID::bomb, 0, 0);
  EXPECT_EQ(GC::mods(0, 0).blockID, BlockID::nil);
  EXPECT_EQ(GC::mods(0, 1).blockID, BlockID::nil);
  auto played = qy::Audio::TakePlayed();
  EXPECT_EQ(Count(played, "iceCrush"), 1);
  EXPECT_EQ(Count(played, "candyCrush"), 1);
}

// [SECTION] The colour finder

TEST_F(BoosterBar, ColorFinderOnRedClearsSevenRedsOffAGoalOfTen) {
  const std::vector<std::string> rows{"R G R G R", "G B G B G", "R Y R Y I:R", "B G B G B", "R O O P O"};
  Save::Level l = MakeLevel(rows);
  // The first target is the red one, so this asks for ten reds in place of the default.
  l.target = {10};
  Start(l, rows);
  Press(ID::colorFinder);
  MoveTo(CellPx(0, 2));
  const Cells reds{{0, 0}, {0, 2}, {0, 4}, {2, 0}, {2, 2}, {2, 4}, {4, 0}};
  EXPECT_EQ(CellsOf(bar().selectedField), reds) << "the red under the ice is marked too";
  ReleaseAt(CellPx(0, 2));
  // Seven reds cleared off ten leave 3, and the label has to show the same number as the count.
  EXPECT_EQ(Goal(CandyType::red), 3);
  auto* goal = GC::gameInfo->targetInfo.Find({CandyType::red, BlockID::nil});
  ASSERT_TRUE(goal && goal->targetCountText);
  EXPECT_EQ(goal->targetCountText->text, "3");
  // The red under the ice scores like the others: 7 x 10 = 70.
  EXPECT_EQ(GC::gameInfo->currentScore, 70);
  EXPECT_EQ(GC::gameInfo->currentMoves, 19);
  EXPECT_EQ(GC::mods(2, 4).blockID, BlockID::nil) << "its ice broke";
  EXPECT_EQ(Stock(), (std::array<int32_t, 3>{3, 2, 3}));
  Settle();
  EXPECT_TRUE(gc().IsAtRest());
}

// [SECTION] The multi candy

TEST_F(BoosterBar, MultiCandyUsesAMoveOnlyWhenItsScanClearsALine) {
  // Both cases spend one multi candy, 3 to 2. Dropped at [0, 2] it completes the two reds on its
  // left and the line costs a move, 20 to 19; at [1, 1] no two like candies lie in line with it,
  // so the count stays at 20.
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int i, j;
    int movesLeft;
  };
  const Case cases[] = {
      {"R R and the multi candy make a line", {"R R G B", "G B Y R", "B Y R G", "Y R G B", "O O P O"}, 0, 2, 19},
      {"no line through it", kStill, 1, 1, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before has spent one, and Start does not give it back.
    Save::saveData->boostersCount = {3, 3, 3};
    Start(c.rows);
    // Holds the candy object from before the drop, because the booster changes the sprite and type
    // of that same object and does not put a new one there.
    auto candy = GC::sweets(c.i, c.j).cell;
    Press(ID::multiCandy);
    MoveTo(CellPx(c.i, c.j));
    EXPECT_EQ(CellsOf(bar().tinted()), (Cells{{c.i, c.j}}));
    EXPECT_TRUE(CellsOf(bar().selectedField).empty()) << "the multi candy shows no cross";
    ReleaseAt(CellPx(c.i, c.j));
    EXPECT_EQ(Stock(), (std::array<int32_t, 3>{3, 3, 2}));
    auto played = qy::Audio::TakePlayed();
    EXPECT_EQ(Count(played, "clickOpen"), 1);
    // Checked only where there is no line, since a line may clear the multi candy again.
    if (c.movesLeft == 20) {
      EXPECT_EQ(At(c.i, c.j), CandyType::multi);
      EXPECT_EQ(candy->GetComponent<qy::SpriteRenderer>()->sprite, gc().itemData.other[4].itemSprite);
      EXPECT_EQ(candy->GetComponent<GC::FieldObject>()->candyType, CandyType::multi);
    }
    Settle();
    ASSERT_TRUE(gc().IsAtRest());
    // Read after the board has settled, because the move depends on what the scan finds.
    EXPECT_EQ(GC::gameInfo->currentMoves, c.movesLeft);
  }
}

// [SECTION] Drops that use nothing

TEST_F(BoosterBar, DropsThatWouldDoNothingUseNoStockAndNoMove) {
  struct Case {
    const char* what;
    ID id;
    int i, j;  // -1: released off the board
  };
  // kMixed: ice [1, 0], rock [1, 1], cookie [1, 2], locked [2, 0], hole [2, 1].
  const Case cases[] = {
      {"colour finder on a rock", ID::colorFinder, 1, 1},   {"colour finder on a cookie", ID::colorFinder, 1, 2},
      {"colour finder on a lock", ID::colorFinder, 2, 0},   {"colour finder on a hole", ID::colorFinder, 2, 1},
      {"multi candy on ice", ID::multiCandy, 1, 0},         {"multi candy on a rock", ID::multiCandy, 1, 1},
      {"multi candy on a cookie", ID::multiCandy, 1, 2},    {"multi candy on a hole", ID::multiCandy, 2, 1},
      {"multi candy on a lock", ID::multiCandy, 2, 0},      {"bomb released off the board", ID::bomb, -1, -1},
      {"colour finder released off the board", ID::colorFinder, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(kMixed);
    const auto before = Colours();
    Press(c.id);
    // The lift itself works in each case; it is the drop that has to be turned down.
    ASSERT_EQ(bar().dragged(), c.id);
    if (c.i >= 0) {
      MoveTo(CellPx(c.i, c.j));
      EXPECT_TRUE(CellsOf(bar().tinted()).empty()) << "nothing to hit, nothing highlighted";
      ReleaseAt(CellPx(c.i, c.j));
    } else {
      MoveTo(OffBoard());
      ReleaseAt(OffBoard());
    }
    EXPECT_EQ(Stock(), (std::array<int32_t, 3>{3, 3, 3}));
    EXPECT_EQ(GC::gameInfo->currentMoves, 20);
    EXPECT_EQ(GC::gameInfo->currentScore, 0);
    // The whole board is compared, so a candy changed far from the drop cell would show up too.
    EXPECT_EQ(Colours(), before);
    EXPECT_TRUE(gc().canTouch);
    EXPECT_EQ(bar().dragged(), ID::none);
  }
}

TEST_F(BoosterBar, ADropWhileAMoveIsRunningIsRefused) {
  Start(kStill);
  // P and O at the bottom swap into a line of three O.
  Send(qy::InputEvent::move, CellPx(4, 2));
  Send(qy::InputEvent::press, CellPx(4, 2));
  Step();
  ReleaseAt(CellPx(4, 3));
  // Shows that the swap is really running; without this the drop below could be refused for
  // another reason.
  ASSERT_FALSE(gc().canTouch);
  Press(ID::bomb);
  // A running move does not stop the icon from being lifted, only from being used.
  ASSERT_EQ(bar().dragged(), ID::bomb);
  MoveTo(CellPx(1, 1));
  ReleaseAt(CellPx(1, 1));
  EXPECT_EQ(Stock(), (std::array<int32_t, 3>{3, 3, 3}));
  Settle();
  ASSERT_TRUE(gc().IsAtRest());
  EXPECT_EQ(GC::gameInfo->currentMoves, 19) << "the swap's move alone";
  EXPECT_EQ(Stock(), (std::array<int32_t, 3>{3, 3, 3}));
}

TEST_F(BoosterBar, ADropAfterTheLevelHasEndedIsRefused) {
  Start(kStill);
  // Sets the lost flag by hand, so the board is at rest and the ended level is the one thing
  // against the drop.
  GC::gameInfo->isLevelLose = true;
  const auto before = Colours();
  Press(ID::colorFinder);
  ASSERT_EQ(bar().dragged(), ID::colorFinder);
  MoveTo(CellPx(0, 0));
  ReleaseAt(CellPx(0, 0));
  EXPECT_EQ(Stock(), (std::array<int32_t, 3>{3, 3, 3}));
  EXPECT_EQ(Colours(), before);
}

// [SECTION] The end of the drag

TEST_F(BoosterBar, ReleasedOffTheBoardTheIconGlidesBackToItsPlace) {
  Start(kStill);
  auto rt = Icon(ID::bomb).booster->GetComponent<qy::RectTransform>();
  // Has to be read before the press, since the drag moves this very position.
  const qy::Vec2 home = rt->anchoredPosition;
  Press(ID::bomb);
  MoveTo(OffBoard());
  ReleaseAt(OffBoard());
  // One frame after the release the icon is still far from home, so it glides back and does not
  // jump.
  EXPECT_GT(std::abs(rt->anchoredPosition.y - home.y), 100.0f);
  Step(120);
  // Compared exactly: the glide must end on the home position itself, or small errors would add up
  // over many drags.
  EXPECT_EQ(rt->anchoredPosition.x, home.x);
  EXPECT_EQ(rt->anchoredPosition.y, home.y);
}

TEST_F(BoosterBar, DraggedBackOffTheBoardTheHighlightStaysUntilTheReleaseRepaintsTheSetUpColours) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"four columns", kStill},
      {"five columns", {"R G B Y O", "G B Y R P", "B Y R G O", "Y R G B P", "O O P O R"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.rows);
    const int H = GC::sweets.rows(), W = GC::sweets.cols();
    const auto checker = Save::CheckerColors(*level);
    // The width is part of the checker sum: [0, 0] takes colour 0 with four columns and colour 1
    // with five. Testing both widths catches a repaint that forgets W.
    for (int i = 0; i < H; ++i)
      for (int j = 0; j < W; ++j) ASSERT_EQ(Background(i, j), checker[size_t((i + j + W) % 2)]) << i << "," << j;
    Press(ID::bomb);
    MoveTo(CellPx(1, 1));
    const Cells marked = CellsOf(bar().selectedField);
    // With five rows and at least four columns, the square around [1, 1] lies wholly on the board,
    // hence nine cells.
    ASSERT_EQ(marked.size(), 9u);
    MoveTo(OffBoard());
    EXPECT_EQ(CellsOf(bar().selectedField), marked);
    // Off the board there is no new cell to highlight, so the tint of the last one stays until the
    // release.
    EXPECT_EQ(Background(1, 1), Boosters::kHitTint);
    ReleaseAt(OffBoard());
    for (int i = 0; i < H; ++i)
      for (int j = 0; j < W; ++j) EXPECT_EQ(Background(i, j), checker[size_t((i + j + W) % 2)]) << i << "," << j;
    EXPECT_TRUE(Crosses().empty());
    EXPECT_TRUE(CellsOf(bar().selectedField).empty());
    EXPECT_EQ(Stock()[0], 3);
  }
}

TEST_F(BoosterBar, ANewDragOverTheCellHoveredLastShowsNothingUntilAnotherCell) {
  Start(kStill);
  Press(ID::bomb);
  MoveTo(CellPx(1, 1));
  MoveTo(OffBoard());
  ReleaseAt(OffBoard());
  Press(ID::colorFinder);
  MoveTo(CellPx(1, 1));
  // The cell hovered last is kept from one drag to the next. Coming back to [1, 1] is therefore no
  // change and paints nothing, while [2, 2] is a new cell and starts the highlight.
  EXPECT_TRUE(CellsOf(bar().tinted()).empty());
  EXPECT_TRUE(Crosses().empty());
  MoveTo(CellPx(2, 2));
  EXPECT_EQ(CellsOf(bar().selectedField), (Cells{{0, 0}, {1, 3}, {2, 2}, {3, 1}})) << "the reds";
  EXPECT_EQ(Crosses(), CellsOf(bar().selectedField));
}

TEST_F(BoosterBar, MovingToAnotherCellMovesTheHighlight) {
  Start(kStill);
  Press(ID::bomb);
  MoveTo(CellPx(0, 0));
  EXPECT_EQ(Crosses(), (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  MoveTo(CellPx(4, 3));
  // At the bottom right corner the square is cut to rows 3 and 4 and columns 2 and 3.
  EXPECT_EQ(Crosses(), (Cells{{3, 2}, {3, 3}, {4, 2}, {4, 3}}));
  EXPECT_EQ(CellsOf(bar().tinted()), Crosses());
  // The cell left behind gets its checker colour back: (0 + 0 + 4) % 2 is colour 0.
  EXPECT_EQ(Background(0, 0), Save::CheckerColors(*level)[size_t((0 + 0 + 4) % 2)]);
}

// [SECTION] With the turn cycle

TEST_F(BoosterBar, ABombThatMeetsTheLastGoalWinsOnce) {
  Save::Level l = MakeLevel(kStill);
  // One red is enough to win, and the bomb at [0, 0] clears exactly one; the win pays 40 coins.
  l.target = {1};
  l.lvlComplete = 40;
  Start(l, kStill);
  const int coins = Save::saveData->Coins();
  DragTo(ID::bomb, 0, 0);
  EXPECT_EQ(Goal(CandyType::red), 0);
  Settle();
  // Runs on long after the win, so that a second payout would show as 80 coins more, not 40.
  Step(600);
  EXPECT_TRUE(GC::gameInfo->isLevelWin);
  EXPECT_EQ(Save::saveData->Coins(), coins + 40);
}

}  // namespace
}  // namespace game::test
