// The game scene's interface: the level's labels, the progress bar with its star markers,
// and the pop-ups that slide in over the board.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/ui_interface.hpp"
#include "platform/engine.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace game {

class UIController : public qy::Behaviour<UIController, IUIController> {
 public:
  // Set by the scene
  qy::Ref<qy::Object> fader;
  qy::Ref<qy::RectTransform> alertPanelRect, losePanelRect, winPanelRect, pausePanelRect;
  qy::Ref<qy::Text> scoreTxt, movesTxt, levelTxt;
  qy::Ref<qy::ParticleSystem> winParticles;
  int starEdge = 0;
  std::vector<qy::Ref<qy::Object>> stars;
  qy::Ref<qy::Slider> soundSlider, musicSlider;
  qy::Ref<qy::Image> _headerProgressSlider;
  std::vector<qy::Ref<qy::Object>> headerStars;
  std::vector<qy::Ref<qy::Object>> headerStars_enabled = std::vector<qy::Ref<qy::Object>>(3);
  std::string starGameobjectName;
  // The overlay the menu's fader darkens while this scene is up (the retry fade).
  qy::Ref<qy::Object> menuFader;
  // Kept by the code
  bool blockHidingOfMessage = false;
  float curTargetPer = 0;

  int defaultMaxScore() const { return defaultMaxScore_; }
  void SetDefaultMaxScore(int v) { defaultMaxScore_ = v; }
  float headerProgressSlider() const { return _headerProgressSlider ? _headerProgressSlider->fillAmount : 0; }
  void SetHeaderProgressSlider(float v) { if (_headerProgressSlider) _headerProgressSlider->fillAmount = v; }

  void InitUI() override;
  void UpdateUI() override;
  void SetScore(int score) override;
  void goalSet(int value) override;
  qy::Routine MoveSlider();
  qy::Routine Loop(std::function<bool()> arg, float timing) override;
  qy::Routine StarsShow(int starCount);
  void UpdateSliders();

  // Pop-up positions: on screen at 0; a hidden panel rests below, a finished alert above.
  static constexpr float kShownY = 0;
  static constexpr float kPanelParkedY = -1500;
  static constexpr float kAlertParkedY = 1500;

  // The self-hiding alert: slides in, stays `duration` seconds, slides out.
  qy::Routine ShowMessage(std::string message, int duration, ShowUI ui) override;
  // A panel slides in (show) or out. For the win panel p[0] is the star count for StarsShow.
  // A show that finds another pop-up up (or a fade under way) waits until it is over.
  qy::Routine ShowMessage(std::vector<std::string> message, bool show, ShowUI ui, std::vector<int> p) override;
  // The rectangle of a pop-up; throws for a value outside ShowUI.
  qy::Ref<qy::RectTransform> CheckUI(ShowUI ui) const override;
  // Keeps panels from being hidden for `duration` seconds.
  qy::Routine BlockVariable(int duration);

  // The in-level buttons, told apart by the name of the control just pressed.
  void ButtonClick();
  // The pause panel's sound and music sliders: only their two ends switch.
  void OnSliderValueChanged();

  // A pop-up is up or a fade is under way.
  bool OverlayUp() const { return fader && fader->activeSelf(); }
  // Alerts started and not yet gone, the one sliding included.
  int AlertsPending() const { return int(alerts_->pending.size()); }

 private:
  // Fades to black and loads the scene; "Menu" falls back to this level when it doesn't exist.
  void LeaveLevel(bool retry);
  int defaultMaxScore_ = 0;
  // Alerts share one rectangle and each lifts the darkening when it leaves, so they run one at a
  // time, and a panel waits for all of them: a late alert would otherwise uncover a panel. An
  // alert whose text is already waiting or showing adds nothing (a shuffle asks many times).
  // Shared with the routines, which may be torn down after the controller.
  struct AlertQueue {
    std::vector<std::string> pending;  // texts of the alerts started and not yet gone
    bool sliding = false;
  };
  std::shared_ptr<AlertQueue> alerts_ = std::make_shared<AlertQueue>();
};

}  // namespace game
