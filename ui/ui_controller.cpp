#include "ui/ui_controller.hpp"

#include <charconv>

#include "board/level_state.hpp"

namespace game {

namespace {
const Save::Level* CurrentLevel() {
  auto* ld = board::LevelData();
  return ld ? ld->levelInfo.get() : nullptr;
}
}  // namespace

void UIController::InitUI() {
  const Save::Level* lvl = CurrentLevel();
  defaultMaxScore_ = lvl ? lvl->maxScore : 0;
  for (size_t k = 0; k < headerStars.size() && k < headerStars_enabled.size(); ++k)
    headerStars_enabled[k] = headerStars[k] ? headerStars[k]->FindChild(starGameobjectName) : qy::Ref<qy::Object>();
  SetHeaderProgressSlider(0);
  for (size_t k = 0; k < 2 && k < headerStars.size(); ++k) {
    if (headerStars_enabled[k]) headerStars_enabled[k]->SetActive(false);
    int threshold = lvl && k < lvl->starScore.size() ? lvl->starScore[k] : 0;
    float t = qy::fraction(0, float(defaultMaxScore_), float(threshold));
    if (auto rt = headerStars[k]->GetComponent<qy::RectTransform>())
      rt->anchoredPosition.x = qy::lerp(0, float(starEdge), t);
  }
  auto* info = board::GameInfo();
  if (levelTxt) levelTxt->text = std::to_string(board::LevelData() ? board::LevelData()->levelNum : 0);
  if (scoreTxt) scoreTxt->text = "0";
  if (movesTxt) movesTxt->text = std::to_string(info ? info->maxMoves : 0);
}

void UIController::UpdateUI() {
  auto* info = board::GameInfo();
  if (!info) return;
  if (scoreTxt && std::to_string(info->currentScore) != scoreTxt->text) {
    auto label = scoreTxt;
    StartRoutine(Loop(
                     [label] {
                       int shown = 0;
                       const std::string& s = label->text;
                       std::from_chars(s.data(), s.data() + s.size(), shown);
                       if (shown == board::GameInfo()->currentScore) return true;
                       label->text = std::to_string(shown + 1);
                       return false;
                     },
                     0.01f),
                 "ScoreCount");
  }
  if (movesTxt) movesTxt->text = std::to_string(info->currentMoves);
}

void UIController::SetScore(int score) {
  curTargetPer = qy::fraction(0, float(defaultMaxScore_), float(score));
  StartRoutine(MoveSlider(), "MoveSlider");
  const Save::Level* lvl = CurrentLevel();
  auto* info = board::GameInfo();
  for (int k = 0; k < 2 && info && lvl; ++k) {
    int threshold = size_t(k) < lvl->starScore.size() ? lvl->starScore[size_t(k)] : 0;
    if (!info->hasStar[k] && threshold < score) {
      info->hasStar[k] = true;
      if (headerStars_enabled[size_t(k)]) headerStars_enabled[size_t(k)]->SetActive(true);
    }
  }
  UpdateUI();
}

void UIController::goalSet(int value) {
  if (!movesTxt) throw std::runtime_error("Can't convert value: the moves label is missing");
  movesTxt->text = std::to_string(value);
}

qy::Routine UIController::MoveSlider() {
  if (curTargetPer == headerProgressSlider()) co_return;
  while (true) {
    co_await qy::Wait::EndOfFrame();
    float fill = headerProgressSlider();
    if (std::fabs(fill - curTargetPer) > 0.001f) {
      SetHeaderProgressSlider(qy::lerp(fill, curTargetPer, 0.1f));
    } else {
      SetHeaderProgressSlider(curTargetPer);
      co_return;
    }
  }
}

qy::Routine UIController::Loop(std::function<bool()> arg, float timing) {
  while (true) {
    bool done = arg();
    co_await qy::Wait::Seconds(timing);
    if (done) co_return;
  }
}

qy::Ref<qy::RectTransform> UIController::CheckUI(ShowUI ui) const {
  switch (ui) {
    case ShowUI::defaultAlert: return alertPanelRect;
    case ShowUI::gameWin: return winPanelRect;
    case ShowUI::gameLose: return losePanelRect;
    case ShowUI::pause: return pausePanelRect;
  }
  return alertPanelRect;
}

qy::Routine UIController::ShowMessage(std::string message, int duration, ShowUI ui) {
  auto rect = CheckUI(ui);
  if (auto label = rect->objectRef()->FindDescendant("#AlertTxt"))
    if (auto t = label->GetComponent<qy::Text>()) t->text = message;
  float y = rect->LocalPosition().y;
  StartRoutine(board::GameSceneFader(nullptr, board::FaderFunctions::imperfectBlack), "Fader");
  auto ease = [](float from, float goal) {
    float t = std::min(1.0f, 0.85f * float(qy::Time::deltaTime()) * 10.0f);
    return qy::lerp(from, goal, t);
  };
  while (true) {
    y = y > 0 ? ease(y, 0) : ease(y, -1503);
    float x = rect->LocalPosition().x;
    rect->SetLocalPosition({x, y});
    if (y > 0 && y < 1) {
      rect->SetLocalPosition({x, 0});
      y = 0;
      co_await qy::Wait::Seconds(duration);
      co_await qy::Wait::EndOfFrame();
    } else if (y < -1500) {
      rect->SetLocalPosition({x, 1500});
      StartRoutine(board::GameSceneFader(nullptr, board::FaderFunctions::fromImperfectBlack), "Fader");
      co_await qy::Wait::EndOfFrame();
      co_return;
    } else {
      co_await qy::Wait::EndOfFrame();
    }
  }
}

}  // namespace game
