// The game scene's interface: the level's labels, the progress bar with its star markers,
// and the pop-ups that slide in over the board.
#pragma once
#include <functional>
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
  // The self-hiding alert: slides in, stays `duration` seconds, slides out.
  qy::Routine ShowMessage(std::string message, int duration, ShowUI ui) override;
  qy::Ref<qy::RectTransform> CheckUI(ShowUI ui) const;

 private:
  int defaultMaxScore_ = 0;
};

}  // namespace game
