// The "Game" scene as the editor would have saved it: objects, names, tags and field values.
//
// [SECTION] World        camera, background picture, the board's parent
// [SECTION] Templates    cell background, mask, red cross, crush effect, goal icon
// [SECTION] Interface    header bars with the HUD, goal header, alert, faders, fps label
// [SECTION] Pop-ups      win, lose and pause panels with their buttons and sliders
// [SECTION] Controllers  sound, interface controller, board controller
#include "scenes/game_scene.hpp"

#include "scenes/booster_bar.hpp"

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
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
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
// Each header's height also sets its position: the rect is centred half its height from the screen
// edge, so a change here keeps the header flush with that edge.
constexpr float kUpperHeaderHeight = 150;
constexpr float kDownHeaderHeight = 110;

// The item's name doubles as its sprite's asset name, so one string must be valid as both.
GameController::Blocks Item(const std::string& sprite) {
  GameController::Blocks b;
  b.nameOfItem = sprite;
  b.itemSprite = Assets::Sprite(sprite);
  return b;
}

// A caption above a value, as the HUD shows level, moves and score.
Ref<qy::Text> HudValue(ui::Parent parent, const std::string& name, const std::string& caption, float x) {
  // The caption's object name is derived from the value's: "#LevelTxt" gets "#LevelTxtCaption".
  // Only the value is returned, as the caption does not change.
  ui::MakeText(parent, name + "Caption", {ui::anchors::top, {x, -28}, {150, 26}}, caption, 18, kCaptionColor);
  auto t = ui::MakeText(parent, name, {ui::anchors::top, {x, -62}, {150, 40}}, "0", 32, kLabelColor);
  t->bold = true;
  return t;
}

constexpr Color kPanelTitleColor{0.42f, 0.14f, 0.52f, 1};
constexpr Color kPanelTextColor{0.3f, 0.18f, 0.38f, 1};
constexpr Color kGreenButton{0.36f, 0.8f, 0.34f, 1};
constexpr Color kOrangeButton{1.0f, 0.62f, 0.2f, 1};
constexpr Color kPinkButton{0.95f, 0.38f, 0.62f, 1};

// Makes a panel at the controller's parked height instead of the centre, so it starts where
// UIController expects it. The panel's rect is handed to that controller further down, which can
// then move it.
Ref<qy::Image> Panel(ui::Parent parent, const std::string& name, Vec2 size) {
  auto p = ui::MakeImage(parent, name, {ui::anchors::center, {0, UIController::kPanelParkedY}, size}, Assets::Sprite("popup_panel"));
  return p;
}

// The box is 20 higher than the font size, so size 44 gets a height of 64. The cast is required,
// because an int variable may not narrow to float inside braces.
Ref<qy::Text> PanelText(ui::Parent parent, const std::string& name, float y, const std::string& text, int size, Color c) {
  auto t = ui::MakeText(parent, name, {ui::anchors::center, {0, y}, {420, float(size) + 20}}, text, size, c);
  t->bold = true;
  return t;
}

Ref<qy::Button> PanelButton(ui::Parent parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& label,
                            Color tint) {
  // MakeButton returns the button and not its caption, so the caption is found as the child named
  // "Label". If that child or its Text is missing, the button is still returned, with its caption
  // unstyled.
  auto b = ui::MakeButton(parent, name, {ui::anchors::center, pos, size}, label, Assets::Sprite("button"), tint, 28);
  if (auto l = b->object().FindChild("Label"))
    if (auto t = l->GetComponent<qy::Text>()) {
      t->color = Color::White();
      t->bold = true;
    }
  return b;
}

}  // namespace

// Builds the scene in dependency order: world objects and templates first, then the interface, and
// the controllers last, once everything they refer to exists. The locals carry references from the
// early sections to the field assignments at the end. Order also matters within a canvas, since
// later siblings are drawn over earlier ones and are hit first.
void BuildGameScene(qy::Engine& e) {
  // [SECTION] World
  auto camObj = e.CreateObject("Main Camera");
  // The depths set the layering: the camera at -100 looks past the board at 0 to the background at
  // 50.
  camObj->SetPosition({0, 0, -100});
  auto cam = camObj->AddComponent<qy::Camera>();
  // This is half the visible height, so the view is 9.6 world units high, the same as the unscaled
  // background picture.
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
  // The block, its collider and the controller's blockPrefabSprite all use the "cell" sprite; a
  // different picture has to be changed in each place.
  blockPrefab->AddComponent<qy::SpriteRenderer>()->sprite = Assets::Sprite("cell");
  // Rays find the cell under a dragged booster by its background.
  blockPrefab->AddComponent<qy::BoxCollider>()->size = Vec3(Assets::Sprite("cell")->size());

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

  // A goal icon is a small tree: the candy picture, a round background at its corner and the count
  // inside that. The two children are made as ordinary objects and become part of the template by
  // being parented to it.
  auto goalTemplate = e.CreateTemplate("GoalIcon");
  goalTemplate->AddComponent<qy::RectTransform>()->sizeDelta = {27, 27};
  goalTemplate->AddComponent<qy::Image>()->sprite = Assets::Sprite("candy_red");
  auto goalBack = e.CreateObject("#Background");
  goalBack->SetParent(goalTemplate, false);
  {
    auto rt = goalBack->AddComponent<qy::RectTransform>();
    // Both anchors sit on the icon's lower right corner, so the badge keeps its own size of 16 and
    // is offset from that corner.
    rt->anchorMin = rt->anchorMax = {1, 0};
    rt->sizeDelta = {16, 16};
    rt->anchoredPosition = {-1, 3};
    goalBack->AddComponent<qy::Image>()->sprite = Assets::Sprite("goal_background");
  }
  auto goalCount = e.CreateObject("#TargetScore");
  goalCount->SetParent(goalBack, false);
  {
    auto rt = goalCount->AddComponent<qy::RectTransform>();
    // The anchors span the whole badge, so sizeDelta is added to the badge's size: the text gets
    // 16 + 8 = 24 across, room for longer counts, and stays 16 high.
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
  // Centred 75 below the top edge and 150 high, so it covers exactly the top 150 units at any
  // window width.
  auto upper = ui::MakeImage(canvas, "UpperHeader", {ui::anchors::topStretch, {0, -kUpperHeaderHeight / 2}, {0, kUpperHeaderHeight}},
                             Assets::Sprite("panel"), kHeaderColor);
  auto down = ui::MakeImage(canvas, "DownHeader", {ui::anchors::bottomStretch, {0, kDownHeaderHeight / 2}, {0, kDownHeaderHeight}},
                            Assets::Sprite("panel"), kHeaderColor);
  auto pauseButton = ui::MakeButton(upper, "#PauseButton", {ui::anchors::topLeft, {54, -56}, {64, 64}}, "",
                                    Assets::Sprite("button_pause"));
  auto levelTxt = HudValue(upper, "#LevelTxt", "LEVEL", -120);
  auto movesTxt = HudValue(upper, "#MovesTxt", "MOVES", 35);
  auto scoreTxt = HudValue(upper, "#ScoreTxt", "SCORE", 185);

  // The progress bar, with a marker per star threshold along it.
  constexpr float kBarWidth = 400;
  // The width is shared with UIController through starEdge below, so the bar and the controller's
  // figure stay equal.
  auto barBack = ui::MakeImage(upper, "ProgressBar", {ui::anchors::bottom, {0, 26}, {kBarWidth, 18}}, Assets::Sprite("slider_track"));
  // Candy pink against the grey track, so the player sees the score fill it.
  auto bar = ui::MakeImage(barBack, "ProgressFill", ui::Place::Fill(), Assets::Sprite("slider_fill"), Color{1.0f, 0.45f, 0.72f, 1});
  bar->fillHorizontal = true;
  bar->fillAmount = 0;
  std::vector<Ref<qy::Object>> headerStars;
  // Both markers start at the bar's left end. Each shows the unlit star and has a lit one as its
  // child "StarOn", a name that must match the starGameobjectName given to the controller below.
  for (int k = 0; k < 2; ++k) {
    auto marker = ui::MakeImage(barBack, "StarMarker" + std::to_string(k), {ui::anchors::left, {0, 0}, {30, 30}},
                                Assets::Sprite("star_off"));
    ui::MakeImage(marker, "StarOn", ui::Place::Fill(), Assets::Sprite("star_on"));
    headerStars.push_back(marker->objectRef());
  }

  // At double scale the 120 by 60 rect covers 240 by 120, and a goal icon of 27 shows as 54.
  auto goalHeader = ui::MakeRect(down, "GoalHeader", {ui::anchors::center, {0, 0}, {120, 60}});
  // Goal icons are laid out in small header units; the header shows them twice as large.
  goalHeader->object().SetLocalScale({2, 2, 1});

  // The label sits just under the upper header and starts hidden; GameController receives the
  // reference.
  auto fpsCounter = ui::MakeText(canvas, "#FpsTxt", {ui::anchors::topLeft, {60, -kUpperHeaderHeight - 14}, {120, 24}}, "fps: 60", 16,
                                 Color::White(), qy::TextAlign::left);
  fpsCounter->object().SetActive(false);

  // Sort order 10 puts this canvas over the main one. The order of creation inside it counts too:
  // the first fader lies under the alert and the panels, while the two made at the end lie over
  // them.
  auto popups = ui::MakeCanvas(e, "PopupCanvas", 10);
  // It has no sprite and zero alpha, so even once active it shows nothing until its alpha is
  // raised.
  auto faderS = ui::MakeImage(popups, "Fader", ui::Place::Fill(), {}, Color{0, 0, 0, 0});
  // The overlay darkens the board; it never takes the player's touches.
  faderS->raycastTarget = false;
  faderS->object().SetActive(false);
  // Like the panels, the alert starts at its own parked height. It takes no presses, so it does
  // not block the controls beneath it.
  auto alert = ui::MakeImage(popups, "AlertPanel", {ui::anchors::center, {0, UIController::kAlertParkedY}, {440, 150}},
                             Assets::Sprite("alert_panel"));
  alert->raycastTarget = false;
  auto alertTxt = ui::MakeText(alert, "#AlertTxt", ui::Place::Fill(20, 10, 20, 10), "", 28, Color{0.35f, 0.12f, 0.45f, 1});
  alertTxt->bold = true;

  // [SECTION] Pop-ups
  auto winPanel = Panel(popups, "WinPanel", {460, 560});
  // This label and "#AlertTxt2" start empty, and their references are not kept. The lose panel
  // uses the same two names, so a lookup by name has to start from the right panel.
  PanelText(winPanel, "#AlertTxt1", 205, "", 44, kPanelTitleColor);
  std::vector<Ref<qy::Object>> winStars;
  // The third number is not a depth but the side of the square slot: the middle star is 128 wide
  // and sits higher, the outer ones are 100.
  const Vec3 starSlots[3] = {{-128, 78, 100}, {0, 100, 128}, {128, 78, 100}};
  for (int k = 0; k < 3; ++k) {
    auto slot = ui::MakeImage(winPanel, "StarSlot" + std::to_string(k), {ui::anchors::center, {starSlots[k].x, starSlots[k].y},
                              {starSlots[k].z, starSlots[k].z}}, Assets::Sprite("star_slot"));
    // The star fills its slot and starts hidden, so the empty slot shows until the star is
    // activated. The list runs from left to right.
    auto star = ui::MakeImage(slot, "Star" + std::to_string(k), ui::Place::Fill(), Assets::Sprite("star_on"));
    star->object().SetActive(false);
    winStars.push_back(star->objectRef());
  }
  PanelText(winPanel, "#AlertTxt2", -40, "", 32, kPanelTextColor);
  // Confetti over the panel once it has arrived, at the height of its stars.
  auto winFx = e.CreateObject("WinParticles");
  winFx->SetPosition({0, 0.9f, -10});
  auto winParticles = winFx->AddComponent<qy::ParticleSystem>();
  winParticles->sprites = {Assets::Sprite("star_on"), Assets::Sprite("particle_yellow"), Assets::Sprite("particle_red"),
                           Assets::Sprite("particle_blue"), Assets::Sprite("particle_green"), Assets::Sprite("particle_purple")};
  winParticles->burstCount = 56;
  winParticles->lifetime = 1.5f;
  winParticles->speed = 6.0f;
  winParticles->startSize = 0.24f;
  winParticles->gravity = 4.0f;
  // Without this the burst, which is a world object, would be covered by the panel, since canvases
  // are drawn on top of the world.
  winParticles->overInterface = true;
  auto quitFromWin = PanelButton(winPanel, "#QuitFromWin", {0, -180}, {250, 84}, "Continue", kGreenButton);

  auto losePanel = Panel(popups, "LosePanel", {460, 470});
  PanelText(losePanel, "#AlertTxt1", 160, "", 42, kPanelTitleColor);
  ui::MakeImage(losePanel, "SadCandy", {ui::anchors::center, {0, 55}, {110, 110}}, Assets::Sprite("lose_badge"));
  PanelText(losePanel, "#AlertTxt2", -45, "", 32, kPanelTextColor);
  auto retryFromLose = PanelButton(losePanel, "#RetryButton", {-95, -145}, {172, 80}, "Retry", kOrangeButton);
  auto quitFromLose = PanelButton(losePanel, "#QuitFromLose", {95, -145}, {172, 80}, "Quit", kPinkButton);

  auto pausePanel = Panel(popups, "PausePanel", {460, 560});
  PanelText(pausePanel, "Title", 205, "Paused", 44, kPanelTitleColor);
  // One look serves both sliders. The handle of 44 stands out beyond the 26-high track, which
  // makes it easier to grab.
  ui::SliderLook look;
  look.track = Assets::Sprite("slider_track");
  look.fill = Assets::Sprite("slider_fill");
  look.handle = Assets::Sprite("slider_handle");
  look.trackColor = Color{0.85f, 0.82f, 0.9f, 1};
  look.fillColor = kGreenButton;
  look.handleSize = {44, 44};
  // Makes an icon with a slider to its right and returns only the slider. Values run from 0 to 1
  // and start at 1; the change handlers are added later, so setting up the start value does not
  // call the controller.
  auto sliderRow = [&](const std::string& name, const std::string& icon, float y) {
    ui::MakeImage(pausePanel, name + "Icon", {ui::anchors::center, {-150, y}, {64, 64}}, Assets::Sprite(icon));
    return ui::MakeSlider(pausePanel, name, {ui::anchors::center, {45, y}, {250, 26}}, 0, 1, 1, false, look);
  };
  auto soundSlider = sliderRow("#SoundSlider", "icon_sound", 105);
  auto musicSlider = sliderRow("#MusicSlider", "icon_music", 15);
  auto resume = PanelButton(pausePanel, "#ResumeButton", {0, -90}, {300, 84}, "Resume", kGreenButton);
  // This button and the quit button below reuse the lose panel's object names. All the buttons
  // call the same ButtonClick, which takes no argument, so a new name here would need the
  // controller to know it.
  auto retryFromPause = PanelButton(pausePanel, "#RetryButton", {-85, -195}, {160, 72}, "Retry", kOrangeButton);
  // Quitting a level half-played gives it up, as running out of moves would.
  auto quitFromPause = PanelButton(pausePanel, "#QuitFromLose", {85, -195}, {160, 72}, "Quit", kPinkButton);

  // Made after the panels, so it darkens them as well, yet it lets presses through, unlike the
  // fader that follows.
  auto faderGlobal = ui::MakeImage(popups, "FaderGlobal", ui::Place::Fill(), {}, Color{0, 0, 0, 0});
  faderGlobal->raycastTarget = false;
  faderGlobal->object().SetActive(false);
  // The retry fade's overlay; it takes presses so nothing is pressed once the level is left.
  auto menuFader = ui::MakeImage(popups, "MenuFader", ui::Place::Fill(), {}, Color{0, 0, 0, 0});
  menuFader->object().SetActive(false);

  // [SECTION] Controllers
  MakeSoundControllerObject(e);

  // The tag lets other objects find the controller without a reference.
  auto uiObj = e.CreateObject("UIController");
  uiObj->SetTag("UIController");
  auto uic = uiObj->AddComponent<UIController>();
  // GameController gets this same overlay as faderS below, so both controllers act on one object
  // and a change by either is seen by both.
  uic->fader = faderS->objectRef();
  uic->alertPanelRect = ui::RectOf(alert).self<qy::RectTransform>();
  uic->winPanelRect = ui::RectOf(winPanel).self<qy::RectTransform>();
  uic->losePanelRect = ui::RectOf(losePanel).self<qy::RectTransform>();
  uic->pausePanelRect = ui::RectOf(pausePanel).self<qy::RectTransform>();
  uic->stars = winStars;
  uic->winParticles = winParticles;
  uic->soundSlider = soundSlider;
  uic->musicSlider = musicSlider;
  uic->menuFader = menuFader->objectRef();
  // The handlers capture the reference by value because uic is a local that ends with this
  // function, long before the first click.
  for (auto& b : {pauseButton, quitFromWin, retryFromLose, quitFromLose, resume, retryFromPause, quitFromPause})
    b->onClick.Add([uic] { uic->ButtonClick(); });
  // The new value is not passed on; the controller holds both sliders in its own fields.
  for (auto& sl : {soundSlider, musicSlider}) sl->onValueChanged.Add([uic](float) { uic->OnSliderValueChanged(); });
  uic->scoreTxt = scoreTxt;
  uic->movesTxt = movesTxt;
  uic->levelTxt = levelTxt;
  // The bar's width of 400 as a whole number, in the same units as the markers' positions along
  // the bar.
  uic->starEdge = int(kBarWidth);
  uic->_headerProgressSlider = bar;
  uic->headerStars = headerStars;
  uic->starGameobjectName = "StarOn";

  auto gcObj = e.CreateObject("GameController");
  auto gc = gcObj->AddComponent<GameController>();
  // One world every 15 levels; the last one takes every level after it.
  gc->worldMedias = {
      {1, 15, Assets::Clip("music_1"), Assets::Sprite("background_1")},
      {16, 30, Assets::Clip("music_2"), Assets::Sprite("background_2")},
      {31, 45, Assets::Clip("music_3"), Assets::Sprite("background_3")},
      {46, 1000, Assets::Clip("music_4"), Assets::Sprite("background_4")},
  };
  gc->faderValue = 0.35f;
  gc->fieldMarginLR = 0.15f;
  gc->fieldMarginTopBottom = 0.12f;
  gc->animationSpeed = 5;
  gc->fallingSpeed = 1;
  // This is the particle component on the template, not the template object, unlike the prefab
  // fields around it.
  gc->candyCrushParticle = particle;
  gc->redCrossPrefab = redCross;
  gc->startMessages = {"Sweet start!", "Candy time!", "Crush it!", "Ready, set, swap!"};
  // The sprites are appended in this order, so inserting one in the middle shifts the index of
  // those after it.
  for (const char* s : {"particle_red", "particle_green", "particle_blue", "particle_yellow", "particle_orange",
                        "particle_purple", "particle_ice", "particle_rock", "particle_cookie"})
    gc->candyCrushSprites.push_back(Assets::Sprite(s));
  // Two separate lists: the six plain candies first, then the blockers and the multi candy. An
  // item's place in its list is its index, so new ones are best added at the end.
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
  // These repeat the sprites already on the two templates and have to be changed together with
  // them.
  gc->blockPrefabSprite = Assets::Sprite("cell");
  gc->maskSprite = Assets::Sprite("cell_mask");
  gc->mainCanvas = canvas;

  // The booster bar reads its presses itself, so the lower header lets them through.
  down->raycastTarget = false;
  // Comes last because the bar stores the controller made above. Its icons are added to the header
  // after the goals, so they are drawn over them where they overlap.
  BuildBoosterBar(down, gc);
}

}  // namespace game
