// The level map of the "Menu" scene: its creation starts the loading of game data and progress;
// once loaded it draws the level buttons with their state and stars, lets the player pick a
// level, shows the level panel and starts the level. It owns the panels over the map (energy,
// shop, coins, alert box), the coin and energy labels, the diagnostic label and the clouds.
//
// Index:
//   [SECTION] Scene fields    what the scene builder sets
//   [SECTION] Statics         the live map, its level buttons, selection state
//   [SECTION] Steps           OnCreate, OnBegin, OnFrame, OnDisabled
//   [SECTION] Map             Setup, UpdateLevels, UpdateUI, LevelSelected, Play, clouds
//   [SECTION] Buttons         ButtonClick, OpenCoinMenu, MessageBox
//   [SECTION] Energy display  TimerTick, EnergyTxt
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu/clouds.hpp"
#include "platform/component.hpp"
#include "platform/event.hpp"
#include "platform/handle.hpp"
#include "platform/render/sprite.hpp"

namespace qy {
class Object;
class Text;
class Animator;
class Button;
class RectTransform;
}  // namespace qy

namespace game {

namespace Save { struct GameSave; }

class LevelManager : public qy::Behaviour<LevelManager> {
 public:
  using Action = std::function<void()>;

  // [SECTION] Scene fields
  std::vector<qy::Ref<qy::Object>> star;  // the three star images of the level panel
  qy::Ref<qy::Object> levelInfo;
  qy::Ref<qy::Text> levelNumTxt;
  qy::Ref<qy::Animator> levelInfoAnim;
  qy::Ref<qy::Text> coinBalance;
  qy::Ref<qy::Object> buyCoinsPanel;
  qy::Ref<qy::Animator> buyCoinsAnim;
  qy::Ref<qy::Object> shopPanel;
  qy::Ref<qy::Animator> shopPanelAnim;
  qy::Ref<qy::Object> energyPanel;
  qy::Ref<qy::Animator> energyPanelAnim;
  qy::Ref<qy::Object> alertBox;
  qy::Ref<qy::Object> cloudPrefab;
  qy::Ref<qy::Object> levelFieldGameobject;
  qy::Ref<qy::Object> cloudsParentObject;
  qy::Ref<qy::Text> debugGUI;
  qy::Ref<qy::Text> energyCountTxt;
  qy::SpriteRef enabledAddButtonSprite, disabledAddButtonSprite;
  qy::Ref<qy::Button> addEnergyButton;

  // [SECTION] Statics
  static inline qy::Ref<LevelManager> Instance;
  static inline std::vector<qy::Ref<qy::Object>> levels;  // sorted by Index
  static inline bool canSelectLevel = false;
  static inline int32_t curLevel = 0;
  static inline bool btnAlertPressed = false;

  // Own state
  Action function;
  std::vector<CloudMoves> clouds;
  float levelsFieldSize = 0;

  // [SECTION] Steps
  void OnCreate() override;
  void OnBegin() override;
  void OnFrame() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  // [SECTION] Map
  qy::Routine Setup();
  static void UpdateLevels();
  void UpdateUI();
  void LevelSelected(int levelNum, int starsCount);
  void Play();
  void CloudsSetup();

  // [SECTION] Buttons
  void ButtonClick();
  void OpenCoinMenu();
  // Shows the alert box with the message and the button's text and waits for that button; then
  // runs act. "#exit" (or a newer message box) ends the wait without act.
  qy::Routine MessageBox(std::string message, std::string buttonMessage, Action act);

  // [SECTION] Energy display
  void TimerTick(int time);
  void SetEnergyTxt(int value);

  // The countdown label text: "15:00", "1:05", "0:00".
  static std::string CountdownText(int seconds);
  // The live map of the loaded scene, or null (a controller of an unloaded scene counts as none).
  static LevelManager* Live();
  // Forgets the statics, as at process start.
  static void ResetForTests();

 private:
  void SingletonPatternInit();
  void HookStartUpDiagnostics();
  void ShowDiagnostics();
  static void Guarded(const char* what, const std::function<void()>& f);
  void UnhookAll();
  qy::HandlerId tickHandler_ = 0, coinHandler_ = 0, debugHandler_ = 0, energyHandler_ = 0;
  bool tickHooked_ = false, coinHooked_ = false, debugHooked_ = false, energyHooked_ = false;
  std::weak_ptr<Save::GameSave> coinRecord_;  // the record whose uiUpdate the coin label is on
  static inline int messageBoxTurn_ = 0;  // each box and each "#exit" takes a new turn
  static inline bool firstMap_ = true;     // no map created yet in this run
  static inline size_t debugFrom_ = 0;     // where this visit's part of Save::debugText begins
};

}  // namespace game
