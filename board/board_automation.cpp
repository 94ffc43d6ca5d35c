#include "board/board_automation.hpp"

#include "board/game_controller.hpp"
#include "platform/automation.hpp"
#include "platform/headless/runner.hpp"

namespace game {

namespace {

using qy::json::Value;

Value CellsOf(const Grid<GameController::FieldCell>& g, bool withCandy) {
  Value rows = Value::array();
  for (int i = 0; i < g.rows(); ++i) {
    Value row = Value::array();
    for (int j = 0; j < g.cols(); ++j) {
      const auto& c = g(i, j);
      Value v;
      v["blockID"] = int(c.blockID);
      if (withCandy) v["candyID"] = int(c.candyID);
      v["live"] = bool(c.cell);
      row.push_back(v);
    }
    rows.push_back(row);
  }
  return rows;
}

Value BoardState() {
  auto* gc = GameController::Instance;
  if (!gc || !gc->alive() || !qy::Engine::HasCurrent() || qy::Engine::Current().sceneName() != "Game") return nullptr;
  Value b;
  const auto& sw = GameController::sweets;
  b["fieldWidth"] = sw.cols();
  b["fieldHeight"] = sw.rows();
  b["canTouch"] = gc->canTouch;
  b["canContinue"] = gc->canContinue;
  b["sweets"] = CellsOf(sw, true);
  b["mods"] = CellsOf(GameController::mods, false);
  Value centres = Value::array();
  auto cam = gc->mainCamera;
  for (int i = 0; i < sw.rows(); ++i) {
    Value row = Value::array();
    for (int j = 0; j < sw.cols(); ++j) {
      qy::Vec3 world = gc->playFieldParent->TransformPoint(
          {gc->firstPosX + float(j) * gc->blockSize, gc->firstPosY - float(i) * gc->blockSize, 0});
      qy::Vec3 px = cam ? cam->WorldToScreenPoint(world) : qy::Vec3{};
      row.push_back(Value::array({px.x, px.y}));
    }
    centres.push_back(row);
  }
  b["cellCenters"] = centres;
  if (auto& gi = GameController::gameInfo) {
    Value g;
    g["maxMoves"] = gi->maxMoves;
    g["currentMoves"] = gi->currentMoves;
    g["targetScore"] = gi->targetScore;
    g["currentScore"] = gi->currentScore;
    g["hasStar"] = Value::array({gi->hasStar[0], gi->hasStar[1]});
    g["isLevelWin"] = gi->isLevelWin;
    g["isLevelLose"] = gi->isLevelLose;
    Value targets = Value::array();
    for (auto& [key, goal] : gi->targetInfo.entries())
      targets.push_back({{"candyType", int(key.first)}, {"blockID", int(key.second)}, {"targetCount", goal.targetCount}});
    g["targetInfo"] = targets;
    b["gameInfo"] = g;
  } else {
    b["gameInfo"] = nullptr;
  }
  b["levelNum"] = GameController::levelData ? Value(GameController::levelData->levelNum) : Value(nullptr);
  return b;
}

}  // namespace

void RegisterBoardAutomation() { qy::Automation::SetStateMember("board", BoardState); }

}  // namespace game
