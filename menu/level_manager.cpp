// The level map: start-up, drawing the levels, picking and starting a level, the clouds.
#include "menu/level_manager.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "audio/sound_controller.hpp"
#include "data/energy.hpp"
#include "data/game_data.hpp"
#include "data/progress.hpp"
#include "data/scene_connect.hpp"
#include "data/startup.hpp"
#include "ads/advert.hpp"
#include "menu/level_controller.hpp"
#include "menu/menu.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/render/animator.hpp"
#include "platform/run_state.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace game {

using Sound = SoundController::SoundType;

namespace {
const qy::RunState::Entry kRunState{"LevelManager", [] { LevelManager::ResetForTests(); }};
}  // namespace

// [SECTION] Steps

LevelManager* LevelManager::Live() { return Instance.TryGet(); }

// Keeps a live manager that already holds the place; an empty Instance, or one whose scene is
// gone, is replaced.
void LevelManager::SingletonPatternInit() {
  if (!Instance) Instance = self<LevelManager>();
}

void LevelManager::OnCreate() {
  // Each visit's label starts empty, as the scene has it; the first also shows what start-up
  // reported before any map existed.
  if (!firstMap_) debugFrom_ = Save::debugText.size();
  firstMap_ = false;
  SingletonPatternInit();
  // Hooked before Init, so the label also follows what Init reports.
  HookStartUpDiagnostics();
  Save::Init();
  StartRoutine(Setup(), "Setup");
}

void LevelManager::OnBegin() { UpdateUI(); }

void LevelManager::OnFrame() {
  float dt = float(qy::Time::deltaTime());
  for (auto& c : clouds) c.Move(dt);
}

void LevelManager::OnDisabled() { UnhookAll(); }
void LevelManager::OnDestroyed() { UnhookAll(); }

void LevelManager::HookStartUpDiagnostics() {
  // The label shows what start-up reports, also what it reported before the map existed.
  ShowDiagnostics();
  if (!debugHooked_) {
    debugHandler_ = Save::debugChanged.Add([this] { ShowDiagnostics(); });
    debugHooked_ = true;
  }
}

void LevelManager::ShowDiagnostics() {
  auto* t = debugGUI.TryGet();
  if (!t) return;
  // substr throws when the start lies past the end, so a text that has become shorter than
  // debugFrom_ gives an empty string instead.
  t->text = Save::debugText.substr(std::min(debugFrom_, Save::debugText.size()));
  // A map without levels says why, in a size a player reads.
  if (!Save::gameDataError.empty()) {
    t->text += "\n" + Save::gameDataError;
    t->fontSize = 16;
    t->color = qy::Color{0.75f, 0.05f, 0.15f, 1};
    if (auto plate = t->object().GetComponent<qy::Image>()) plate->color = qy::Color{1, 1, 1, 0.92f};
  }
}

// The handlers capture this and must be off the events before the component goes. OnDisabled and
// OnDestroyed both call this; the flags make the second call do nothing.
void LevelManager::UnhookAll() {
  if (tickHooked_ && Save::EnergyRenewal) Save::EnergyRenewal->Tick.Remove(tickHandler_);
  tickHooked_ = false;
  // The progress record can be replaced, as "#RestoreProgress" does, so the handler is removed
  // from the record it was added to. If that record is gone, its event went with it.
  if (coinHooked_)
    if (auto record = coinRecord_.lock()) record->uiUpdate.Remove(coinHandler_);
  coinHooked_ = false;
  if (debugHooked_) Save::debugChanged.Remove(debugHandler_);
  debugHooked_ = false;
  if (energyHooked_) Save::energyRenewed.Remove(energyHandler_);
  energyHooked_ = false;
}

// Runs f and turns a std::exception into a log line that names the step, so the event that called
// it carries on normally. Other thrown types pass through.
void LevelManager::Guarded(const char* what, const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    qy::Log::Error(std::string("[Quimbly Editor] ") + what + ": " + e.what());
  }
}

// [SECTION] Map

qy::Routine LevelManager::Setup() {
  if (!Save::isLoaded) co_await qy::Wait::Until([] { return Save::isLoaded; });
  ShowDiagnostics();
  Advert::ShowAdvertisementInterstitial(Advert::ShowPlace::afterMenuLoad);
  // These run inside the energy countdown: a failure of the display must not end the countdown.
  if (Save::EnergyRenewal && !tickHooked_) {
    tickHandler_ = Save::EnergyRenewal->Tick.Add([this](int32_t t) { Guarded("TimerTick", [&] { TimerTick(t); }); });
    tickHooked_ = true;
  }
  if (!energyHooked_) {
    energyHandler_ = Save::energyRenewed.Add([this] { Guarded("UpdateUI", [&] { UpdateUI(); }); });
    energyHooked_ = true;
  }
  UpdateLevels();
  if (Save::saveData) Save::saveData->LevelsCollisionRemove();
  // Picking a level leaves this false, so a later visit has to raise it again, after the buttons
  // have their level numbers.
  canSelectLevel = true;
  if (Save::saveData && !coinHooked_) {
    coinRecord_ = Save::saveData;
    coinHandler_ = Save::saveData->uiUpdate.Add([this] {
      try {
        coinBalance->text = std::to_string(Save::saveData->Coins());
      } catch (const std::exception& e) {
        qy::Log::Info(std::string("coinbalanceException: ") + e.what());
      }
    });
    coinHooked_ = true;
  }
  CloudsSetup();
  // The labels get their first values here: at the first launch OnBegin ran before the progress.
  UpdateUI();
}

// Static, so Menu can redraw the map without a manager at hand. Pairs the buttons, sorted by
// Index, with the game data records by position: indexes 2, 5 and 9 take records 0, 1 and 2. Index
// values set only the order, so gaps do no harm, and a button without Index counts as 0.
void LevelManager::UpdateLevels() {
  if (!qy::Engine::HasCurrent()) return;
  levels = qy::Engine::Current().FindAllWithTag("Level");
  auto indexOf = [](const qy::Ref<qy::Object>& o) {
    auto ix = o->GetComponent<Index>();
    return ix ? ix->index : 0;
  };
  try {
    // Bubble sort: buttons with equal indexes keep their order.
    size_t n = levels.size();
    // Each pass carries the largest remaining index to the end, so pass a can stop a places
    // earlier.
    for (size_t a = 0; a + 1 < n; ++a)
      for (size_t i = 0; i + a + 1 < n; ++i)
        if (indexOf(levels[i + 1]) < indexOf(levels[i])) std::swap(levels[i], levels[i + 1]);

    if (!Save::gameData) throw std::runtime_error("no game data");
    for (size_t i = 0; i < n; ++i) {
      auto& button = levels[i];
      // More buttons than records makes at() throw: the loop ends there, the buttons before it
      // stay drawn and the rest keep their old look.
      const auto& record = Save::gameData->levels.at(i);
      if (!record) throw std::runtime_error("level record " + std::to_string(i) + " is missing");
      // Matched by number: the progress repair appends entries for levels added later.
      auto entry = Save::FindByNumber(record->levelNum);
      // A level the progress doesn't know is drawn as locked, so entry is not null in the two
      // cases below that read its stars.
      auto status = entry ? entry->status : Save::LevelStatus::locked;
      auto controller = button->GetComponent<LevelController>();
      button->FindChild("#LevelNumber")->GetComponent<qy::Text>()->text = std::to_string(record->levelNum);
      auto complete = button->FindChild("#LevelComplete");
      auto open = button->FindChild("#LevelOpen");
      switch (status) {
        case Save::LevelStatus::locked:
          complete->SetActive(false);
          open->SetActive(false);
          controller->SetStars(0);
          if (auto click = button->GetComponent<qy::Button>()) click->SetEnabled(false);
          break;
        case Save::LevelStatus::enabled:
          complete->SetActive(false);
          open->SetActive(true);
          controller->SetStars(entry->stars);
          break;
        case Save::LevelStatus::completed:
          complete->SetActive(true);
          open->SetActive(true);
          controller->SetStars(entry->stars);
          break;
      }
      controller->levelID = record->levelNum;
    }
  } catch (const std::exception& e) {
    qy::Log::Info(std::string("[Quimbly Editor] Error: ") + e.what());
  }
}

void LevelManager::UpdateUI() {
  if (!Save::saveData) return;  // the first load has not finished; Setup fills the labels
  if (auto* t = coinBalance.TryGet()) t->text = std::to_string(Save::saveData->Coins());
  SetEnergyTxt(Save::EnergyCount());
}

// Remembers the level for Play and fills the panel: with 2 stars the first two images show and the
// third hides. A star list shorter than three is allowed.
void LevelManager::LevelSelected(int levelNum, int starsCount) {
  SoundController::PlaySound(Sound::clickOpen);
  curLevel = levelNum;
  levelInfo->SetActive(true);
  levelNumTxt->text = "Level " + std::to_string(levelNum);
  for (int j = 0; j < 3 && j < int(star.size()); ++j) star[size_t(j)]->SetActive(j < starsCount);
  levelInfoAnim->SetTrigger("open");
}

// One unit of energy buys one start and is taken before the fade begins; with none left the energy
// panel opens and no level starts.
void LevelManager::Play() {
  if (Save::EnergyCount() <= 0) {
    energyPanel->SetActive(true);
    energyPanelAnim->SetTrigger("open");
    SoundController::PlaySound(Sound::clickOpen);
    return;
  }
  Save::SetEnergyCount(Save::EnergyCount() - 1);
  SoundController::PlaySound(Sound::clickOpen);
  // The number is copied because the lambda runs later, at full black, when curLevel could have
  // changed.
  int level = curLevel;
  function = [level] {
    SceneConnect::OpenScene(level);
    qy::Engine::Current().LoadScene("Game");
  };
  StartRoutine(Menu::Fader(function, Menu::FaderFunctions::toBlack), "Fader");
}

// Makes one cloud per 400 units of the field's top offset plus 1000. A top offset of 2500 gives
// 3500, 3500 / 400 = 8.75 and so 9 clouds, with offsets from 0 to 3200 and every second one
// flagged.
void LevelManager::CloudsSetup() {
  auto& field = *levelFieldGameobject->GetComponent<qy::RectTransform>();
  levelsFieldSize = field.offsetMax().y + 1000;
  auto& layer = *cloudsParentObject->GetComponent<qy::RectTransform>();
  // Comes to minus the field's own top offset, as the added 1000 is taken off again.
  layer.SetOffsetMax({layer.offsetMax().x, -(levelsFieldSize - 1000)});
  int count = int(std::ceil(levelsFieldSize / 400));
  for (auto& c : clouds)
    if (c.cloud) qy::Destroy(c.cloud);
  clouds.clear();
  for (int i = 0; i < count; ++i) {
    auto instance = engine().Instantiate(cloudPrefab);
    float speed = float(qy::Random::Range(30, 70));
    clouds.emplace_back(instance, cloudsParentObject, i % 2 == 1, 400.0f * float(i), speed);
  }
}

void LevelManager::ResetForTests() {
  Instance = {};
  levels.clear();
  canSelectLevel = false;
  curLevel = 0;
  btnAlertPressed = false;
  messageBoxTurn_ = 0;
  firstMap_ = true;
  debugFrom_ = 0;
}

}  // namespace game
