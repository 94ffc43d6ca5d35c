// The "Game" scene with a small level, its interface controller and the pop-ups' positions.
#pragma once
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "tests/board/board_fixture.hpp"

namespace game::test {

struct PopupsFixture : BoardFixture {
  UIController& uic() { return *gc().ui<UIController>(); }
  float Y(ShowUI ui) { return uic().CheckUI(ui)->LocalPosition().y; }
  bool Darkened() { return uic().OverlayUp(); }
  std::string Label(ShowUI ui, const std::string& name) {
    return uic().CheckUI(ui)->objectRef()->FindDescendant(name)->GetComponent<qy::Text>()->text;
  }
  // A level on a small board that stays put: no line to clear at the start, and a move to make
  // ([0,2] down), so the board is never shuffled under the pop-ups.
  void LoadQuiet() { Load({"R R G B", "G B R G", "B G B R", "R B G B"}); }
  // Steps until the opening alert (and any "Refresh..." of a shuffle) has gone and the
  // darkening has stayed lifted for half a second.
  void PastTheGreeting() {
    for (int n = 0, quiet = 0; n < 1200 && quiet < 30; ++n) {
      Step();
      quiet = Darkened() || Y(ShowUI::defaultAlert) != UIController::kAlertParkedY ? 0 : quiet + 1;
    }
    ASSERT_FALSE(Darkened());
  }
  void Press(const std::string& name) {
    qy::EventSystem::SetSelectedName(name);
    uic().ButtonClick();
  }
  void Show(ShowUI ui, bool show, std::vector<std::string> texts = {""}, std::vector<int> p = {}) {
    uic().StartRoutine(uic().ShowMessage(std::move(texts), show, ui, std::move(p)), "ShowMessage");
  }
  // Frames until the pop-up rests at y, or -1 past the limit.
  int FramesUntilAt(ShowUI ui, float y, int max = 600) {
    for (int n = 0; n <= max; ++n) {
      if (Y(ui) == y) return n;
      Step();
    }
    return -1;
  }
};

}  // namespace game::test
