// The window redraws only the part of the frame that changed. Drawn that way, every frame of a
// real move must come out pixel for pixel as the whole frame drawn afresh.
#include "platform/render/draw_diff.hpp"
#include "platform/render/frame.hpp"
#include "platform/render/render_system.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/board/board_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;

class PartialRedraw : public BoardFixture {};

TEST_F(PartialRedraw, FramesOfAMoveMatchFullRedraws) {
  Load({"R G B Y O", "G R R B Y", "B Y G O R", "Y B O G B", "O G Y R G"});
  qy::InitRendering(*engine, false);
  qy::InitUI(*engine);
  qy::sdl::OffscreenTarget partial(540, 960), full(540, 960);
  ASSERT_TRUE(partial.ok() && full.ok());
  qy::DrawList now, before;
  qy::FrameBuilder::Build(*engine, before);
  partial.Draw(before);
  int partialFrames = 0;
  // Red down from [0, 0] makes R R R in row 1: swap, burst, fall and refill, then rest.
  gc().ChangeCandiesPositions(true, GC::sweets(0, 0), GC::Direction::down);
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    qy::FrameBuilder::Build(*engine, now);
    auto region = qy::ChangedRegion(now, before, 540, 960);
    if (region) ++partialFrames;
    partial.Draw(now, region ? &*region : nullptr);
    full.Draw(now);
    auto a = partial.Pixels(), b = full.Pixels();
    size_t differing = 0;
    for (size_t k = 0; k < a.size(); ++k) differing += a[k] != b[k];
    ASSERT_EQ(differing, 0u) << "frame " << frame;
    std::swap(now, before);
  }
  EXPECT_GT(partialFrames, 30);  // most frames of a move touch only part of the window
}

}  // namespace
}  // namespace game::test
