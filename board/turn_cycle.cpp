// The turn cycle: the end of every move (win, move search and shuffle, touch back, out of moves,
// cookies), the win with its bonus count-down, the loss, and the progress stamp on pause and quit.
//
// [SECTION] Move start and end   OnCandyProcessesStarts, OnCandyProcessesEnded, OnPlayerMoveEnd
// [SECTION] Level end            OnGameWin and its count-down, OnGameOver
// [SECTION] Application          OnAppPause, OnAppQuit
#include <string>

#include "ads/advert.hpp"
#include "audio/sound_controller.hpp"
#include "board/game_controller.hpp"
#include "board/shuffle.hpp"
#include "board/turn_cycle.hpp"
#include "data/progress.hpp"
#include "platform/log.hpp"
#include "board/ui_interface.hpp"

namespace game {

using BlockID = Save::BlockID;

namespace {

int LevelNum() { return GameController::levelData ? GameController::levelData->levelNum : 0; }

std::string LevelName() { return "Level " + std::to_string(LevelNum()); }

std::vector<std::string> EndTexts(const char* title, int score) { return {title, "Your score: " + std::to_string(score)}; }

}  // namespace

// [SECTION] Move start and end

void GameController::OnCandyProcessesStarts() { canTouch = false; }

void GameController::OnCandyDeleted() { canContinue = true; }

bool GameController::LevelEnded() const { return gameInfo && (gameInfo->isLevelWin || gameInfo->isLevelLose); }

void GameController::OnCandyProcessesEnded(bool, bool withCookieAdd) {
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(d) { ++depth; }
    ~Nesting() { --depth; }
  } nesting(endOfMoveDepth_);
  if (endOfMoveDepth_ == 1) shuffleCalls_ = 0;
  // The level was given up inside a nested step; the outer steps have nothing left to do.
  if (shuffleGaveUp_) return;

  // 1. Candies have moved: every candy-holding entry learns its place again.
  for (int i = 0; i < sweets.rows(); ++i)
    for (int j = 0; j < sweets.cols(); ++j)
      if (sweets(i, j).blockID != BlockID::empty) sweets(i, j).index = FieldCell::Index(i, j);

  // 2. Every goal met: the win takes over and input stays refused.
  if (gameInfo && !gameInfo->targetInfo.empty()) {
    bool allMet = true;
    for (auto& [key, goal] : gameInfo->targetInfo.entries())
      if (goal.targetCount > 0) allMet = false;
    if (allMet) {
      onGameWin.Raise();
      return;
    }
  }

  // 3. No move left: shuffle until there is one. Each shuffle's set-up scan runs a nested
  // end-of-move step, which may shuffle in its turn; they share one budget.
  if (!std::get<0>(FindOutcome())) {
    while (!std::get<0>(FindOutcome())) {
      if (shuffleGaveUp_) return;
      if (shuffleCalls_ >= board::kMaxShufflesPerMove || !board::HasRecolourCandidate(sweets, mods)) {
        GiveUpShuffling();
        return;
      }
      ++shuffleCalls_;
      MixCandies();
    }
    if (shuffleGaveUp_) return;
    if (auto* u = ui()) u->StartRoutine(u->ShowMessage("Refresh...", 1, ShowUI::defaultAlert), "ShowMessage");
  }

  // 4. The board is at rest: touch comes back.
  canTouch = true;

  // 5. The cell objects' mirrors catch up with the grid.
  for (int i = 0; i < sweets.rows(); ++i)
    for (int j = 0; j < sweets.cols(); ++j)
      if (auto c = sweets(i, j).cell)
        if (auto fo = c->GetComponent<FieldObject>()) {
          fo->candyType = sweets(i, j).candyID;
          fo->column = j;
          fo->row = i;
        }

  // 6. Out of moves
  if (gameInfo && gameInfo->currentMoves <= 0) onGameOver.Raise("Out of moves");

  // 7. Cookies, then this step once more on the board as they left it.
  if (withCookieAdd) OnPlayerMoveEnd(false);
}

void GameController::GiveUpShuffling() {
  qy::Log::Error("[Quimbly Editor] " + LevelName() + ": no shuffle gives the board a move after " +
                 std::to_string(shuffleCalls_) + " tries; the level ends as lost");
  shuffleGaveUp_ = true;
  canTouch = true;
  onGameOver.Raise("Out of moves");
}

void GameController::OnPlayerMoveEnd(bool) {
  // A clearing that destroyed a cookie keeps isCandyDeletedYet for the next move.
  if (isCandyDeletedYet && !isCookieDeleted) {
    CookiesAdd();
    isCandyDeletedYet = false;
  }
  OnCandyProcessesEnded(false, false);
}

// [SECTION] Level end

void GameController::OnGameWin() {
  // A scan with no moved candy (a booster's) ends its move twice; the win begins once.
  if (!gameInfo || !levelData || gameInfo->isLevelWin || winCountDown_.running()) return;
  auto* u = ui();
  if (!u) {
    qy::Log::Error("[Quimbly Editor] " + LevelName() + " won without its interface: nothing is shown or paid");
    return;
  }
  const Save::Level& L = *levelData->levelInfo;
  // Coins by the stars saved before this play and the third star of this play.
  if (Save::saveData) {
    for (auto& slot : Save::saveData->levels)
      if (slot && slot->levelNum == L.levelNum)
        Save::saveData->SetCoins(int64_t(Save::saveData->Coins()) + board::WinReward(L, slot->stars, gameInfo->hasStar[1]));
  } else {
    qy::Log::Info("[Quimbly Editor] " + LevelName() + " won with no progress loaded: nothing is recorded");
  }
  // Bonus points, the pop-up and the result come one step every 0.3 s.
  auto h = u->StartRoutine(u->Loop([this] { return WinCountDownStep(); }, 0.3f), "WinCountDown");
  winCountDown_ = h;
  if (!h.done()) activity_.push_back(h);
  Advert::ShowAdvertisementInterstitial(Advert::ShowPlace::afterWin);
}

bool GameController::WinCountDownStep() {
  const Save::Level& L = *levelData->levelInfo;
  auto* u = ui();
  if (gameInfo->currentMoves > 0) {
    gameInfo->currentScore += L.goalReward;
    // The bar and the stars follow the bonus only below the target score.
    if (gameInfo->currentScore < L.maxScore && u) u->SetScore(gameInfo->currentScore);
    gameInfo->currentMoves -= 1;
    if (u) u->goalSet(gameInfo->currentMoves);
    SoundController::PlaySound(SoundController::SoundType::pop);
    return false;
  }
  gameInfo->isLevelWin = true;
  if (u) endPopup_ = u->StartRoutine(u->ShowMessage(EndTexts("You win!", gameInfo->currentScore), true, ShowUI::gameWin, {3}),
                                     "ShowMessage");
  if (Save::saveData) Save::saveData->UnlockNewLevel(L.levelNum, gameInfo->currentScore, board::WonStars(*gameInfo));
  return true;
}

void GameController::OnGameOver(const std::string&) {
  if (!gameInfo || gameInfo->isLevelLose) return;
  gameInfo->isLevelLose = true;
  if (auto* u = ui())
    endPopup_ = u->StartRoutine(u->ShowMessage(EndTexts("Out of moves!", gameInfo->currentScore), true, ShowUI::gameLose, {3}),
                                "ShowMessage");
  Advert::ShowAdvertisementInterstitial(Advert::ShowPlace::afterLose);
}

// [SECTION] Application

void GameController::OnAppPause(bool paused) {
  if (paused) Save::GameQuitOrPause();
}

void GameController::OnAppQuit() { Save::GameQuitOrPause(); }

}  // namespace game
