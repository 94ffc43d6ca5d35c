/*
 * Sets up a level and holds the board that the other board code plays on. OnCreate takes the level
 * data, starts the fade-in, and calls InitializeVariables for counters, event handlers and the
 * interface before SetupLevel computes the layout, builds the cells, starts the set-up scan and
 * lays out the goals. The grids sweets, mods, blocks and redCrosses share [row, column] indexes
 * and are static, so kRunState has to empty them between runs. StartBoardRoutine keeps track of
 * running work, which IsAtRest reads.
 */
#include "board/game_controller.hpp"

#include "board/layout.hpp"
#include "data/cell_codes.hpp"
#include "data/cell_kinds.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/run_state.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"

namespace game {

using qy::Log;
using qy::Ref;
using qy::Vec3;
using BlockID = Save::BlockID;
using CandyType = Save::CandyType;

// [SECTION] Statics

qy::Ref<qy::Object> GameController::fader_, GameController::faderGlobal_, GameController::fader;
// The step of the latest fall, set by AddCandies; it captures the controller that set it.
std::function<bool()> GameController::func;
float GameController::faderValue_ = 0.2f;
qy::Event<> GameController::candiesDeleted;
qy::Event<> GameController::candiesOperationsStarts;
qy::Event<> GameController::onGameWin;
qy::Event<bool, bool> GameController::candiesOperationsEnded;
qy::Event<const GameController::FieldCell*, GameController::Direction> GameController::nothingToDelete;
qy::Event<const std::string&> GameController::onGameOver;
// Scale that makes each candy sprite as wide as one cell, by its index in itemData; SetupLevel
// works it out anew for each level, as the cell size depends on the board.
std::vector<float> GameController::candySize;
std::vector<float> GameController::modSize;
float GameController::CandiesDistance = 0;
std::shared_ptr<GameController::GameInformation> GameController::gameInfo;
Grid<qy::Ref<qy::Object>> GameController::blocks;
// One of two layers of the same board: sweets holds the candy of a cell, mods what lies over it or
// stands in its place. Rocks, cookies and locked tiles need matching marks in both, since falling
// reads both.
Grid<GameController::FieldCell> GameController::sweets;
Grid<GameController::FieldCell> GameController::mods;
Grid<GameController::BoosterAnimationItem> GameController::redCrosses;
std::shared_ptr<SceneConnect::LevelData> GameController::levelData;
GameController* GameController::Instance = nullptr;
// One crush effect per cell, null for holes and locked cells, so code that may meet those tests it
// first.
Grid<qy::Ref<qy::ParticleSystem>> board::FieldCell::particle;

namespace {
// Every static above, as a fresh run finds it.
const qy::RunState::Entry kRunState{"GameController", [] {
  using GC = GameController;
  // A static added above needs a line here too, or its value lives on into the next run.
  GC::fader_ = GC::faderGlobal_ = GC::fader = {};
  GC::func = nullptr;
  GC::faderValue_ = 0.2f;
  GC::candiesDeleted.Clear();
  GC::candiesOperationsStarts.Clear();
  GC::onGameWin.Clear();
  GC::candiesOperationsEnded.Clear();
  GC::nothingToDelete.Clear();
  GC::onGameOver.Clear();
  GC::candySize.clear();
  GC::modSize.clear();
  GC::CandiesDistance = 0;
  GC::gameInfo.reset();
  GC::blocks = {};
  GC::sweets = {};
  GC::mods = {};
  GC::redCrosses = {};
  GC::levelData.reset();
  GC::Instance = nullptr;
  board::FieldCell::particle = {};
}};
}  // namespace

// The copy starts at the origin and BuildCell moves it to its cell. Holes and locked cells keep a
// default-made item without an instance.
board::BoosterAnimationItem::BoosterAnimationItem(const qy::Ref<qy::Object>& prefab, bool canUse_) : canUse(canUse_) {
  instance = qy::Instantiate(prefab);
  instance->SetPosition({0, 0, 0});
  animator = instance->GetComponent<qy::Animator>();
}

namespace {

// Replaces {0}, {1} and so on, each as often as it occurs. The search starts from the front after
// each replacement, so an argument must not contain its own placeholder; a {1} inside the first
// argument is filled by the second.
std::string Format(const std::string& pattern, const std::vector<std::string>& args) {
  std::string out = pattern;
  for (size_t k = 0; k < args.size(); ++k) {
    std::string key = "{" + std::to_string(k) + "}";
    for (size_t p; (p = out.find(key)) != std::string::npos;) out.replace(p, key.size(), args[k]);
  }
  return out;
}

const char* NewKindLine(Save::CellKind k) {
  switch (k) {
    case Save::CellKind::hole: return "New: holes! Lines stop at gaps.";
    case Save::CellKind::ice: return "New: ice! Matches crack it.";
    case Save::CellKind::rock: return "New: rocks! Match next to them.";
    case Save::CellKind::locked: return "New: locked tiles never move!";
    case Save::CellKind::cookie: return "New: cookies! Match next to them.";
  }
  return "";
}

std::string CellName(const char* pattern, int i, int j) { return Format(pattern, {std::to_string(i), std::to_string(j)}); }

// A missing sprite counts as 1 x 1, which keeps the scale divisions in SetupLevel working.
qy::Vec2 SpriteSize(const qy::SpriteRef& s) { return s ? s->size() : qy::Vec2{1, 1}; }

}  // namespace

// [SECTION] Start-up

void GameController::OnCreate() {
  Instance = this;
  try {
    // The banner routine arrives with the advertising stand-ins.
    levelData = SceneConnect::returnData;
    changeMedia();
    if (Save::gameData && Save::gameData->settings && Save::gameData->settings->fps && fpsCounter)
      fpsCounter->object().SetActive(true);
    fader_ = faderS;
    faderGlobal_ = faderGlobalS;
    fader = fader_;
    if (faderGlobalS) faderGlobalS->SetActive(false);
    std::string greeting = GreetingText();
    // The callback asks for ui() only when it runs, because UIController is looked up further
    // down.
    StartRoutine(GameSceneFader(
                     [this, greeting] {
                       if (auto* u = ui()) u->StartRoutine(u->ShowMessage(greeting, 1, ShowUI::defaultAlert), "ShowMessage");
                     },
                     FaderFunctions::fromBlack),
                 "GameSceneFader");
    UIController = engine().FindWithTag("UIController");
    // Must come before SetupLevel: it creates the gameInfo that BuildGoals fills, and it opens
    // touch, which a refused level then closes again.
    InitializeVariables();
    if (levelData) {
      initStatus = SetupLevel();
    } else {
      canTouch = false;
      Log::Error("[Quimbly Editor] Level data error");
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("[Quimbly Editor] Game scene start-up failed: ") + e.what());
  }
}

// A level 7 that brings in ice gives "New: ice! Matches crack it. Level 7". Without a new kind a
// random cheer is used, and the fixed line stands in when startMessages is empty.
std::string GameController::GreetingText() {
  std::string num = std::to_string(levelData ? levelData->levelNum : 0);
  // The first level with a kind of blocker says what it does instead of a random cheer; each
  // line is short enough that it and the level number fit the alert on two lines.
  if (levelData && levelData->levelInfo && Save::gameData) {
    std::string lines;
    for (Save::CellKind k : Save::NewCellKinds(*Save::gameData, *levelData->levelInfo))
      lines += NewKindLine(k) + std::string(" ");
    if (!lines.empty()) return lines + "Level " + num;
  }
  if (!startMessages.empty()) {
    const std::string& m = startMessages[size_t(qy::Random::Range(0, int(startMessages.size())))];
    return Format("{0} Level {1}", {m, num});
  }
  return Format("Raise shields for candy! Level {0}", {num});
}

void GameController::InitializeVariables() {
  faderValue_ = faderValue == 0 ? 0.2f : faderValue;
  // A fresh object, so the score and goals of the level before don't carry over.
  gameInfo = std::make_shared<GameInformation>();
  const Save::Level* lvl = levelData ? levelData->levelInfo.get() : nullptr;
  gameInfo->targetScore = lvl ? lvl->maxScore : 0;
  gameInfo->maxMoves = lvl ? lvl->goals : 0;
  // A move limit below zero is still no moves: the count never shows less than 0.
  gameInfo->currentMoves = std::max(0, gameInfo->maxMoves);
  rayTouch = qy::Ray{Vec3{0, 0, 0}, Vec3::forward() * 100};
  if (animationSpeed <= 0) animationSpeed = 5;
  canTouch = true;
  endTouchObj = FieldCell{};
  // Guards against adding the handlers twice, which would run each of them twice per event.
  if (!subscribed_) {
    subscribed_ = true;
    // OnDisabled removes these by position, so the order here and there must stay the same.
    handlers_ = {
        candiesOperationsStarts.Add([this] { OnCandyProcessesStarts(); }),
        candiesOperationsEnded.Add([this](bool r, bool c) { OnCandyProcessesEnded(r, c); }),
        candiesDeleted.Add([this] { OnCandyDeleted(); }),
        nothingToDelete.Add([this](const FieldCell* o, Direction d) { OnNothingToDelete(o, d); }),
        onGameWin.Add([this] { OnGameWin(); }),
        onGameOver.Add([this](const std::string& a) { OnGameOver(a); }),
    };
  }
  auto* u = ui();
  if (!u) throw std::runtime_error("no object tagged \"UIController\" with its interface controller");
  u->InitUI();
}

void GameController::OnDisabled() {
  if (!subscribed_) return;
  subscribed_ = false;
  candiesOperationsStarts.Remove(handlers_[0]);
  candiesOperationsEnded.Remove(handlers_[1]);
  candiesDeleted.Remove(handlers_[2]);
  nothingToDelete.Remove(handlers_[3]);
  onGameWin.Remove(handlers_[4]);
  onGameOver.Remove(handlers_[5]);
  handlers_.clear();
}

void GameController::OnDestroyed() {
  // A newer controller may already have taken Instance, and the old one going must not wipe it.
  if (Instance == this) Instance = nullptr;
}

int GameController::CountSpecialBlocks(BlockID id) const {
  int n = 0;
  for (int i = 0; i < mods.rows(); ++i)
    for (int j = 0; j < mods.cols(); ++j)
      if (mods(i, j).blockID == id) ++n;
  return n;
}

// Returns true only when cells and goals were built without an exception; a refused level leaves
// the grids untouched. The order of steps matters: the cell size comes from the layout, the sprite
// scales from the cell size, and BuildCell uses both.
bool GameController::SetupLevel() {
  const Save::Level& L = *levelData->levelInfo;
  // A level the board cannot be built from is refused whole; its problems were logged when
  // the game data was read.
  if (!Save::IsPlayable(L)) {
    Log::Error("[Quimbly Editor] Level " + std::to_string(L.levelNum) + " can't be played: " +
               [&] { auto p = Save::ValidateLevel(L); return p.empty() ? std::string("bad board") : p.front(); }());
    canTouch = false;
    return false;
  }
  const int W = L.fieldWidth, H = L.fieldHeight;

  // 1. Large boards move faster so a move doesn't drag.
  if (H > 8 || W > 8) {
    animationSpeed = 2;
    fallingSpeed = 2.0f;
  }
  // 2. Grids
  blocks = Grid<Ref<qy::Object>>(H, W);
  sweets = Grid<FieldCell>(H, W);
  mods = Grid<FieldCell>(H, W);

  // 3. Screen and header bars in world units
  screenSize = mainCamera->ViewportToWorldPoint({1, 1, 0});
  upperHeader->GetWorldCorners(upperHeaderCorners.data());
  downHeader->GetWorldCorners(downHeaderCorners.data());
  const float U = upperHeaderCorners[0].y, D = downHeaderCorners[1].y, M = fieldMarginTopBottom;

  // 4. Cell size (and 8., the first cell's centre)
  const board::BoardLayout layout = board::ComputeLayout(W, H, screenSize.x, U, D, fieldMarginLR, M);
  CandiesDistance = layout.candiesDistance;
  blockSize = layout.blockSize;

  // 5. Scale the templates, so every copy inherits it
  qy::Vec2 bs = SpriteSize(blockPrefab->GetComponent<qy::SpriteRenderer>()->sprite);
  // Worked out from the sprite's size, not from the current scale, so a second set-up doesn't
  // scale the template twice.
  blockPrefab->SetLocalScale({blockSize / bs.x, blockSize / bs.y, 0});
  maskPrefab->SetLocalScale({blockSize / bs.x, blockSize / bs.y, 0});

  // 6. Sprite scales
  candySize.assign(itemData.candies.size(), 0);
  // Only the width counts: a sprite 2 wide in cells of 1 gets 0.5, and the factor 0.9 in MakeCandy
  // leaves it 0.9 of a cell wide.
  for (size_t k = 0; k < itemData.candies.size(); ++k) candySize[k] = blockSize / SpriteSize(itemData.candies[k].itemSprite).x;
  modSize.assign(itemData.other.size(), 0);
  for (size_t k = 0; k < itemData.other.size(); ++k) modSize[k] = blockSize / SpriteSize(itemData.other[k].itemSprite).x;

  // 7. Markers
  redCrosses = Grid<BoosterAnimationItem>(H, W);

  // 8. Columns centred on x = 0, rows centred between the headers
  firstPosX = layout.firstPosX;
  firstPosY = layout.firstPosY;

  // 9. From here on a failure is reported and the level stays half-built.
  try {
    FieldCell::particle = Grid<Ref<qy::ParticleSystem>>(H, W);
    // 10. Cells in reading order. Positions follow the column, so a cell missing from the
    // file leaves a gap instead of pulling the rest of its row to the left.
    const std::vector<int32_t> codes = Save::CellGrid(L);
    for (int i = 0; i < H; ++i) {
      for (int j = 0; j < W; ++j) {
        // The codes run row by row: with W = 8, cell [2, 3] is entry 19.
        const int z = codes[size_t(i * W + j)];
        if (z == Save::kNoCell) {
          // Unlisted: a hole without background, so nothing invisible takes part in play.
          Log::Error("[Quimbly Editor] Level " + std::to_string(L.levelNum) + ": cell [" + std::to_string(i) + ", " +
                     std::to_string(j) + "] is missing from savedBlock; it is left as a hole");
          sweets(i, j).blockID = BlockID::empty;
          sweets(i, j).candyID = CandyType::empty;
          mods(i, j).blockID = BlockID::empty;
          sweets(i, j).index = mods(i, j).index = FieldCell::Index(i, j);
          continue;
        }
        // Neighbours differ in i + j by one, so the two colours alternate; adding W gives [0, 0]
        // the second colour on boards of odd width.
        bool flag = (i + j + W) % 2 == 1;
        // Rows count downwards, so Y shrinks as i grows.
        BuildCell(i, j, z, firstPosX + float(j) * blockSize, firstPosY - float(i) * blockSize, flag);
      }
    }
    // 11. The set-up scan re-colours ready-made lines; it never waits.
    StartBoardRoutine(FindDuplicates(true, nullptr, Direction::up, false), "FindDuplicates");
    // 12. Goals
    BuildGoals();
  } catch (const std::exception& e) {
    Log::Error(std::string("Level setup failed: ") + e.what());
    return false;
  }
  return true;
}

// Fills the grids for one cell from its code z: background, mask, marker and effect first, then
// the candy, then the blocker. X and Y are local to playFieldParent, while candies and blockers
// are placed in world space from the background. It expects fresh grid entries, since it writes
// only what the code calls for.
void GameController::BuildCell(int i, int j, int z, float X, float Y, bool flag) {
  using Code = Save::GameDataBlockID;
  const Save::Level& L = *levelData->levelInfo;
  const Code code = Save::CodeOf(z);
  const bool hole = Save::IsHoleCode(code);
  qy::Engine& e = engine();
  auto parent = playFieldParent;

  // 10.1 background
  mods(i, j).blockID = BlockID::nil;
  auto bg = qy::Instantiate(blockPrefab);
  bg->SetPosition({0, 0, 0});
  // 10.2 mask
  if (!hole) {
    // The sprites made here show only inside a mask, so a hole, which gets none, keeps its
    // background unseen.
    auto mask = qy::Instantiate(maskPrefab);
    mask->SetParent(parent, true);
    mask->SetLocalPosition({X, Y, -10});
    mask->SetName(CellName("mask#{0}&{1}", i, j));
    if (auto m = mask->GetComponent<qy::SpriteMask>()) m->sprite = maskSprite;
  } else {
    mods(i, j).blockID = BlockID::empty;
  }
  // 10.3 colour, place and name
  bg->SetParent(parent, true);
  auto sr = bg->GetComponent<qy::SpriteRenderer>();
  sr->color = Save::CheckerColors(L)[flag ? 1 : 0];
  bg->SetLocalPosition({X, Y, -10});
  bg->SetName(CellName("block#{0}&{1}", i, j));
  sr->visibleInsideMask = true;
  blocks(i, j) = bg;
  bg->SetTag("FieldObject");
  auto fo = bg->AddComponent<FieldObject>();
  fo->row = i;
  fo->column = j;

  // Read only now, after parenting and placing; before that it would still be the origin.
  Vec3 bgWorld = bg->position();
  // 10.4 marker and crush effect
  if (!hole && code != Code::blockedcell) {
    redCrosses(i, j) = BoosterAnimationItem(redCrossPrefab, true);
    auto inst = redCrosses(i, j).instance;
    inst->SetParent(parent, true);
    inst->SetLocalPosition({X, Y, -22});
    inst->SetLocalScale(Vec3::one() * (blockSize * 0.95f));
    inst->SetActive(false);
    auto p = qy::Instantiate(candyCrushParticle->objectRef());
    p->SetPosition(bgWorld + Vec3{0, 0, -2});
    p->SetParent(parent, true);
    auto ps = p->GetComponent<qy::ParticleSystem>();
    // Drops the template's own sprite so that the cell's first sprite sits at index 0, where
    // DeleteDuplicates looks for it.
    ps->RemoveSprite(0);
    FieldCell::particle(i, j) = ps;
  }

  auto makeCellObject = [&](const std::string& name, const qy::SpriteRef& sprite, float zOffset) {
    auto o = e.CreateObject(name);
    o->SetPosition(bgWorld + Vec3{0, 0, zOffset});
    auto col = o->AddComponent<qy::BoxCollider>();
    auto r = o->AddComponent<qy::SpriteRenderer>();
    r->sprite = sprite;
    r->visibleInsideMask = true;
    return std::make_pair(o, col);
  };

  // 10.5 a candy
  if (Save::StartsWithCandy(code)) {
    int n = int(itemData.candies.size());
    auto fixed = Save::FixedColourOf(code);
    // A code without a fixed colour draws one. Either kind may still be re-coloured by the set-up
    // scan when it is part of a line.
    int c = fixed ? int(*fixed) : Save::Randomizer(0, n - 1);
    auto& sw = sweets(i, j);
    auto o = MakeCandy(i, j, c, bgWorld + Vec3{0, 0, -5});
    sw.cell = o;
    sw.blockID = BlockID::candy;
    sw.candyID = CandyType(c);
    if (!hole) FieldCell::particle(i, j)->AddSprite(candyCrushSprites[board::CrushSpriteOf(CandyType(c))]);
  } else if (code == Code::blockedcell) {
    // 10.6 a locked cell
    const auto& locked = itemData.other[ItemData::locked];
    // Marked empty in the candy grid, the cell stays out of packing and refill, and no run begins
    // on it.
    sweets(i, j).blockID = BlockID::empty;
    sweets(i, j).candyID = CandyType::empty;
    auto [o, col] = makeCellObject(CellName("locked[{0},{1}]", i, j), locked.itemSprite, -10);
    mods(i, j).cell = o;
    mods(i, j).blockID = BlockID::locked;
    o->SetParent(parent, true);
    o->SetLocalScale(Vec3::one() * (modSize[ItemData::locked] * 0.97f));
    col->size = Vec3(SpriteSize(locked.itemSprite));
  }
  // 10.7 modifications
  if (code == Code::ice || code == Code::block || code == Code::cookie) {
    const size_t k = code == Code::block ? ItemData::rock : code == Code::ice ? ItemData::ice : ItemData::cookie;
    const char* name = code == Code::block ? "rock[{0},{1}]" : code == Code::ice ? "ice[{0},{1}]" : "cookie[{0},{1}]";
    auto [o, col] = makeCellObject(CellName(name, i, j), itemData.other[k].itemSprite, -10);
    mods(i, j).cell = o;
    auto& ps = FieldCell::particle(i, j);
    if (code == Code::block) {
      mods(i, j).blockID = BlockID::block;
      // Holds until the rock breaks; then DeleteDuplicates or DeleteAll turns the entry into a
      // cleared candy cell that the refill can use.
      sweets(i, j).blockID = BlockID::empty;
      sweets(i, j).candyID = CandyType::empty;
      ps->AddSprite(candyCrushSprites[board::crushRock]);
    } else if (code == Code::ice) {
      mods(i, j).blockID = BlockID::ice;
      ps->AddSprite(candyCrushSprites[board::crushIce]);
    } else {
      mods(i, j).blockID = BlockID::cookie;
      ps->AddSprite(candyCrushSprites[board::crushCookie]);
      // nil makes the cookie a gap that ends a run, where a rock counts as a cell without candy.
      sweets(i, j).candyID = CandyType::nil;
    }
    o->SetLocalScale(Vec3::one() * (modSize[k] * 0.93f));
    o->SetParent(parent, true);
    col->size = o->GetComponent<qy::SpriteRenderer>()->bounds().size;
  }
  // A code outside the table makes a playing cell with nothing in it: a gap, never a hidden candy.
  if (!Save::IsKnownCode(code)) sweets(i, j).candyID = CandyType::nil;
  // 10.8 indexes and tags
  sweets(i, j).index = FieldCell::Index(i, j);
  mods(i, j).index = FieldCell::Index(i, j);
  if (sweets(i, j).cell) sweets(i, j).cell->SetTag("FieldObject");
  if (mods(i, j).cell) mods(i, j).cell->SetTag("FieldObject");
}

// Makes the object alone; the caller must store it in sweets with the same colour. c has to be a
// valid index into itemData.candies, as sprite and scale are read by it. The world position is set
// after parenting, so the parent's own place doesn't shift it.
qy::Ref<qy::Object> GameController::MakeCandy(int i, int j, int c, Vec3 worldPosition) {
  const auto& sprite = itemData.candies[size_t(c)].itemSprite;
  auto o = engine().CreateObject("candy");
  o->AddComponent<qy::BoxCollider>()->size = Vec3(SpriteSize(sprite));
  auto r = o->AddComponent<qy::SpriteRenderer>();
  auto fo = o->AddComponent<FieldObject>();
  fo->row = i;
  fo->column = j;
  fo->candyType = CandyType(c);
  r->sprite = sprite;
  o->SetParent(playFieldParent, true);
  o->SetPosition(worldPosition);
  o->SetLocalScale(Vec3::one() * (candySize[size_t(c)] * 0.9f));
  o->SetName(CellName("candy[{0},{1}]", i, j));
  r->visibleInsideMask = true;
  return o;
}

void GameController::BuildGoals() {
  const Save::Level& L = *levelData->levelInfo;
  // Only the goals that are built count in the centring.
  int n = 0;
  for (size_t k = 0; k < L.target.size() && k < Save::kColourGoals; ++k)
    if (L.target[k] > 0) ++n;
  const bool big = n >= 4;
  const float icon = big ? 21.f : 27.f;
  const float step = icon + 5.f;
  // One goal sits at 0, two at -16 and 16, three at -32, 0 and 32, the step being 27 + 5. From
  // four on the icons shrink to 21 and the step to 26, giving -26, 0 and 26 in the upper row and
  // the rest from -26 on at y = -13.
  float x = big ? -26.f : (n == 1 ? 0.f : n == 2 ? -16.f : -32.f);
  float y = big ? 13.f : 0.f;
  int placed = 0;
  for (size_t k = 0; k < L.target.size(); ++k) {
    if (L.target[k] <= 0) continue;
    // Goals on modification kinds are left out: nothing clears locked tiles during play, so
    // such a goal could never be met; the game-data check reported each one.
    if (k >= Save::kColourGoals) continue;
    auto goal = qy::Instantiate(goalCandyPrefab);
    goal->SetParent(goalHeader->objectRef(), false);
    auto label = goal->FindChild("#Background/#TargetScore");
    Ref<qy::Text> text = label ? label->GetComponent<qy::Text>() : Ref<qy::Text>();
    if (text) text->text = std::to_string(L.target[k]);
    auto rt = goal->GetComponent<qy::RectTransform>();
    rt->SetSize({icon, icon});
    goal->SetLocalScale(Vec3::one());
    rt->SetLocalPosition({x, y});
    if (k <= 5) {
      if (auto img = goal->GetComponent<qy::Image>()) img->sprite = itemData.candies[k].itemSprite;
      // The same key CalculateScore looks up, so clearing this colour counts the goal down. The
      // label may be null, which is tested there.
      auto& g = gameInfo->targetInfo[{CandyType(int(k)), BlockID::nil}];
      g.targetCount = L.target[k];
      g.targetCountText = text;
    } else {
      auto& g = gameInfo->targetInfo[{CandyType::red, BlockID(int(k))}];
      g.targetCount = CountSpecialBlocks(BlockID(int(k)));
      g.targetCountText = text;
    }
    ++placed;
    // Only the first row wraps: icons past the sixth carry on along the second row.
    if (big && placed == 3) {
      x = -26.f;
      y = 13.f - 26.f;
    } else {
      x += step;
    }
  }
}

// Starts work that keeps the board busy. Finished handles are swept out on each start so the list
// stays short, and a routine already done when StartRoutine returns is not listed.
void GameController::StartBoardRoutine(qy::Routine r, const char* name) {
  std::erase_if(activity_, [](const qy::RoutineHandle& h) { return h.done(); });
  auto h = StartRoutine(std::move(r), name);
  if (!h.done()) activity_.push_back(h);
}

// While a level is being played, true when touch is open and no listed routine runs. Landing
// bounces don't count, since FallStep starts them with plain StartRoutine.
bool GameController::IsAtRest() const {
  // A level that has ended rests for good once its pop-up has arrived, and not before.
  if (LevelEnded() && endPopup_.state()) return endPopup_.done();
  if (!canTouch) return false;
  for (auto& h : activity_)
    if (!h.done()) return false;
  return true;
}

// [SECTION] Swap-back of a swap that made no line

void GameController::OnNothingToDelete(const FieldCell* obj, Direction dir) {
  // Swap back without detection; touch returns at once, while the swap-back still animates.
  ChangeCandiesPositions(false, obj ? *obj : FieldCell{}, dir);
  // Through the handler added in InitializeVariables this reaches OnCandyProcessesEnded, which
  // FindDuplicates calls directly after a clearing.
  candiesOperationsEnded.Raise(false, true);
}

}  // namespace game
