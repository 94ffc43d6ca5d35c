/*
 * Drives the game scene's labels, progress bar and pop-ups, with timed work running as named
 * coroutines. InitUI stores the level's maximum score, which SetScore needs to aim the progress
 * bar, so InitUI comes first. Pop-ups slide vertically, one step a frame: alerts take turns
 * through a shared queue, while a panel about to show waits until that queue is empty and the
 * fader overlay is down. The button and slider handlers choose their action by the name of the
 * selected control.
 */
#include "ui/ui_controller.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "audio/sound_controller.hpp"
#include "board/level_state.hpp"
#include "menu/menu_fader.hpp"
#include "platform/log.hpp"
#include "platform/ui/event_system.hpp"

namespace game {

namespace {
const Save::Level* CurrentLevel() {
  auto* ld = board::LevelData();
  return ld ? ld->levelInfo.get() : nullptr;
}

// One frame of a pop-up's slide: about a seventh of the way at 60 frames per second.
float Slide(float from, float goal) {
  // On frames longer than about 0.118 s the factor (8.5 times the frame time) would pass 1 and
  // overshoot the goal, so it is capped there.
  float t = std::min(1.0f, 0.85f * float(qy::Time::deltaTime()) * 10.0f);
  return qy::lerp(from, goal, t);
}

void MoveTo(qy::RectTransform& rect, float y) { rect.SetLocalPosition({rect.LocalPosition().x, y}); }

using Sound = SoundController::SoundType;
}  // namespace

void UIController::InitUI() {
  const Save::Level* lvl = CurrentLevel();
  defaultMaxScore_ = lvl ? lvl->maxScore : 0;
  for (size_t k = 0; k < headerStars.size() && k < headerStars_enabled.size(); ++k)
    headerStars_enabled[k] = headerStars[k] ? headerStars[k]->FindChild(starGameobjectName) : qy::Ref<qy::Object>();
  SetHeaderProgressSlider(0);
  // Only the first two header stars are tied to score thresholds. Each marker sits at its
  // threshold's share of the bar: with a share of 0.4 and starEdge 300, x becomes 120.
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
                       // The label itself holds the count: from 95 to a score of 98 it shows 96,
                       // 97 and 98 on successive passes, and the fourth pass finds them equal and
                       // ends the loop.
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
    // The threshold has to be passed, not just met: with a threshold of 500, a score of 500 gives
    // no star and 501 does. StarsShow later reads hasStar to decide how many stars to reveal.
    if (!info->hasStar[k] && threshold < score) {
      info->hasStar[k] = true;
      if (headerStars_enabled[size_t(k)]) headerStars_enabled[size_t(k)]->SetActive(true);
    }
  }
  // UpdateUI counts towards info->currentScore and not the argument, so the two must agree for the
  // label to match the bar.
  UpdateUI();
}

void UIController::goalSet(int value) {
  try {
    movesTxt->text = std::to_string(value);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Can't convert value: ") + e.what());
  }
}

qy::Routine UIController::MoveSlider() {
  if (curTargetPer == headerProgressSlider()) co_return;
  while (true) {
    co_await qy::Wait::EndOfFrame();
    float fill = headerProgressSlider();
    // Each frame closes a tenth of the gap, which never reaches zero by itself, so a gap of 0.001
    // or less is snapped shut; a gap of 0.5 takes about 59 frames. The target is read again each
    // frame, so a new SetScore redirects a running slide.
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
  throw std::runtime_error("[Quimbly Editor] Undefined ui");
}

qy::Routine UIController::ShowMessage(std::string message, int duration, ShowUI ui) {
  auto rect = CheckUI(ui);
  auto queue = alerts_;
  if (std::find(queue->pending.begin(), queue->pending.end(), message) != queue->pending.end()) co_return;
  queue->pending.push_back(message);
  // Taken off however the routine ends: finished, stopped, or gone with its scene.
  struct Pending {
    std::shared_ptr<AlertQueue> q;
    std::string text;
    bool sliding = false;
    ~Pending() {
      q->pending.erase(std::find(q->pending.begin(), q->pending.end(), text));
      // Only the alert that took the turn gives it back; one stopped while still waiting must not
      // release the turn of the alert on screen.
      if (sliding) q->sliding = false;
    }
  } pending{queue, message};
  // Several waiting alerts can see the turn free at once, so each checks again after waking. No
  // suspension lies between the last check and taking the turn below, so just one gets it.
  while (queue->sliding) {
    // Named: GCC 12 corrupts the frame when a lambda holding a shared_ptr is a co_await temporary.
    auto free = qy::Wait::Until([queue] { return !queue->sliding; });
    co_await free;
  }
  queue->sliding = pending.sliding = true;
  if (auto label = rect->objectRef()->FindDescendant("#AlertTxt"))
    if (auto t = label->GetComponent<qy::Text>()) t->text = message;
  float y = rect->LocalPosition().y;
  StartRoutine(board::GameSceneFader(nullptr, board::FaderFunctions::imperfectBlack), "Fader");
  // The sign of y is the only state: above 0 the alert is coming in, at 0 or below it is leaving.
  // It therefore has to start above 0, or it would slide out without stopping.
  while (true) {
    // The goal lies a little past the parking line, so the eased slide crosses it.
    y = y > 0 ? Slide(y, kShownY) : Slide(y, kPanelParkedY - 3);
    float x = rect->LocalPosition().x;
    rect->SetLocalPosition({x, y});
    // A long frame clamps the easing to 1 and lands exactly on 0: that is an arrival too.
    if (y >= 0 && y < 1) {
      rect->SetLocalPosition({x, 0});
      y = 0;
      co_await qy::Wait::Seconds(duration);
      co_await qy::Wait::EndOfFrame();
    } else if (y < kPanelParkedY) {
      // Parked above the screen, not below where it left, so that the next alert starts with y
      // above 0 and comes in again.
      rect->SetLocalPosition({x, kAlertParkedY});
      StartRoutine(board::GameSceneFader(nullptr, board::FaderFunctions::fromImperfectBlack), "Fader");
      co_await qy::Wait::EndOfFrame();
      co_return;
    } else {
      co_await qy::Wait::EndOfFrame();
    }
  }
}

qy::Routine UIController::ShowMessage(std::vector<std::string> message, bool show, ShowUI ui, std::vector<int> p) {
  auto rect = CheckUI(ui);
  while (true) {
    // The flag holds back shows as well as hides. After a wait in this loop the conditions are
    // checked from the top again, since one may have changed while another was awaited.
    if (blockHidingOfMessage) {
      co_await qy::Wait::Until([this] { return !blockHidingOfMessage; });
      continue;
    }
    // A level can end while the opening alert or "Refresh..." is still up: its pop-up waits
    // for the overlay rather than being lost.
    if (show && (OverlayUp() || !alerts_->pending.empty())) {
      co_await qy::Wait::Until([this] { return !OverlayUp() && alerts_->pending.empty(); });
      continue;
    }
    if (!show && !OverlayUp()) co_return;
    break;
  }
  float y = rect->LocalPosition().y;
  float goal = kPanelParkedY;
  if (show) {
    for (size_t n = 1; n <= message.size(); ++n)
      if (auto label = rect->objectRef()->FindDescendant("#AlertTxt" + std::to_string(n)))
        if (auto t = label->GetComponent<qy::Text>()) t->text = message[n - 1];
    StartRoutine(board::GameSceneFader(nullptr, board::FaderFunctions::imperfectBlack), "Fader");
    goal = kShownY;
    // Holds a quick hide back for one second so that two slides don't move the same panel at once.
    // At 60 frames per second the slide in from -1500 takes 46 frames, about 0.77 s, and so ends
    // first.
    StartRoutine(BlockVariable(1), "BlockVariable");
  }
  while (true) {
    y = Slide(y, goal);
    MoveTo(*rect, y);
    if (goal - 1.5f < y && y < goal + 1.5f) {
      MoveTo(*rect, goal);
      if (!show) {
        StartRoutine(board::GameSceneFader(nullptr, board::FaderFunctions::fromImperfectBlack), "Fader");
      } else if (ui == ShowUI::gameWin) {
        if (p.empty()) qy::Log::Error("[Quimbly Editor] The win pop-up was shown without its star count");
        else StartRoutine(StarsShow(p[0]), "StarsShow");
        if (winParticles) winParticles->Play();
      }
      co_await qy::Wait::EndOfFrame();
      co_return;
    }
    co_await qy::Wait::EndOfFrame();
  }
}

qy::Routine UIController::BlockVariable(int duration) {
  blockHidingOfMessage = true;
  co_await qy::Wait::Seconds(duration);
  blockHidingOfMessage = false;
}

qy::Routine UIController::StarsShow(int starCount) {
  for (int i = 0; i < starCount && size_t(i) < stars.size(); ++i) {
    // A star shows only when every star before it was reached.
    if (i > 0) {
      // Star i looks at hasStar[i - 1], so with a count of 3 and hasStar {true, false} the first
      // two stars show and the third ends the routine.
      auto* info = board::GameInfo();
      if (!info || i - 1 >= 2 || !info->hasStar[i - 1]) co_return;
    }
    stars[size_t(i)]->SetActive(true);
    SoundController::PlaySound(Sound::clickOpen);
    co_await qy::Wait::Seconds(0.5);
  }
}

void UIController::UpdateSliders() {
  musicSlider->SetValue(SoundController::musicActive() ? musicSlider->maxValue : musicSlider->minValue);
  soundSlider->SetValue(SoundController::soundActive ? soundSlider->maxValue : soundSlider->minValue);
}

void UIController::ButtonClick() {
  SoundController::PlaySound(Sound::clickOpen);
  const std::string name = qy::EventSystem::currentSelectedName();
  if (name == "#PauseButton") {
    // This comes before the overlay check, so the sliders are refreshed even when the press opens
    // nothing.
    UpdateSliders();
    // Pause never queues behind another pop-up: pressed while one is up, it does nothing.
    if (OverlayUp()) return;
    StartRoutine(ShowMessage(std::vector<std::string>{""}, true, ShowUI::pause, {}), "ShowMessage");
  } else if (name == "#ResumeButton") {
    StartRoutine(ShowMessage(std::vector<std::string>{""}, false, ShowUI::pause, {}), "ShowMessage");
  } else if (name == "#RetryButton") {
    SoundController::PlaySound(Sound::clickOpen);
    LeaveLevel(true);
  } else if (name == "#QuitFromWin" || name == "#QuitFromLose") {
    LeaveLevel(false);
  }
}

void UIController::LeaveLevel(bool retry) {
  if (retry) {
    // The hand-off is left as it is, so the same level starts again, and no energy is spent.
    Menu::faderS = menuFader;
    StartRoutine(Menu::Fader([] { qy::Engine::Current().LoadScene("Game"); }, Menu::FaderFunctions::toBlack), "Fader");
    return;
  }
  StartRoutine(board::GameSceneFader(
                   [] {
                     auto& e = qy::Engine::Current();
                     if (e.HasScene("Menu")) {
                       e.LoadScene("Menu");
                     } else {
                       // Never a black screen: without a menu, the level starts again.
                       qy::Log::Info("[Quimbly Editor] There is no \"Menu\" scene; the level starts again");
                       e.LoadScene("Game");
                     }
                   },
                   board::FaderFunctions::toBlack),
               "Fader");
}

void UIController::OnSliderValueChanged() {
  using SS = SoundController::SoundSettings;
  using MS = SoundController::MusicSettings;
  const std::string name = qy::EventSystem::currentSelectedName();
  // The selected control decides the branch, so values that UpdateSliders sets during a press of
  // #PauseButton match neither name and leave the settings alone. On a range of 0 to 1, dragging
  // to 0.6 changes nothing either.
  if (name == "#SoundSlider" && soundSlider) {
    if (soundSlider->value == soundSlider->maxValue) SoundController::UpdateSoundSettings(SS::enabled, MS::current);
    else if (soundSlider->value == soundSlider->minValue) SoundController::UpdateSoundSettings(SS::disabled, MS::current);
  } else if (name == "#MusicSlider" && musicSlider) {
    if (musicSlider->value == musicSlider->maxValue) SoundController::UpdateSoundSettings(SS::current, MS::enabled);
    else if (musicSlider->value == musicSlider->minValue) SoundController::UpdateSoundSettings(SS::current, MS::disabled);
  }
}

}  // namespace game
