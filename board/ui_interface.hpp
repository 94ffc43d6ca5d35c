// What the board asks of the in-level interface. The interface (ui/) sits above the board and
// reads its records; the board reaches it only through this, on the object tagged "UIController".
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/routine.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

enum class ShowUI : int32_t { defaultAlert = 0, gameWin = 1, gameLose = 2, pause = 3 };

// UIController implements it (ui/ui_controller.hpp).
class IUIController : public qy::Component {
 public:
  virtual void InitUI() = 0;
  virtual void UpdateUI() = 0;
  virtual void SetScore(int score) = 0;
  virtual void goalSet(int value) = 0;
  virtual qy::Routine Loop(std::function<bool()> arg, float timing) = 0;
  // The self-hiding alert: slides in, stays `duration` seconds, slides out.
  virtual qy::Routine ShowMessage(std::string message, int duration, ShowUI ui) = 0;
  // A panel slides in (show) or out; for the win panel p[0] is the star count.
  virtual qy::Routine ShowMessage(std::vector<std::string> message, bool show, ShowUI ui, std::vector<int> p) = 0;
  // The rectangle of a pop-up.
  virtual qy::Ref<qy::RectTransform> CheckUI(ShowUI ui) const = 0;
};

}  // namespace game
