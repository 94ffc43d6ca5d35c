// The "Game" scene as the editor would have saved it: objects, names, tags and field values.
//
// [SECTION] World        camera, background picture, the board's parent
// [SECTION] Templates    cell background, mask, red cross, crush effect, goal icon
// [SECTION] Interface    header bars with the HUD, goal header, alert, faders, fps label
// [SECTION] Controllers  sound, interface controller, board controller
#include "scenes/game_scene.hpp"

#include "audio/sound_controller.hpp"
#include "board/game_controller.hpp"
#include "platform/engine.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/builders.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "ui/ui_controller.hpp"

namespace game {

using qy::Assets;
using qy::Color;
using qy::Ref;
using qy::Vec2;
using qy::Vec3;
namespace ui = qy::ui;

namespace {

constexpr Color kHeaderColor{0.32f, 0.16f, 0.42f, 0.92f};
constexpr Color kLabelColor{1, 1, 1, 1};
constexpr Color kCaptionColor{1.0f, 0.86f, 0.55f, 1};
constexpr float kUpperHeaderHeight = 150;
constexpr float kDownHeaderHeight = 110;

GameController::Blocks Item(const std::string& sprite) {
  GameController::Blocks b;
  b.nameOfItem = sprite;
  b.itemSprite = Assets::Sprite(sprite);
  return b;
}

// A caption above a value, as the HUD shows level, moves and score.
Ref<qy::Text> HudValue(ui::Parent parent, const std::string& name, const std::string& caption, float x) {
  ui::MakeText(parent, name + "Caption", {ui::anchors::top, {x, -28}, {150, 26}}, caption, 18, kCaptionColor);
  auto t = ui::MakeText(parent, name, {ui::anchors::top, {x, -62}, {150, 40}}, "0", 32, kLabelColor);
  t->bold = true;
  return t;
}

}  // namespace

void BuildGameScene(qy::Engine& e) {
  // [SECTION] World
  auto camObj = e.CreateObject("Main Camera");
  camObj->SetPosition({0, 0, -100});
  auto cam = camObj->AddComponent<qy::Camera>();
  cam->orthographicSize = 4.8f;
  cam->backgroundColor = Color{0.16f, 0.1f, 0.24f, 1};

  auto back = e.CreateObject("back");
  back->SetPosition({0, 0, 50});
  back->AddComponent<qy::SpriteRenderer>()->sprite = Assets::Sprite("background_1");
  // The picture is 5.4 x 9.6 world units: the whole portrait screen; wider windows show more.
  back->SetLocalScale({1.25f, 1.25f, 1});

  auto playFieldParent = e.CreateObject("PlayField");
  playFieldParent->SetPosition({0, 0, 0});

  // [SECTION] Templates
  auto blockPrefab = e.CreateTemplate("Block");
  blockPrefab->AddComponent<qy::SpriteRenderer>()->sprite = Assets::Sprite("cell");

  auto maskPrefab = e.CreateTemplate("Mask");
  maskPrefab->AddComponent<qy::SpriteMask>()->sprite = Assets::Sprite("cell_mask");

  auto redCross = e.CreateTemplate("RedCross");
  redCross->AddComponent<qy::SpriteRenderer>()->sprite = Assets::Sprite("red_cross");
  redCross->AddComponent<qy::Animator>();

  auto particleTemplate = e.CreateTemplate("CandyCrush");
  auto particle = particleTemplate->AddComponent<qy::ParticleSystem>();
  // Entry 0 is a placeholder each cell removes before adding its own sprite.
  particle->sprites = {Assets::Sprite("particle_red")};
  particle->burstCount = 10;

  auto goalTemplate = e.CreateTemplate("GoalIcon");
  goalTemplate->AddComponent<qy::RectTransform>()->sizeDelta = {27, 27};
  goalTemplate->AddComponent<qy::Image>()->sprite = Assets::Sprite("candy_red");
  auto goalBack = e.CreateObject("#Background");
  goalBack->SetParent(goalTemplate, false);
  {
    auto rt = goalBack->AddComponent<qy::RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 0};
    rt->sizeDelta = {16, 16};
    rt->anchoredPosition = {-1, 3};
    goalBack->AddComponent<qy::Image>()->sprite = Assets::Sprite("goal_background");
  }
  auto goalCount = e.CreateObject("#TargetScore");
  goalCount->SetParent(goalBack, false);
  {
    auto rt = goalCount->AddComponent<qy::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {8, 0};
    auto t = goalCount->AddComponent<qy::Text>();
    t->fontSize = 10;
    t->bold = true;
    t->color = Color{0.25f, 0.1f, 0.3f, 1};
  }

  // [SECTION] Interface
  auto canvas = ui::MakeCanvas(e, "Canvas");
  auto upper = ui::MakeImage(canvas, "UpperHeader", {ui::anchors::topStretch, {0, -kUpperHeaderHeight / 2}, {0, kUpperHeaderHeight}},
                             Assets::Sprite("panel"), kHeaderColor);
  auto down = ui::MakeImage(canvas, "DownHeader", {ui::anchors::bottomStretch, {0, kDownHeaderHeight / 2}, {0, kDownHeaderHeight}},
                            Assets::Sprite("panel"), kHeaderColor);
  auto levelTxt = HudValue(upper, "#LevelTxt", "LEVEL", -180);
  auto movesTxt = HudValue(upper, "#MovesTxt", "MOVES", 0);
  auto scoreTxt = HudValue(upper, "#ScoreTxt", "SCORE", 180);

  // The progress bar, with a marker per star threshold along it.
  constexpr float kBarWidth = 400;
  auto barBack = ui::MakeImage(upper, "ProgressBar", {ui::anchors::bottom, {0, 26}, {kBarWidth, 18}}, Assets::Sprite("slider_track"));
  auto bar = ui::MakeImage(barBack, "ProgressFill", ui::Place::Fill(), Assets::Sprite("slider_fill"));
  bar->fillHorizontal = true;
  bar->fillAmount = 0;
  std::vector<Ref<qy::Object>> headerStars;
  for (int k = 0; k < 2; ++k) {
    auto marker = ui::MakeImage(barBack, "StarMarker" + std::to_string(k), {ui::anchors::left, {0, 0}, {30, 30}},
                                Assets::Sprite("star_off"));
    ui::MakeImage(marker, "StarOn", ui::Place::Fill(), Assets::Sprite("star_on"));
    headerStars.push_back(marker->objectRef());
  }

  auto goalHeader = ui::MakeRect(down, "GoalHeader", {ui::anchors::center, {0, 0}, {120, 60}});
  // Goal icons are laid out in small header units; the header shows them twice as large.
  goalHeader->object().SetLocalScale({2, 2, 1});

  auto fpsCounter = ui::MakeText(canvas, "#FpsTxt", {ui::anchors::topLeft, {60, -kUpperHeaderHeight - 14}, {120, 24}}, "fps: 60", 16,
                                 Color::White(), qy::TextAlign::left);
  fpsCounter->object().SetActive(false);

  auto popups = ui::MakeCanvas(e, "PopupCanvas", 10);
  auto faderS = ui::MakeImage(popups, "Fader", ui::Place::Fill(), {}, Color{0, 0, 0, 0});
  // The overlay darkens the board; it never takes the player's touches.
  faderS->raycastTarget = false;
  faderS->object().SetActive(false);
  auto alert = ui::MakeImage(popups, "AlertPanel", {ui::anchors::center, {0, 1500}, {440, 150}}, Assets::Sprite("panel"),
                             Color{0.98f, 0.93f, 1.0f, 1});
  alert->raycastTarget = false;
  auto alertTxt = ui::MakeText(alert, "#AlertTxt", ui::Place::Fill(20, 10, 20, 10), "", 28, Color{0.35f, 0.12f, 0.45f, 1});
  alertTxt->bold = true;
  auto faderGlobal = ui::MakeImage(popups, "FaderGlobal", ui::Place::Fill(), {}, Color{0, 0, 0, 0});
  faderGlobal->raycastTarget = false;
  faderGlobal->object().SetActive(false);

  // [SECTION] Controllers
  MakeSoundControllerObject(e);

  auto uiObj = e.CreateObject("UIController");
  uiObj->SetTag("UIController");
  auto uic = uiObj->AddComponent<UIController>();
  uic->fader = faderS->objectRef();
  uic->alertPanelRect = ui::RectOf(alert).self<qy::RectTransform>();
  uic->scoreTxt = scoreTxt;
  uic->movesTxt = movesTxt;
  uic->levelTxt = levelTxt;
  uic->starEdge = int(kBarWidth);
  uic->_headerProgressSlider = bar;
  uic->headerStars = headerStars;
  uic->starGameobjectName = "StarOn";

  auto gcObj = e.CreateObject("GameController");
  auto gc = gcObj->AddComponent<GameController>();
  gc->worldMedias = {
      {1, 3, Assets::Clip("music_1"), Assets::Sprite("background_1")},
      {4, 6, Assets::Clip("music_2"), Assets::Sprite("background_2")},
      {7, 1000, Assets::Clip("music_3"), Assets::Sprite("background_3")},
  };
  gc->faderValue = 0.35f;
  gc->fieldMarginLR = 0.15f;
  gc->fieldMarginTopBottom = 0.12f;
  gc->animationSpeed = 5;
  gc->fallingSpeed = 1;
  gc->candyCrushParticle = particle;
  gc->redCrossPrefab = redCross;
  gc->startMessages = {"Sweet start!", "Candy time!", "Crush it!", "Ready, set, swap!"};
  for (const char* s : {"particle_red", "particle_green", "particle_blue", "particle_yellow", "particle_orange",
                        "particle_purple", "particle_ice", "particle_rock", "particle_cookie"})
    gc->candyCrushSprites.push_back(Assets::Sprite(s));
  gc->itemData = GameController::ItemData(
      {Item("candy_red"), Item("candy_green"), Item("candy_blue"), Item("candy_yellow"), Item("candy_orange"),
       Item("candy_purple")},
      {Item("rock"), Item("ice"), Item("cookie"), Item("locked"), Item("candy_multi")});
  gc->faderS = faderS->objectRef();
  gc->faderGlobalS = faderGlobal->objectRef();
  gc->mainCamera = cam;
  gc->fpsCounter = fpsCounter;
  gc->blockPrefab = blockPrefab;
  gc->maskPrefab = maskPrefab;
  gc->playFieldParent = playFieldParent;
  gc->upperHeader = ui::RectOf(upper).self<qy::RectTransform>();
  gc->downHeader = ui::RectOf(down).self<qy::RectTransform>();
  gc->goalCandyPrefab = goalTemplate;
  gc->goalHeader = goalHeader;
  gc->blockPrefabSprite = Assets::Sprite("cell");
  gc->maskSprite = Assets::Sprite("cell_mask");
  gc->mainCanvas = canvas;
}

}  // namespace game
