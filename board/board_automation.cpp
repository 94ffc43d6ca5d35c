/*
 * Turns the running board into JSON for an automation client, and text commands into pointer input
 * on it. BoardState answers null when there is no live board, while the commands that need one go
 * through Board, which throws a CommandError instead. CellCenter converts cell numbers to window
 * pixels, so taps and swipes reach the game as pointer events rather than as calls on the board.
 * The settle command steps frames until BoardSettled holds or a limit is reached, so it fits
 * between a move and the next look at the state.
 */
#include "board/board_automation.hpp"

#include "board/booster_automation.hpp"
#include "board/game_controller.hpp"
#include "platform/automation.hpp"
#include "platform/input.hpp"
#include "platform/parse.hpp"
#include "platform/render/camera.hpp"
#include "board/popup_positions.hpp"
#include "board/swap_judge.hpp"

namespace game {

namespace {

using qy::json::Value;

// The outer array runs by row and the inner one by column, matching g(i, j). `live` tells whether
// the cell holds an object; the mods grid is written without colours.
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

// The window-pixel centre of cell [i, j].
qy::Vec2 CellCenter(GameController& gc, int i, int j) {
  // Checked first because the formula below would give a plausible pixel even for a cell that does
  // not exist.
  if (!GameController::sweets.Contains(i, j))
    throw qy::CommandError("cell [" + std::to_string(i) + ", " + std::to_string(j) + "] is not on the board");
  // Columns run right and rows run down, hence the minus: with a block size of 2, cell [1, 3] lies
  // 6 right of and 2 below the first cell, in the play field's own space.
  qy::Vec3 world = gc.playFieldParent->TransformPoint({gc.firstPosX + float(j) * gc.blockSize, gc.firstPosY - float(i) * gc.blockSize, 0});
  qy::Vec3 px = gc.mainCamera->WorldToScreenPoint(world);
  return {px.x, px.y};
}

Value BoardState() {
  auto* gc = GameController::Instance;
  // HasCurrent is tested before Current, so a query with no engine running gets null.
  if (!gc || !gc->alive() || !qy::Engine::HasCurrent() || qy::Engine::Current().sceneName() != "Game") return nullptr;
  Value b;
  const auto& sw = GameController::sweets;
  b["fieldWidth"] = sw.cols();
  b["fieldHeight"] = sw.rows();
  b["canTouch"] = gc->canTouch;
  b["canContinue"] = gc->canContinue;
  b["shuffles"] = gc->shuffleCount();
  b["clearedLines"] = gc->clearedLines();
  b["sweets"] = CellsOf(sw, true);
  b["mods"] = CellsOf(GameController::mods, false);
  Value centres = Value::array();
  for (int i = 0; i < sw.rows(); ++i) {
    Value row = Value::array();
    for (int j = 0; j < sw.cols(); ++j) {
      // Without a camera the entries are zero, so the array keeps the board's shape.
      qy::Vec2 px = gc->mainCamera ? CellCenter(*gc, i, j) : qy::Vec2{};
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
  b["popups"] = PopupPositions();
  b["boostersCount"] = BoostersCountState();
  b["boosters"] = BoosterDragState();
  return b;
}


GameController& Board() {
  auto* gc = GameController::Instance;
  if (!gc || !gc->alive() || qy::Engine::Current().sceneName() != "Game") throw qy::CommandError("no board: the Game scene is not loaded");
  return *gc;
}

// Cell numbers: whole numbers; whether the cell is on the board is CellCenter's to say.
int CellNumber(const std::string& s, const std::string& what) { return qy::parse::Whole<int>(s, what); }

}  // namespace

// A pending scene load counts as unsettled even over a quiet board, because that board is about to
// go.
bool BoardSettled() {
  auto* gc = GameController::Instance;
  return gc && gc->alive() && qy::Engine::Current().sceneName() == "Game" && !qy::Engine::Current().loadPending() && gc->IsAtRest();
}

void RegisterBoardAutomation() {
  RegisterBoosterAutomation();
  qy::Automation::SetStateMember("board", BoardState);
  qy::Automation::AddCommand("tap-cell", [](qy::Automation::Context& r, const std::vector<std::string>& w) {
    // The command's own name is w[0], so two arguments make three words.
    if (w.size() != 3) throw qy::CommandError("usage: tap-cell I J");
    qy::Vec2 c = CellCenter(Board(), CellNumber(w[1], "tap-cell I"), CellNumber(w[2], "tap-cell J"));
    r.PressAndRelease(c);
    return Value(nullptr);
  });
  qy::Automation::AddCommand("swipe", [](qy::Automation::Context& r, const std::vector<std::string>& w) {
    if (w.size() != 4) throw qy::CommandError("usage: swipe I J up|left|down|right");
    auto& gc = Board();
    int i = CellNumber(w[1], "swipe I"), j = CellNumber(w[2], "swipe J");
    qy::Vec2 from = CellCenter(gc, i, j);
    // One cell away in window pixels; the target may lie off the board.
    float cell = gc.mainCamera->pixelsPerUnit() * gc.blockSize;
    // Window y grows downwards, so up subtracts: at 50 pixels per unit and a block size of 1.2, a
    // swipe up from (270, 400) ends at (270, 340).
    qy::Vec2 to = from;
    if (w[3] == "up") to.y -= cell;
    else if (w[3] == "down") to.y += cell;
    else if (w[3] == "left") to.x -= cell;
    else if (w[3] == "right") to.x += cell;
    else throw qy::CommandError("swipe: the direction is up, left, down or right, not " + qy::parse::Quote(w[3]));
    // The first move puts the pointer on the cell before the press; the second comes before the
    // release, so the gesture is a drag and not a tap.
    r.QueuePointer(qy::InputEvent::move, from);
    r.QueuePointer(qy::InputEvent::press, from);
    r.QueuePointer(qy::InputEvent::move, to);
    r.QueuePointer(qy::InputEvent::release, to);
    r.StepFrames(2);
    return Value(nullptr);
  });
  // Every legal line-making swap with what it would clear, score and count off the goals.
  qy::Automation::AddCommand("swaps", [](qy::Automation::Context&, const std::vector<std::string>& w) {
    if (w.size() != 1) throw qy::CommandError("usage: swaps");
    // Called for its exception alone: without a board the command fails instead of listing
    // nothing.
    Board();
    Value list = Value::array();
    for (auto& s : board::JudgeLiveSwaps()) {
      const char* dir = s.direction == board::Direction::right ? "right"
                        : s.direction == board::Direction::down ? "down"
                        : s.direction == board::Direction::left ? "left" : "up";
      list.push_back({{"i", s.i}, {"j", s.j}, {"direction", dir}, {"progress", s.progress}, {"points", s.points}, {"lines", s.lines}});
    }
    return Value{{"swaps", list}};
  });
  qy::Automation::AddCommand("settle", [](qy::Automation::Context& r, const std::vector<std::string>& w) {
    if (w.size() > 2) throw qy::CommandError("usage: settle [MAX]");
    int max = w.size() == 2 ? qy::parse::Whole<int>(w[1], "settle", 0, qy::Automation::Context::kMaxFrames) : 3600;
    int frames = 0;
    // Tested before stepping, so a board already at rest answers with 0 frames, and a MAX of 0
    // merely asks whether it is.
    while (frames < max && !BoardSettled()) {
      r.StepFrames(1);
      ++frames;
    }
    return Value{{"frames", frames}, {"settled", BoardSettled()}};
  });
}

}  // namespace game
