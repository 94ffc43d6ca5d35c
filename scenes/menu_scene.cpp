// The "Menu" scene as the editor would have saved it: objects, names, tags and field values.
//
// [SECTION] Level numbers   how many buttons the map gets: one per level of the game data
// [SECTION] Main menu       background, title, play, settings, rating, the settings pop-up
// [SECTION] Level map       the scrolling field with its tiles, clouds and level buttons, the bars
// [SECTION] Panels          level panel, energy, shop and coin panels, alert box, fader
// [SECTION] Controllers     sound, Menu, LevelManager and the buttons' handlers
#include "scenes/menu_scene.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/art/map_road.hpp"
#include "audio/sound_controller.hpp"
#include "data/game_data.hpp"
#include "menu/clouds.hpp"
#include "menu/decorations.hpp"
#include "menu/level_controller.hpp"
#include "menu/level_manager.hpp"
#include "menu/menu.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui.hpp"
#include "shop/shop.hpp"

namespace game {

using qy::Assets;
using qy::Color;
using qy::Ref;
using qy::Vec2;
namespace ui = qy::ui;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.36f, 0.13f, 0.46f, 1};
constexpr Color kPink{1.0f, 0.42f, 0.66f, 1};
constexpr Color kViolet{0.56f, 0.4f, 0.95f, 1};
constexpr Color kGreen{0.33f, 0.8f, 0.45f, 1};
constexpr Color kBar{0.27f, 0.13f, 0.42f, 0.88f};
constexpr Color kDim{0.05f, 0.02f, 0.1f, 0.6f};
constexpr float kTopBar = 96;
// Works together with the ribbon's offset of -200 from the field's top. The ribbon's centre lands
// 380 - 200 = 180 above the last button and, being 144 tall, it starts 108 above that button's
// centre, clear of its 52 half-height. Its upper edge is 128 below the top, 32 below the 96-high
// bar. Change the three together.
constexpr float kTopMargin = 380;  // above the last button: the "coming soon" ribbon, clear of the top bar

// [SECTION] Level numbers

// The level numbers of the game data in map order. The loaded data when there is one; before
// the first load the file itself is read, quietly (start-up reads it again and reports on it).
std::vector<int> LevelNumbers() {
  std::vector<int> out;
  // Takes the loaded levels in the order they already have and skips null entries. No sorting
  // happens on this path, so the list must already be in map order.
  if (Save::gameData) {
    for (auto& l : Save::gameData->levels)
      if (l) out.push_back(l->levelNum);
    return out;
  }
  // A file that can't be read, isn't a JSON object or has no "levels" array gives an empty list.
  // The map is then built without level buttons.
  auto text = qy::Files::ReadAllText(Save::GameDataFilePath());
  if (!text) return out;
  auto doc = qy::json::Value::parse(qy::json::StripBom(*text), nullptr, false);
  if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) return out;
  // An object whose levelNum is missing or isn't an integer still counts, as level 0, so it gets a
  // button; 3.0 falls under this too. Entries that aren't objects are dropped, as null ones are
  // above.
  for (auto& l : doc["levels"])
    if (l.is_object()) out.push_back(l.contains("levelNum") && l["levelNum"].is_number_integer() ? l["levelNum"].get<int>() : 0);
  // The file's order is not relied on: 3, 1, 2 becomes 1, 2, 3. Repeated numbers stay, so the
  // count of buttons is unchanged.
  std::stable_sort(out.begin(), out.end());
  return out;
}

// Height of the scrolling field, at least one map tile. With three levels it is kFirstLevelY + 2 *
// kLevelStep + 380, unless a tile is taller.
float FieldHeight(size_t levels) {
  // The early return also keeps levels - 1 from wrapping round: size_t is unsigned, so 0 - 1 would
  // be a huge number.
  if (levels == 0) return qy::art::kMapTileHeight;
  return std::max(qy::art::kMapTileHeight, qy::art::kFirstLevelY + float(levels - 1) * qy::art::kLevelStep + kTopMargin);
}

// A label drawn on a button or panel that lets presses through.
Ref<qy::Text> Label(ui::Parent parent, const std::string& name, ui::Place place, const std::string& text, int size,
                    Color color = kWhite, bool bold = true) {
  auto t = ui::MakeText(parent, name, place, text, size, color);
  t->bold = bold;
  return t;
}

// A picture that takes no part in pressing: with raycastTarget off, a press on an icon reaches the
// button beneath it. The sprite keeps its proportions inside the place; callers that need it
// stretched, such as the counter plates, switch preserveAspect off afterwards.
Ref<qy::Image> Decoration(ui::Parent parent, const std::string& name, ui::Place place, const std::string& sprite,
                          Color color = kWhite) {
  auto img = ui::MakeImage(parent, name, place, Assets::Sprite(sprite), color);
  img->raycastTarget = false;
  img->preserveAspect = true;
  return img;
}

// The button's own caption stays empty and the text goes into a child Label, which gives it bold
// white type and its own insets. The caller must put the result in one of the button lists of
// BuildMenuScene, or it gets no click handler there.
Ref<qy::Button> TextButton(ui::Parent parent, const std::string& name, ui::Place place, const std::string& text,
                           Color tint, int size = 34) {
  auto b = ui::MakeButton(parent, name, place, "", Assets::Sprite("button"), tint);
  Label(b, "Label", ui::Place::Fill(8, 6, 8, 10), text, size);
  return b;
}

Ref<qy::Button> IconButton(ui::Parent parent, const std::string& name, ui::Place place, const std::string& icon,
                           Color tint) {
  auto b = ui::MakeButton(parent, name, place, "", Assets::Sprite("button_round"), tint);
  Decoration(b, "Icon", ui::Place::Fill(18, 20, 18, 16), icon);
  return b;
}

// The pop-ups that use this share the name "#exit", so the name alone doesn't tell which one is
// being closed. Like the other helpers it attaches no handler; the caller adds the button to a
// list.
Ref<qy::Button> CloseButton(ui::Parent popup) {
  auto b = ui::MakeButton(popup, "#exit", {ui::anchors::topRight, {-12, -12}, {64, 64}}, "", Assets::Sprite("button_round"), kPink);
  Label(b, "Label", ui::Place::Fill(0, 4, 0, 0), "X", 30);
  return b;
}

// What MakePopup hands back. The object to switch on and off is the backdrop, while the animator
// belongs to the card, so code that opens a pop-up needs both panel and anim.
struct Popup {
  Ref<qy::Object> panel;     // the full-screen backdrop that is shown and hidden
  Ref<qy::Object> popup;     // the card on it
  Ref<qy::Animator> anim;
};

// A dimmed backdrop over everything with a card in the middle; hidden until opened.
Popup MakePopup(ui::Parent parent, const std::string& name, Vec2 size, const std::string& title, const std::string& popupName = "#Popup") {
  Popup p;
  auto back = ui::MakeImage(parent, name, ui::Place::Fill(), {}, kDim);
  auto card = ui::MakeImage(back, popupName, ui::Place::At({0, 10}, size), Assets::Sprite("popup_panel"));
  // Pop-ups with a heading of their own, or none, pass an empty title and get no ribbon.
  if (!title.empty()) {
    auto ribbon = Decoration(card, "TitleRibbon", {ui::anchors::top, {0, -6}, {380, 118}}, "menu_ribbon");
    Label(ribbon, "Title", ui::Place::Fill(70, 34, 70, 30), title, 34);
  }
  p.panel = back->objectRef();
  p.popup = card->objectRef();
  p.anim = card->object().AddComponent<qy::Animator>();
  // The card is a child of the backdrop, so switching the backdrop off hides both. Children can
  // still be added to the card while it is hidden, which is how the callers fill it.
  back->object().SetActive(false);
  return p;
}

// A signboard beside the first button of every world, left of the road where it sets off to
// the right, naming the world the player is entering.
void WorldSigns(ui::Parent field, size_t levels) {
  // Indexed by world number minus one. If kMapWorlds grows, a name has to be added here, since
  // entries left out would be null pointers.
  static constexpr const char* kNames[qy::art::kMapWorlds] = {"Candy Meadow", "Frost Fields", "Caramel Canyon", "Cookie Castle"};
  for (int w = 1; w <= qy::art::kMapWorlds; ++w) {
    // Index of the world's first level, counted from 0: world 1 starts at 0, world 2 at
    // kLevelsPerWorld. Once a world starts past the last level the later ones do too, so the loop
    // can stop.
    const size_t first = size_t(w - 1) * qy::art::kLevelsPerWorld;
    if (first >= levels) break;
    // The same formula as for the level buttons below; the two must stay in step or the signs
    // drift away from their buttons. The sign's centre sits 130 above the button's.
    const float y = qy::art::kFirstLevelY + float(first) * qy::art::kLevelStep;
    const std::string n = std::to_string(w);
    auto sign = Decoration(field, "WorldSign" + n, {ui::anchors::bottom, {-146, y + 130}, {244, 150}}, "world_sign_" + n);
    Label(sign, "#WorldTitle", {ui::anchors::top, {0, -30}, {200, 28}}, "World " + n, 20);
    Label(sign, "#WorldName", {ui::anchors::top, {0, -64}, {220, 34}}, kNames[w - 1], 22);
  }
}

}  // namespace

void BuildMenuScene(qy::Engine& e) {
  auto camObj = e.CreateObject("Main Camera");
  camObj->SetPosition({0, 0, -100});
  auto cam = camObj->AddComponent<qy::Camera>();
  cam->backgroundColor = Color{0.16f, 0.1f, 0.24f, 1};

  // Sorted by the handler they get at the end, not by where they are drawn: "#RestoreProgress" is
  // in the settings pop-up but goes to LevelManager, and "#backmenu_btn" is on the map but goes to
  // Menu.
  std::vector<Ref<qy::Button>> menuButtons, mapButtons, playButtons;

  // [SECTION] Main menu
  auto menuCanvas = ui::MakeCanvas(e, "MenuCanvas");
  ui::MakeImage(menuCanvas, "MenuBackground", ui::Place::Fill(), Assets::Sprite("background_1"));
  // The braced list needs both tuples to have the same type, so the numbers are written as floats;
  // a plain 9 would not compile.
  for (auto [name, y, speed, right] : {std::tuple{"MenuCloudHigh", 330.0f, 14.0f, true}, std::tuple{"MenuCloudLow", -120.0f, 9.0f, false}}) {
    auto img = Decoration(menuCanvas, name, ui::Place::At({right ? -120.0f : 140.0f, y}, {256, 128}), "cloud", Color{1, 1, 1, 0.85f});
    auto cloud = img->object().AddComponent<Cloud>();
    cloud->speed = speed;
    cloud->direction = right;
  }
  auto ribbon = Decoration(menuCanvas, "Logo", ui::Place::At({0, 250}, {500, 156}), "menu_ribbon");
  Label(ribbon, "Title", ui::Place::Fill(80, 44, 80, 36), "Quimbly", 58);
  Label(menuCanvas, "Subtitle", ui::Place::At({0, 150}, {440, 40}), "a sweet swapping puzzle", 24, kInk);
  struct Sparkle { Vec2 at; float size, speed; };
  for (auto [k, s] : {std::pair{0, Sparkle{{-215, 330}, 46, 22}}, std::pair{1, Sparkle{{220, 318}, 38, 18}},
                      std::pair{2, Sparkle{{-190, 178}, 30, 15}}, std::pair{3, Sparkle{{200, 182}, 34, 20}}}) {
    auto img = Decoration(menuCanvas, "Sparkle" + std::to_string(k), ui::Place::At(s.at, {s.size, s.size}), "star_on");
    auto flicker = img->object().AddComponent<StarFlicker>();
    flicker->scaler = 0.7f;
    flicker->speed = s.speed;
  }
  // Five candies, 92 apart and centred: x runs -184, -92, 0, 92, 184. Odd ones sit at 30 and even
  // ones at 46, which makes the row zigzag.
  const char* candies[] = {"candy_red", "candy_yellow", "candy_green", "candy_blue", "candy_purple"};
  for (int k = 0; k < 5; ++k)
    Decoration(menuCanvas, std::string("Candy") + std::to_string(k),
               ui::Place::At({float(k - 2) * 92, k % 2 ? 30.0f : 46.0f}, {84, 84}), candies[k]);
  menuButtons.push_back(TextButton(menuCanvas, "#play_btn", ui::Place::At({0, -130}, {300, 100}), "PLAY", kPink, 46));
  menuButtons.push_back(IconButton(menuCanvas, "#settings_btn", ui::Place::At({-80, -270}, {100, 100}), "icon_gear", kViolet));
  menuButtons.push_back(IconButton(menuCanvas, "#rate_btn", ui::Place::At({80, -270}, {100, 100}), "icon_heart", kPink));

  Popup settings = MakePopup(menuCanvas, "SettingsPanel", {460, 560}, "Settings", "#SettingsPopup");
  ui::SliderLook look;
  look.track = Assets::Sprite("slider_track");
  look.fill = Assets::Sprite("slider_fill");
  look.handle = Assets::Sprite("slider_handle");
  look.fillColor = kPink;
  look.handleSize = {44, 44};
  Label(settings.popup, "SoundCaption", {ui::anchors::top, {-120, -150}, {160, 40}}, "Sound", 28, kInk);
  auto soundSlider = ui::MakeSlider(settings.popup, "#SoundSlider", {ui::anchors::top, {70, -150}, {200, 30}}, 0, 1, 1, false, look);
  Label(settings.popup, "MusicCaption", {ui::anchors::top, {-120, -230}, {160, 40}}, "Music", 28, kInk);
  auto musicSlider = ui::MakeSlider(settings.popup, "#MusicSlider", {ui::anchors::top, {70, -230}, {200, 30}}, 0, 1, 1, false, look);
  mapButtons.push_back(TextButton(settings.popup, "#RestoreProgress", {ui::anchors::top, {0, -330}, {300, 74}}, "Reset progress", kViolet, 26));
  menuButtons.push_back(TextButton(settings.popup, "#ok_btn", {ui::anchors::bottom, {0, 70}, {220, 84}}, "OK", kGreen, 36));
  // Built by hand because CloseButton would name it "#exit". This one is "#close_btn" and is
  // handled by Menu, along with "#ok_btn".
  auto close = ui::MakeButton(settings.popup, "#close_btn", {ui::anchors::topRight, {-12, -12}, {64, 64}}, "", Assets::Sprite("button_round"), kPink);
  Label(close, "Label", ui::Place::Fill(0, 4, 0, 0), "X", 30);
  menuButtons.push_back(close);

  // [SECTION] Level map
  const std::vector<int> numbers = LevelNumbers();
  const float fieldH = FieldHeight(numbers.size());
  auto levelsCanvas = ui::MakeCanvas(e, "LevelsCanvas");
  auto scroll = ui::MakeScrollView(levelsCanvas, "Scroll", ui::Place::Fill(), {0, fieldH});
  // The content hangs from the view's middle, so scrolling to a button centres it.
  auto& content = *scroll->content;
  content.anchorMin = {0, 0.5f};
  content.anchorMax = {1, 0.5f};
  content.anchoredPosition = {0, 480};
  // Stretched across the content's width and tied to its bottom edge with the pivot there too.
  // Children anchored to the bottom can therefore use y as the distance up from the start of the
  // map.
  auto field = ui::MakeRect(scroll->content, "LevelField", ui::Place(ui::Anchors{{0, 0}, {1, 0}}, {0, 0}, {0, fieldH}, {0.5f, 0}));
  // Rounded up so no strip at the top stays bare: a field 2.3 tiles high gets 3 tiles, the last
  // one reaching past its end. Tile k is centred at k + 0.5 tile heights, so the joint with the
  // tile below is at exactly k, where the seams go.
  const int tiles = int(std::ceil(fieldH / qy::art::kMapTileHeight));
  for (int k = 0; k < tiles; ++k)
    ui::MakeImage(field, "MapTile" + std::to_string(k),
                  ui::Place(ui::anchors::bottom, {0, qy::art::kMapTileHeight * (float(k) + 0.5f)},
                            {qy::art::kMapTileWidth, qy::art::kMapTileHeight}),
                  Assets::Sprite("map_tile_" + std::to_string(qy::art::MapWorldOfTile(k))));
  // A band of frosting only where one world's ground gives way to the next.
  for (int k = 1; k < tiles; ++k)
    if (qy::art::MapWorldOfTile(k) != qy::art::MapWorldOfTile(k - 1))
      ui::MakeImage(field, "WorldSeam" + std::to_string(qy::art::MapWorldOfTile(k)),
                    ui::Place(ui::anchors::bottom, {0, qy::art::kMapTileHeight * float(k)}, {qy::art::kMapTileWidth, 96}),
                    Assets::Sprite("map_seam"));
  // Made after the tiles and before the signs and buttons, since later siblings are drawn on top.
  // It starts empty and is handed to LevelManager as the parent for clouds.
  auto cloudLayer = ui::MakeRect(field, "Clouds", ui::Place::Fill());
  WorldSigns(field, numbers.size());  // over the clouds, under the buttons

  // The name carries the level's number, Index its position in the list. For levels 1, 2, 4 the
  // third button is "#level:4" with index 2, so the two must not be mixed up.
  for (size_t k = 0; k < numbers.size(); ++k) {
    const float y = qy::art::kFirstLevelY + float(k) * qy::art::kLevelStep;
    // MapRoadX counts from the tile's left edge, while the bottom anchor counts from the middle.
    // Half a tile width is taken off, so a road in the middle of the tile gives x = 0.
    auto b = ui::MakeButton(field, "#level:" + std::to_string(numbers[k]),
                            {ui::anchors::bottom, {qy::art::MapRoadX(y) - qy::art::kMapTileWidth / 2, y}, {104, 104}}, "",
                            Assets::Sprite("level_locked"));
    auto& o = b->object();
    o.SetTag("Level");
    o.AddComponent<Index>()->index = int(k);
    o.AddComponent<LevelController>();
    // The base sprite is the locked look. The open and completed looks lie over it, hidden, so a
    // fresh button appears locked until one of them is switched on. The number is added after them
    // and stays visible on top.
    Decoration(o, "#LevelOpen", ui::Place::Fill(), "level_open")->object().SetActive(false);
    Decoration(o, "#LevelComplete", ui::Place::Fill(), "level_done")->object().SetActive(false);
    Label(o, "#LevelNumber", ui::Place::Fill(10, 18, 10, 10), std::to_string(numbers[k]), 34);
    auto stars = ui::MakeRect(o, "#Stars", {ui::anchors::top, {0, 6}, {110, 40}});
    for (int j = 0; j < 3; ++j) {
      // Stars at x -32, 0 and 32, the middle one 8 higher. The lit star covers an empty slot in
      // the same place, so hiding the lit one reveals the slot.
      ui::Place at = ui::Place::At({float(j - 1) * 32, j == 1 ? 8.0f : 0.0f}, {34, 34});
      Decoration(stars, "StarSlot" + std::to_string(j + 1), at, "star_off");
      Decoration(stars, "#star" + std::to_string(j + 1) + "complete", at, "star_on");
    }
    stars->object().SetActive(false);
  }
  auto soon = Decoration(field, "ComingSoon", {ui::anchors::top, {0, -200}, {460, 144}}, "menu_ribbon");
  Label(soon, "Text", ui::Place::Fill(80, 44, 80, 38), "More levels soon!", 28);
  soon->object().AddComponent<ComingSoonAnim>();

  auto topBar = ui::MakeImage(levelsCanvas, "TopBar", {ui::anchors::topStretch, {0, -kTopBar / 2}, {0, kTopBar}}, {}, kBar);
  auto coinPlate = Decoration(topBar, "CoinPlate", {ui::anchors::left, {130, -4}, {220, 60}}, "counter_plate");
  // The plate has to fill its 220 by 60 place exactly, as the icon, the number and the add button
  // are laid out against its edges.
  coinPlate->preserveAspect = false;
  Decoration(coinPlate, "CoinIcon", {ui::anchors::left, {12, 0}, {54, 54}}, "coin");
  auto coinBalance = Label(coinPlate, "#CoinBalance", ui::Place::Fill(44, 4, 54, 4), "", 26);
  auto coinsBack = ui::MakeButton(coinPlate, "#CoinsBack", {ui::anchors::right, {-8, 0}, {52, 52}}, "", Assets::Sprite("add_button_on"));
  mapButtons.push_back(coinsBack);
  auto energyPlate = Decoration(topBar, "EnergyPlate", {ui::anchors::right, {-130, -4}, {220, 60}}, "counter_plate");
  energyPlate->preserveAspect = false;
  Decoration(energyPlate, "EnergyIcon", {ui::anchors::left, {12, 0}, {52, 52}}, "energy");
  auto energyTxt = Label(energyPlate, "#EnergyTxt", ui::Place::Fill(44, 4, 54, 4), "", 26);
  // Starts with the switched-off look, unlike the coin button. LevelManager is given this button
  // and both sprites, so it can change the look.
  auto energyBack = ui::MakeButton(energyPlate, "#EnergyBack", {ui::anchors::right, {-8, 0}, {52, 52}}, "", Assets::Sprite("add_button_off"));
  mapButtons.push_back(energyBack);

  menuButtons.push_back(IconButton(levelsCanvas, "#backmenu_btn", {ui::anchors::bottomLeft, {62, 62}, {96, 96}}, "icon_home", kViolet));
  mapButtons.push_back(IconButton(levelsCanvas, "#shop_btn", {ui::anchors::bottomRight, {-62, 62}, {96, 96}}, "icon_cart", kGreen));
  // Starts just under the top bar: centred 160 below the top and 120 high, it covers 100 to 220.
  // The width of -24 leaves a margin of 12 on both sides.
  auto debugTxt = ui::MakeText(levelsCanvas, "#DebugTxt", {ui::anchors::topStretch, {0, -kTopBar - 64}, {-24, 120}}, "", 12, Color{0.2f, 0.1f, 0.3f, 0.6f}, qy::TextAlign::left);
  debugTxt->verticalAlignment = qy::TextVAlign::top;
  {
    // A plate behind the label, shown when start-up has a problem to explain.
    auto plate = debugTxt->object().AddComponent<qy::Image>();
    // Fully transparent to begin with, and no target for presses, so the map beneath can still be
    // dragged and pressed through it.
    plate->color = Color::Clear();
    plate->raycastTarget = false;
  }
  auto fpsTxt = Label(levelsCanvas, "#FpsTxt", {ui::anchors::topRight, {-70, -kTopBar - 16}, {130, 24}}, "fps: 60", 16);
  fpsTxt->alignment = qy::TextAlign::right;
  fpsTxt->object().SetActive(false);
  // The main menu is what shows first. The panels below are on a canvas of their own, so hiding
  // the map doesn't hide them.
  levelsCanvas->object().SetActive(false);

  // [SECTION] Panels
  auto popups = ui::MakeCanvas(e, "PopupCanvas", 10);
  Popup info = MakePopup(popups, "LevelInfo", {440, 420}, "");
  auto levelNumTxt = Label(info.popup, "#LevelNumTxt", {ui::anchors::top, {0, -60}, {360, 60}}, "Level 1", 44, kInk);
  // Holds the lit stars from left to right, not the slots, so the first element is the left star.
  // LevelManager gets this list.
  std::vector<Ref<qy::Object>> infoStars;
  for (int j = 0; j < 3; ++j) {
    // The middle star is larger and higher: 104 wide at y 40 against 88 at y 24. With centres 104
    // apart that leaves a gap of 104 - 52 - 44 = 8.
    ui::Place at{ui::anchors::center, {float(j - 1) * 104, j == 1 ? 40.0f : 24.0f}, {j == 1 ? 104.0f : 88.0f, j == 1 ? 104.0f : 88.0f}};
    Decoration(info.popup, "InfoStarSlot" + std::to_string(j + 1), at, "star_off");
    infoStars.push_back(Decoration(info.popup, "#InfoStar" + std::to_string(j + 1), at, "star_on")->objectRef());
  }
  playButtons.push_back(TextButton(info.popup, "#play", {ui::anchors::bottom, {0, 80}, {260, 96}}, "PLAY", kGreen, 44));
  mapButtons.push_back(CloseButton(info.popup));

  Popup energy = MakePopup(popups, "EnergyPanel", {440, 440}, "Energy");
  Decoration(energy.popup, "EnergyArt", ui::Place::At({0, 20}, {120, 120}), "energy");
  Label(energy.popup, "Text", {ui::anchors::bottom, {0, 110}, {380, 80}}, "Out of energy!\nA new one is on its way.", 24, kInk);
  mapButtons.push_back(CloseButton(energy.popup));

  Popup shop = MakePopup(popups, "ShopPanel", {460, 480}, "Shop");
  const char* boosters[] = {"booster_bomb", "booster_colorfinder", "booster_multi"};
  for (int k = 0; k < 3; ++k) Decoration(shop.popup, boosters[k], ui::Place::At({float(k - 1) * 130, 10}, {110, 110}), boosters[k]);
  Label(shop.popup, "Text", {ui::anchors::bottom, {0, 90}, {380, 60}}, "Boosters for coins", 24, kInk);
  mapButtons.push_back(CloseButton(shop.popup));

  Popup coins = MakePopup(popups, "CoinPanel", {440, 440}, "Coin Store");
  Decoration(coins.popup, "CoinArt", ui::Place::At({0, 20}, {120, 120}), "coin");
  Label(coins.popup, "Text", {ui::anchors::bottom, {0, 100}, {380, 60}}, "Coins for your sweet tooth", 24, kInk);
  mapButtons.push_back(CloseButton(coins.popup));

  Popup alert = MakePopup(popups, "AlertBox", {440, 340}, "");
  // The message and the button's caption start empty and need filling before the box is shown.
  // LevelManager receives the panel but no reference to either text, so take care when renaming or
  // moving them.
  auto message = ui::MakeRect(alert.popup, "#Message", {ui::anchors::top, {0, -110}, {380, 140}});
  Label(message, "#txt", ui::Place::Fill(), "", 32, kInk);
  auto alertClick = ui::MakeButton(alert.popup, "#alert_click", {ui::anchors::bottom, {0, 70}, {240, 84}}, "", Assets::Sprite("button"), kPink);
  Label(alertClick, "#but_txt", ui::Place::Fill(8, 6, 8, 10), "", 32);
  mapButtons.push_back(alertClick);
  mapButtons.push_back(CloseButton(alert.popup));

  auto cloudPrefab = e.CreateTemplate("Cloud");
  {
    // Equal anchors pin a cloud to the bottom middle of its parent, which makes sizeDelta its real
    // size. Under the cloud layer, y then counts up from the start of the map. Unlike the menu's
    // clouds, the template is given no Cloud component here.
    auto rt = cloudPrefab->AddComponent<qy::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0};
    rt->sizeDelta = {256, 128};
    auto img = cloudPrefab->AddComponent<qy::Image>();
    img->sprite = Assets::Sprite("cloud");
    img->color = Color{1, 1, 1, 0.9f};
    img->raycastTarget = false;
  }

  auto faderCanvas = ui::MakeCanvas(e, "FaderCanvas", 20);
  // Opaque black from the start, so the screen stays covered until the fader is changed. Menu gets
  // the reference to it.
  auto fader = ui::MakeImage(faderCanvas, "Fader", ui::Place::Fill(), {}, Color::Black());

  // [SECTION] Controllers
  MakeSoundControllerObject(e);

  // Menu before LevelManager: coming back from a level, the map must be shown before it is drawn.
  auto menuObj = e.CreateObject("Menu");
  auto menu = menuObj->AddComponent<Menu>();
  menu->menu = menuCanvas->objectRef();
  menu->levels = levelsCanvas->objectRef();
  menu->settingsPanel = settings.panel;
  // Takes the card's animator, not the card object; settingsPanel is the backdrop to switch on and
  // off.
  menu->settingsPopup = settings.anim;
  menu->soundSlider = soundSlider;
  menu->musicslider = musicSlider;
  menu->fpsCountertxt = fpsTxt;
  menu->fader = fader->objectRef();

  auto mapObj = e.CreateObject("LevelManager");
  auto map = mapObj->AddComponent<LevelManager>();
  // The panel fields below take the backdrops and the anim fields the cards' animators. Swapping
  // in popup for panel would leave the dimmed backdrop behind when a card is hidden.
  map->star = infoStars;
  map->levelInfo = info.panel;
  map->levelNumTxt = levelNumTxt;
  map->levelInfoAnim = info.anim;
  map->coinBalance = coinBalance;
  map->buyCoinsPanel = coins.panel;
  map->buyCoinsAnim = coins.anim;
  map->shopPanel = shop.panel;
  map->shopPanelAnim = shop.anim;
  map->energyPanel = energy.panel;
  map->energyPanelAnim = energy.anim;
  map->alertBox = alert.panel;
  map->cloudPrefab = cloudPrefab;
  map->levelFieldGameobject = field->objectRef();
  map->cloudsParentObject = cloudLayer->objectRef();
  map->debugGUI = debugTxt;
  map->energyCountTxt = energyTxt;
  map->enabledAddButtonSprite = Assets::Sprite("add_button_on");
  map->disabledAddButtonSprite = Assets::Sprite("add_button_off");
  map->addEnergyButton = energyBack;

  e.CreateObject("Shop")->AddComponent<Shop>();

  // The handlers capture the reference by value, as the locals are gone once the scene is built,
  // and do nothing when it is null. They don't pass on which button was pressed. Level buttons are
  // in none of the lists and get no handler here.
  for (auto& b : menuButtons) b->onClick.Add([menu] { if (menu) menu->ButtonClicked(); });
  for (auto& b : mapButtons) b->onClick.Add([map] { if (map) map->ButtonClick(); });
  for (auto& b : playButtons) b->onClick.Add([map] { if (map) map->Play(); });
  // Both sliders share one handler and the new value is dropped, so OnSliderChanged isn't told
  // which slider moved or where to. Menu holds both sliders for that. Connected last, after Menu's
  // fields are set.
  for (auto& s : {soundSlider, musicSlider}) s->onValueChanged.Add([menu](float) { if (menu) menu->OnSliderChanged(); });
}

}  // namespace game
