// The map's buttons, the coin panel and the alert box.
#include "audio/sound_controller.hpp"
#include "data/energy.hpp"
#include "data/progress.hpp"
#include "menu/level_manager.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/render/animator.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

using Sound = SoundController::SoundType;

namespace {

void Open(const qy::Ref<qy::Object>& panel, const qy::Ref<qy::Animator>& anim) {
  panel->SetActive(true);
  anim->SetTrigger("open");
}

// A panel the scene left unset is skipped, so "#exit" can hide all five; Open has no such check
// and needs both its references.
void Hide(const qy::Ref<qy::Object>& panel) {
  if (panel) panel->SetActive(false);
}

}  // namespace

// One handler serves several buttons and tells them apart by the selected object's name, so a
// button renamed in the scene no longer does anything here. The panels opened here turn level
// picking off, and "#exit" turns it on again.
void LevelManager::ButtonClick() {
  const std::string name = qy::EventSystem::currentSelectedName();
  if (name == "#EnergyBack") {
    Open(energyPanel, energyPanelAnim);
    canSelectLevel = false;
    SoundController::PlaySound(Sound::clickOpen);
  } else if (name == "#alert_click") {
    btnAlertPressed = true;
    SoundController::PlaySound(Sound::clickOpen);
  } else if (name == "#rewarded_video") {
    // The shop's.
  } else if (name == "#exit") {
    Hide(levelInfo);
    Hide(buyCoinsPanel);
    Hide(shopPanel);
    Hide(alertBox);
    Hide(energyPanel);
    // A message box closed this way is answered "no": its action never runs.
    ++messageBoxTurn_;
    canSelectLevel = true;
    SoundController::PlaySound(Sound::clickClose);
  } else if (name == "#shop_btn") {
    Open(shopPanel, shopPanelAnim);
    canSelectLevel = false;
    SoundController::PlaySound(Sound::clickOpen);
  } else if (name == "#Test") {
    qy::Log::Info("Current platform: " + std::string(Advert::PlatformName(Advert::CurrentPlatform::android)));
  } else if (name == "#RestoreProgress") {
    SoundController::PlaySound(Sound::clickOpen);
    // One click would wipe everything: ask first. The map and labels stay as drawn until the
    // scene is entered again.
    StartRoutine(MessageBox("Reset all progress?", "Reset", [this] {
                   Save::saveData = std::make_shared<Save::GameSave>();
                   Save::RestorePlayerData();
                   Save::SaveAllUserData();
                   // The box stays open until the action hides it; MessageBox itself doesn't.
                   Hide(alertBox);
                 }),
                 "MessageBox");
  } else if (name == "#CoinsBack") {
    OpenCoinMenu();
    canSelectLevel = false;
    SoundController::PlaySound(Sound::clickOpen);
  }
}

void LevelManager::OpenCoinMenu() {
  Hide(levelInfo);
  Hide(buyCoinsPanel);
  Hide(shopPanel);
  Hide(alertBox);
  canSelectLevel = false;
  Open(buyCoinsPanel, buyCoinsAnim);
}

// The strings and the action come by value: the routine is suspended while the box waits, and
// references to the caller's temporaries would be dead by then.
qy::Routine LevelManager::MessageBox(std::string message, std::string buttonMessage, Action act) {
  // Taking a new number retires an older waiting box: one that holds turn 4 sees 5 and gives up.
  int turn = ++messageBoxTurn_;
  alertBox->SetActive(true);
  auto popup = alertBox->FindChild("#Popup");
  popup->GetComponent<qy::Animator>()->SetTrigger("open");
  popup->FindChild("#Message/#txt")->GetComponent<qy::Text>()->text = message;
  popup->FindChild("#alert_click/#but_txt")->GetComponent<qy::Text>()->text = buttonMessage;
  co_await qy::Wait::Until([turn] { return btnAlertPressed || messageBoxTurn_ != turn; });
  // The turn is checked before the press is used, so a replaced or closed box never runs its
  // action.
  if (messageBoxTurn_ != turn) co_return;
  SoundController::PlaySound(Sound::clickOpen);
  btnAlertPressed = false;
  if (act) act();
}

// [SECTION] Energy display

std::string LevelManager::CountdownText(int seconds) {
  // The seconds get a leading zero and the minutes are not split into hours: 3725 gives "62:05".
  // Expects no negative time.
  int m = seconds / 60, s = seconds % 60;
  return std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// With energy left the label shows the count, so the countdown writes to it only at zero.
void LevelManager::TimerTick(int time) {
  if (Save::EnergyCount() > 0) return;
  energyCountTxt->text = CountdownText(time);
}

// The branch follows the stored energy count, and value is just the text. At zero the label is
// blanked until TimerTick writes the countdown, and the add button works only in that state.
void LevelManager::SetEnergyTxt(int value) {
  auto look = addEnergyButton->object().GetComponent<qy::Image>();
  if (Save::EnergyCount() <= 0) {
    energyCountTxt->text = "";
    if (look) look->sprite = enabledAddButtonSprite;
    addEnergyButton->interactable = true;
  } else {
    energyCountTxt->text = std::to_string(value);
    if (look) look->sprite = disabledAddButtonSprite;
    addEnergyButton->interactable = false;
  }
}

}  // namespace game
