#include "platform/input.hpp"
#include "platform/render/camera.hpp"
#include "tests/board/board_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;
using Dir = GC::Direction;

TEST(SwipeDirections, ByTheLargerComponent) {
  struct Case { qy::Vec2 d; std::optional<Dir> dir; };
  const Case cases[] = {
      {{0.3f, 0.1f}, Dir::right}, {{-0.1f, -0.3f}, Dir::down}, {{0.1f, 0.3f}, Dir::up},
      {{-0.3f, 0.1f}, Dir::left}, {{0.2f, 0.2f}, std::nullopt}, {{0.2f, -0.2f}, std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(GC::SwipeDirection(c.d), c.dir) << c.d.x << "," << c.d.y;
}

class Touch : public BoardFixture {
 protected:
  // No line; the last row holds the one move, so the end of a move never shuffles this board.
  const std::vector<std::string> kStill{"R G B Y", "G B Y R", "B Y R G", "Y R G B", "O O P O"};

  qy::Vec2 Px(qy::Vec3 world) {
    auto p = gc().mainCamera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  qy::Vec3 CellWorld(int i, int j) { return GC::blocks(i, j)->position(); }
  // Press at a cell's centre, release `offset` world units away on the next frame.
  void Drag(int i, int j, qy::Vec2 offset) {
    qy::Vec3 a = CellWorld(i, j);
    engine->QueueInput({qy::InputEvent::move, Px(a), 0, qy::Key::other});
    engine->QueueInput({qy::InputEvent::press, Px(a), 0, qy::Key::other});
    Step();
    qy::Vec3 b = a + qy::Vec3{offset.x, offset.y, 0};
    engine->QueueInput({qy::InputEvent::move, Px(b), 0, qy::Key::other});
    engine->QueueInput({qy::InputEvent::release, Px(b), 0, qy::Key::other});
    Step();
  }
  std::vector<CandyType> Colours() {
    std::vector<CandyType> c;
    for (int i = 0; i < GC::sweets.rows(); ++i)
      for (int j = 0; j < GC::sweets.cols(); ++j) c.push_back(At(i, j));
    return c;
  }
};

TEST_F(Touch, ShortReleaseIsATapThatPulsesTheCandy) {
  Load(kStill);
  auto candy = GC::sweets(1, 1).cell;
  const float scale = candy->localScale().x;
  Drag(1, 1, {0.15f, 0});
  EXPECT_TRUE(gc().canTouch);
  EXPECT_LT(candy->localScale().x, scale);  // shrinking
  Step(60);
  EXPECT_FLOAT_EQ(candy->localScale().x, scale);
  EXPECT_EQ(At(1, 1), CandyType::blue);
}

TEST_F(Touch, SwipeThatMakesNoLineGoesOutAndBack) {
  Load(kStill);
  auto before = Colours();
  auto moved = GC::sweets(0, 0).cell;
  qy::Audio::TakePlayed();
  Drag(0, 0, {0.3f, 0.05f});  // right
  EXPECT_FALSE(gc().canTouch);
  Settle();
  EXPECT_EQ(Colours(), before);
  EXPECT_EQ(GC::sweets(0, 0).cell, moved);
  EXPECT_NEAR(moved->position().x, CellWorld(0, 0).x, 1e-4);
  EXPECT_EQ(GC::gameInfo->currentMoves, 20);
  auto played = qy::Audio::TakePlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "swipe"), 2);
}

TEST_F(Touch, SwipeThatMakesALineClearsItAndCostsAMove) {
  Load({"R G B Y", "G R R B", "B Y G R", "Y B Y G"});
  Drag(0, 0, {0, -0.3f});  // red down into row 1: R R R
  Settle();
  EXPECT_EQ(GC::gameInfo->currentMoves, 19);
  EXPECT_GE(GC::gameInfo->currentScore, 30);
  EXPECT_TRUE(gc().canTouch);
}

TEST_F(Touch, SwipesOffTheBoardAndIntoBlockersAreRefused) {
  struct Case { std::vector<std::string> rows; int i, j; qy::Vec2 d; };
  const Case cases[] = {
      {{"R G B", "G B R", "B R G", "Y Y O", "O P Y"}, 0, 0, {0, 0.3f}},    // row 0 up
      {{"R I:G B", "G B R", "B R G", "Y Y O", "O P Y"}, 0, 0, {0.3f, 0}},  // into ice
      {{"R # B", "G B R", "B R G", "Y Y O", "O P Y"}, 0, 0, {0.3f, 0}},    // into a rock
      {{"R L B", "G B R", "B R G", "Y Y O", "O P Y"}, 0, 0, {0.3f, 0}},    // into a locked tile
      {{"R . B", "G B R", "B R G", "Y Y O", "O P Y"}, 0, 0, {0.3f, 0}},    // into a hole
  };  // the last two rows keep one move on every board, so nothing is shuffled
  for (auto& c : cases) {
    Load(c.rows);
    auto before = Colours();
    qy::Audio::TakePlayed();
    Drag(c.i, c.j, c.d);
    EXPECT_TRUE(gc().canTouch) << c.rows[0];  // touch comes back at once
    Step(30);
    EXPECT_EQ(Colours(), before) << c.rows[0];
    EXPECT_EQ(GC::gameInfo->currentMoves, 20);
    auto played = qy::Audio::TakePlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "swipe"), 0) << c.rows[0];
  }
}

TEST_F(Touch, RowZeroUpKeepsThePick) {
  Load(kStill);
  Drag(0, 2, {0, 0.3f});
  ASSERT_TRUE(gc().firstTouchObj.cell);
  EXPECT_EQ(gc().firstTouchObj.cell, GC::sweets(0, 2).cell);
}

TEST_F(Touch, CandyUnderIceCannotBePicked) {
  Load({"I:R G B", "G B R", "B R G"});
  Drag(0, 0, {0.3f, 0});
  EXPECT_FALSE(gc().firstTouchObj.cell);
  EXPECT_EQ(At(0, 0), CandyType::red);
}

TEST_F(Touch, APressThatPicksNothingForgetsTheEarlierPick) {
  Load(kStill);
  Drag(0, 2, {0, 0.3f});  // picks [0, 2], refused upwards
  ASSERT_TRUE(gc().firstTouchObj.cell);
  // A long swipe starting far off the board must not move the earlier candy.
  qy::Vec3 off = CellWorld(3, 3) + qy::Vec3{0, -3, 0};
  engine->QueueInput({qy::InputEvent::press, Px(off), 0, qy::Key::other});
  Step();
  engine->QueueInput({qy::InputEvent::release, Px(off + qy::Vec3{0.5f, 0, 0}), 0, qy::Key::other});
  Step();
  EXPECT_FALSE(gc().firstTouchObj.cell);
  EXPECT_TRUE(gc().canTouch);
  EXPECT_EQ(At(0, 2), CandyType::blue);
}

TEST_F(Touch, SwapTakesAboutACellOverTheSpeed) {
  Load(kStill);
  ASSERT_NEAR(gc().blockSize, 0.7f, 1e-5);
  Drag(1, 1, {0.3f, 0});
  // No line: touch comes back the moment the swap arrives and the swap back begins.
  int frames = 0;
  while (!gc().canTouch && frames < 60) { Step(); ++frames; }
  EXPECT_NEAR(frames, 0.7 / 5 * 60, 2);  // 0.14 s at speed 5
}

TEST_F(Touch, FpsLabelShowsTheFixedStepRate) {
  Save::Level l = MakeLevel(kStill);
  Save::gameData = Save::GameData::SetDefualt();
  Save::gameData->settings->fps = true;
  Load(l, kStill);
  Step(3);
  EXPECT_TRUE(gc().fpsCounter->object().activeSelf());
  EXPECT_EQ(gc().fpsCounter->text, "fps: 50");
}

}  // namespace
}  // namespace game::test
