// The controller of the "Game" scene: owns the board of the level being played. Its rules that
// need no scene are free functions with their own headers, which the methods here drive:
// board/detection.hpp (runs, blocker reach), board/falling.hpp (packing, refill entry),
// board/touch.hpp (swipes, swaps), board/layout.hpp (cell size and place).
//
// [SECTION] Data model      fields set by the scene, run state, the static grids
// [SECTION] Start-up        OnCreate, InitializeVariables, SetupLevel
// [SECTION] Turn cycle      the IGameController callbacks
// [SECTION] Detection       FindDuplicates and its clearing / re-colouring
// [SECTION] Media, fader    changeMedia, GameSceneFader
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "board/board_types.hpp"
#include "board/level_state.hpp"
#include "board/ui_interface.hpp"
#include "board/world_media.hpp"
#include "data/save.hpp"
#include "data/scene_connect.hpp"
#include "platform/event.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace game {

// The turn-cycle callbacks, in slot order.
class IGameController {
 public:
  virtual ~IGameController() = default;
  virtual void OnCandyProcessesStarts() = 0;
  virtual void OnPlayerMoveEnd(bool withCookieAdd) = 0;
  virtual void OnCandyProcessesEnded(bool refill, bool withCookieAdd) = 0;
  virtual void OnNothingToDelete(const board::FieldCell* obj, board::Direction dir) = 0;
  virtual void OnCandyDeleted() = 0;
  virtual void OnGameWin() = 0;
  virtual void OnGameOver(const std::string& arg) = 0;
};

class GameController : public qy::Behaviour<GameController>, public IGameController {
 public:
  using FieldCell = board::FieldCell;
  using FieldObject = board::FieldObject;
  using GameInformation = board::GameInformation;
  using GoalInfo = board::GoalInfo;
  using ItemData = board::ItemData;
  using Blocks = board::Blocks;
  using BoosterAnimationItem = board::BoosterAnimationItem;
  using Mapping = board::Mapping;
  using Direction = board::Direction;
  using FaderFunctions = board::FaderFunctions;
  using FaderMethods = board::FaderMethods;

  // [SECTION] Data model: set by the scene
  std::vector<WorldMedia> worldMedias;
  float faderValue = 0;
  float fieldMarginLR = 0;
  float fieldMarginTopBottom = 0;
  int animationSpeed = 0;
  float fallingSpeed = 1;
  float acceleration = 0.5f;  // held; the fall does not use it
  qy::Ref<qy::ParticleSystem> candyCrushParticle;
  qy::Ref<qy::Object> redCrossPrefab;
  std::vector<std::string> startMessages;
  std::vector<qy::SpriteRef> candyCrushSprites;  // by board::CrushSprite
  ItemData itemData;
  qy::Ref<qy::Object> pausePopup;  // held
  qy::Ref<qy::Object> faderS;
  qy::Ref<qy::Object> faderGlobalS;
  qy::Ref<qy::Object> musicSwitcher, soundSwitcher;  // held
  qy::Ref<qy::Camera> mainCamera;
  qy::Ref<qy::Text> fpsCounter;
  qy::Ref<qy::Object> blockPrefab;
  qy::Ref<qy::Object> maskPrefab;
  qy::Ref<qy::Object> playFieldParent;
  qy::Ref<qy::RectTransform> upperHeader, downHeader;
  qy::Ref<qy::Object> goalCandyPrefab;
  qy::Ref<qy::RectTransform> goalHeader;
  qy::SpriteRef blockPrefabSprite;  // held
  qy::SpriteRef maskSprite;
  qy::Ref<qy::Canvas> mainCanvas;  // held

  // Run state
  qy::Ref<qy::Object> UIController;  // the object tagged "UIController"
  bool canTouch = false;
  bool canContinue = true;
  bool isCookieDeleted = false, isCandyDeletedYet = false;
  qy::Vec3 screenSize;
  std::array<qy::Vec3, 4> upperHeaderCorners{}, downHeaderCorners{};
  float blockSize = 0;
  float firstPosX = 0, firstPosY = 0;
  qy::Vec3 touchBeginPosition, touchEndPosition, endTouch;
  qy::Ray rayTouch;
  qy::RaycastHit touchHit;
  FieldCell firstTouchObj;
  FieldCell endTouchObj;
  bool initStatus = false;

  // Statics: they outlive the scene; every start of the scene sets them afresh.
  static qy::Ref<qy::Object> fader_, faderGlobal_, fader;
  static std::function<bool()> func;
  static float faderValue_;
  static qy::Event<> candiesDeleted;
  static qy::Event<> candiesOperationsStarts;
  static qy::Event<> onGameWin;
  static qy::Event<bool, bool> candiesOperationsEnded;
  static qy::Event<const FieldCell*, Direction> nothingToDelete;
  static qy::Event<const std::string&> onGameOver;
  static std::vector<float> candySize;
  static std::vector<float> modSize;
  static float CandiesDistance;
  static std::shared_ptr<GameInformation> gameInfo;
  static Grid<qy::Ref<qy::Object>> blocks;
  static Grid<FieldCell> sweets;
  static Grid<FieldCell> mods;
  static Grid<BoosterAnimationItem> redCrosses;
  static std::shared_ptr<SceneConnect::LevelData> levelData;
  // The one live controller, for automation and tests.
  static GameController* Instance;

  GameController() = default;
  GameController(const GameController&) = default;

  // [SECTION] Start-up
  void OnCreate() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void InitializeVariables();
  bool SetupLevel();
  int CountSpecialBlocks(Save::BlockID id) const;
  std::string GreetingText();

  // [SECTION] Turn cycle (board/turn_cycle.cpp)
  void OnCandyProcessesStarts() override;
  void OnPlayerMoveEnd(bool withCookieAdd) override;
  void OnCandyProcessesEnded(bool refill, bool withCookieAdd) override;
  void OnNothingToDelete(const FieldCell* obj, Direction dir) override;
  void OnCandyDeleted() override;
  void OnGameWin() override;
  void OnGameOver(const std::string& arg) override;
  // The application paused (true) or resumed, or quitting: a pause or quit writes the progress.
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;
  // Won or lost: the board takes no more swaps.
  bool LevelEnded() const;

  // [SECTION] Move search, shuffle, cookies (board/move_search, board/shuffle, board/cookies)
  std::tuple<bool, int, int> FindOutcome() const;
  void MixCandies();
  void CookiesAdd();
  void ModificationAddToField(int i, int j);

  // [SECTION] Detection
  qy::Routine FindDuplicates(bool fast, const FieldCell* thisObjField, Direction objChangeDirection, bool calcMoves);
  // After a clearing: the refill has landed, and half a second more.
  qy::Routine WaitForRefill();
  void ResetCandy(bool vertical, int rowNum, int from, int to);
  void DeleteDuplicates(bool vertical, int rowNum, int from, int to);
  void CalculateScore(Save::CandyType candyType, int count);

  // [SECTION] Boosters (board/booster_clear.cpp)
  // Clears the listed cells, refills, waits, and scans without using another move.
  qy::Routine DeleteAll(Mapping mapInfo);
  // A booster's drop: touch goes off until the board is at rest again.
  void StartDeleteAll(Mapping mapInfo);
  void StartMultiCandyScan();

  // [SECTION] Touch and swapping
  void OnFrame() override;
  void OnFixedStep() override;
  void ChangeCandiesPositions(bool withCheck, const FieldCell& obj, Direction direction);
  void Pulse(const FieldCell& tapped);
  // The direction of a swipe by its larger component; none on an exact diagonal.
  static std::optional<Direction> SwipeDirection(qy::Vec2 d);

  // [SECTION] Falling and refill
  void AddCandies();
  bool FallStep();
  qy::Routine CandyFalled(qy::Ref<qy::Object> candy);
  // Runs f once now and once after the end of every frame until it returns true.
  static qy::Routine StartLoopFunc(std::function<bool()> f, int32_t startCount = INT32_MIN);

  // [SECTION] Media and fader
  void changeMedia();
  static qy::Routine GameSceneFader(FaderMethods function, FaderFunctions functionIndex);

  // Touch is on and no swap, fall or scan is running: what `settle` waits for.
  bool IsAtRest() const;
  // Shuffles of this play, all moves together: what the level tools count.
  int shuffleCount() const { return shuffleCount_; }
  // Lines of three or more cleared by moves and their cascades (each one refilled on its own).
  int clearedLines() const { return clearedLines_; }

  // The interface controller on the object tagged "UIController", or null. The board calls it
  // through IUIController; tests and tools may ask for the concrete type (ui<UIController>()).
  template <class T = IUIController>
  T* ui() const {
    return UIController ? UIController->GetComponent<T>().TryGet() : nullptr;
  }

 private:
  void BuildCell(int i, int j, int z, float x, float y, bool flag);
  // A candy object of colour c for cell [i, j], under the board's parent at this world position.
  qy::Ref<qy::Object> MakeCandy(int i, int j, int c, qy::Vec3 worldPosition);
  void BuildGoals();
  // Starts a board routine whose running means the board is not at rest.
  void StartBoardRoutine(qy::Routine r, const char* name);
  // The win's count-down step: one move left into bonus points, or the win pop-up when none is.
  bool WinCountDownStep();
  // A board no shuffle can give a move: logged, and the level is lost as if out of moves.
  void GiveUpShuffling();
  std::vector<qy::RoutineHandle> activity_;
  // The win or lose pop-up; once it has arrived the board is at rest for good.
  qy::RoutineHandle endPopup_;
  // The win's count-down while it runs.
  qy::RoutineHandle winCountDown_;
  // End-of-move steps nest through the shuffle's set-up scan; the outermost one owns the budget.
  int endOfMoveDepth_ = 0;
  int shuffleCalls_ = 0;
  int shuffleCount_ = 0;
  int clearedLines_ = 0;
  bool shuffleGaveUp_ = false;
  bool subscribed_ = false;
  std::vector<qy::HandlerId> handlers_;
};

}  // namespace game
