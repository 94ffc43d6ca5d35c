#include "sim_game.hpp"

#include <filesystem>
#include <random>

#include "board/game_controller.hpp"
#include "board/swap_judge.hpp"
#include "data/scene_connect.hpp"
#include "data/startup.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/random.hpp"
#include "platform/run_state.hpp"
#include "scenes/game_scene.hpp"

namespace levels {

namespace {

using game::GameController;

bool AtRest(qy::Engine& engine) {
  auto* gc = GameController::Instance;
  return gc && gc->alive() && engine.sceneName() == "Game" && !engine.loadPending() && gc->IsAtRest();
}

// Steps until the board is at rest; false when it never comes to rest.
bool Settle(qy::Engine& engine, double frameTime) {
  // A move with its longest cascade, or a win's count-down, takes a few hundred frames at most.
  for (int k = 0; k < 20000; ++k) {
    if (AtRest(engine)) return true;
    engine.Step(frameTime);
  }
  return AtRest(engine);
}

}  // namespace

GameResult PlaySimGame(const SimGame& g) {
  namespace Save = game::Save;
  GameResult r;
  r.level = g.level;
  auto fail = [&](const std::string& why) {
    r.ended = false;
    r.failure = why;
    return r;
  };
  std::error_code ec;
  std::filesystem::remove_all(g.userDir, ec);
  std::filesystem::create_directories(g.userDir, ec);
  // A fresh run, as the program starts: folders, the seed, then the game data and progress.
  qy::RunState::ResetAll();
  qy::Folders::Configure(g.userDir, "", g.dataFile);
  qy::Random::Seed(g.seed);
  qy::Engine engine;
  Save::Init();
  for (int k = 0; k < 600 && !Save::isLoaded; ++k) engine.Step(1.0 / 60.0);
  if (!Save::isLoaded) return fail("the game data never loaded");
  // The level handed over as the map does.
  game::SceneConnect::OpenScene(g.level);
  if (!game::SceneConnect::returnData || game::SceneConnect::returnData->levelNum != g.level)
    return fail("no level " + std::to_string(g.level));
  engine.RegisterScene("Game", game::BuildGameScene);
  if (!engine.LoadSceneNow("Game") || !GameController::Instance) return fail("the level didn't start");
  std::mt19937_64 draw(g.botSeed);
  auto& info = GameController::gameInfo;
  // A game ends within its move limit; the guard only stops one that never does.
  for (int guard = 0; guard < 2000; ++guard) {
    if (!Settle(engine, g.frameTime)) return fail("the board never came to rest");
    GameController& gc = *GameController::Instance;
    r.shuffles = gc.shuffleCount();
    r.lines = gc.clearedLines();
    r.score = info->currentScore;
    // The win turns the moves left into bonus points, so they are counted from the bot's side.
    r.movesLeft = std::max(0, info->maxMoves - r.moves);
    if (info->isLevelWin || info->isLevelLose) {
      r.ended = true;
      r.won = info->isLevelWin;
      r.stars = r.won ? 1 + int(info->hasStar[0]) + int(info->hasStar[1]) : 0;
      return r;
    }
    const auto swaps = game::board::JudgeLiveSwaps();
    if (swaps.empty()) return fail("a board at rest with no move and no shuffle");
    const auto& s = g.policy == Policy::random
                        ? swaps[size_t(std::uniform_int_distribution<size_t>(0, swaps.size() - 1)(draw))]
                        : *game::board::BestSwap(swaps);
    gc.ChangeCandiesPositions(true, GameController::sweets(s.i, s.j), s.direction);
    ++r.moves;
  }
  return fail("the game never ended");
}

}  // namespace levels
