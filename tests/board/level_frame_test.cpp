// A level's frame as the window builds it (board, header bars, boosters), pinned at rest and
// in the middle of a move: a faster walk of the UI draws and hits exactly what it drew before.
#include "platform/render/render_system.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/board/board_fixture.hpp"
#include "tests/ui/frame_pin.hpp"

namespace game::test {
namespace {

using uitest::ExpectBuilt;
using uitest::Pinned;

class LevelFrame : public BoardFixture {};

TEST_F(LevelFrame, AtRestAndMidMoveDrawAsPinned) {
  Load({"R G B Y O", "G R R B Y", "B Y G O R", "Y B O G B", "O G Y R G"});
  qy::InitRendering(*engine, false);
  qy::InitUI(*engine);
  const Pinned pins[] = {
      {"level-start", 0x377b59589990d392, 0xc23e66068cc22058},
      {"level-rest", 0xcd3cfef7527746d3, 0x229924737e361da8},
      {"level-move", 0xf25132604cbf79d1, 0xce82f36d336144eb},
      {"level-after", 0x03b37090d5e13383, 0x599da50eb932bba5},
  };
  ExpectBuilt(*engine, pins[0]);
  Step(200);
  ExpectBuilt(*engine, pins[1]);
  gc().ChangeCandiesPositions(true, GameController::sweets(0, 0), GameController::Direction::down);
  Step(12);
  ExpectBuilt(*engine, pins[2]);
  Settle();
  Step(30);
  ExpectBuilt(*engine, pins[3]);
}

}  // namespace
}  // namespace game::test
