// The "Gallery" tool scene: every sprite with its name, every widget kind, and a button per
// sound clip, so a glance (or a screenshot) shows that the art, the sounds and the UI work.
//
// [SECTION] The controller   one shared click handler, as the game's panels have
// [SECTION] The scene        widgets, sound buttons, the sprite sheet in a scroll view
#include "scenes/gallery.hpp"

#include <cstdio>
#include <string>

#include "assets/art/art.hpp"
#include "assets/sound/sound.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui.hpp"

namespace game {

using qy::Color;
using qy::Ref;
using qy::Vec2;
namespace ui = qy::ui;

namespace {

constexpr Color kTitle{1, 1, 1, 1};
constexpr Color kStatus{1.0f, 0.86f, 0.4f, 1};
constexpr Color kCaption{0.85f, 0.85f, 0.95f, 1};
constexpr Color kDark{0.16f, 0.16f, 0.22f, 1};
// Marks a sound button: BuildSoundButtons puts it before the clip name, and ButtonClick cuts it
// off again to find the clip. A clip "x" gets the button "#Play_x".
constexpr const char* kPlayPrefix = "#Play_";

// [SECTION] The controller

class GalleryController : public qy::Behaviour<GalleryController> {
 public:
  // The scene builders fill these references after the component exists, so the handlers test each
  // one before using it.
  Ref<qy::Text> status;
  Ref<qy::Text> sliderValue;
  Ref<qy::AudioSource> speaker;

  // Every button of the scene calls this; it tells them apart by the pressed control's name.
  void ButtonClick() {
    // The click carries no argument, so the pressed control is known only from the event system's
    // current selection.
    std::string name = qy::EventSystem::currentSelectedName();
    if (status) status->text = "Pressed: " + name;
    qy::Log::Info("Gallery: pressed " + name);
    // Other buttons stop at the status line and the log. One speaker serves all the clips, so a
    // new press cuts off the sound still playing before the clip is swapped.
    if (name.starts_with(kPlayPrefix) && speaker) {
      speaker->Stop();
      speaker->clip = qy::Assets::Clip(name.substr(std::string(kPlayPrefix).size()));
      speaker->Play();
    }
  }

  void SliderChanged(float v) {
    // "Slider: 0.50" takes 12 characters; snprintf would cut a longer text to fit the buffer
    // instead of overrunning it.
    char buf[32];
    std::snprintf(buf, sizeof buf, "Slider: %.2f", v);
    if (sliderValue) sliderValue->text = buf;
  }
};

// The lambda holds its own copy of the controller reference, because the caller's is a local of
// the scene build, and tests it at each click in case the controller is gone.
void Wire(const Ref<qy::Button>& b, const Ref<GalleryController>& c) {
  b->onClick.Add([c] {
    if (c) c->ButtonClick();
  });
}

// [SECTION] The scene

void BuildWidgets(const Ref<qy::Canvas>& canvas, const Ref<GalleryController>& ctl) {
  auto button = qy::Assets::Sprite("button");
  // Centred 225 below the top and 270 high, the panel covers 90 to 360, between the status line
  // and the sound buttons. With stretched anchors the width is relative to the parent: -20 leaves
  // 10 on each side.
  auto panel = ui::MakeImage(canvas, "Widgets", ui::Place(ui::anchors::topStretch, {0, -225}, {-20, 270}),
                             qy::Assets::Sprite("panel"), Color{0.55f, 0.45f, 0.75f, 1});
  panel->raycastTarget = false;

  // Buttons: three kinds of look and a disabled one.
  const char* names[] = {"#Ok", "#Cancel", "#Disabled"};
  const char* labels[] = {"OK", "Cancel", "Disabled"};
  for (int i = 0; i < 3; ++i) {
    // The centres fall at x = -150, -20 and 110, which leaves 10 between buttons 120 wide.
    auto b = ui::MakeButton(panel, names[i], ui::Place(ui::anchors::top, {-150.0f + 130 * i, -40}, {120, 44}),
                            labels[i], button, Color::White(), 20);
    Wire(b, ctl);
    // This button is wired like the others, so interactable alone keeps its presses from the
    // status line.
    if (i == 2) b->interactable = false;
  }
  auto round = ui::MakeButton(panel, "#Round", ui::Place(ui::anchors::top, {215, -40}, {48, 48}), "+",
                              qy::Assets::Sprite("button_round"), Color::White(), 26);
  Wire(round, ctl);

  // A slider and its value.
  ui::SliderLook look;
  look.track = qy::Assets::Sprite("slider_track");
  look.fill = qy::Assets::Sprite("slider_fill");
  look.handle = qy::Assets::Sprite("slider_handle");
  look.trackColor = look.fillColor = Color::White();
  look.handleSize = {32, 32};
  auto slider = ui::MakeSlider(panel, "#Slider", ui::Place(ui::anchors::top, {-60, -100}, {300, 20}), 0, 1, 0.5f,
                               false, look);
  // The text is written only when the slider moves, so the first one has to match the starting
  // value 0.5 in the format SliderChanged uses.
  ctl->sliderValue = ui::MakeText(panel, "#SliderValue", ui::Place(ui::anchors::top, {175, -100}, {140, 30}),
                                  "Slider: 0.50", 18, kTitle, qy::TextAlign::left);
  slider->onValueChanged.Add([ctl](float v) {
    if (ctl) ctl->SliderChanged(v);
  });

  // A bar filled half-way from the left over its empty track.
  ui::MakeImage(panel, "HalfTrack", ui::Place(ui::anchors::top, {-60, -145}, {300, 20}), look.track);
  // It has the same rectangle as the track and is made after it, so it is drawn on top and the
  // uncovered half shows the track.
  auto half = ui::MakeImage(panel, "#HalfFill", ui::Place(ui::anchors::top, {-60, -145}, {300, 20}), look.fill);
  half->fillHorizontal = true;
  half->fillAmount = 0.5f;
  ui::MakeText(panel, "FillCaption", ui::Place(ui::anchors::top, {175, -145}, {140, 30}), "fill 0.5", 18, kTitle,
               qy::TextAlign::left);

  // Labels of several sizes and alignments inside one dark band each.
  struct LabelSpec {
    const char* name;
    const char* text;
    int size;
    qy::TextAlign align;
    bool bold;
  };
  const LabelSpec specs[] = {
      {"#LabelLeft", "Left, 14", 14, qy::TextAlign::left, false},
      {"#LabelCentre", "Centre, 20", 20, qy::TextAlign::center, false},
      {"#LabelRight", "Right, 26 bold", 26, qy::TextAlign::right, true},
  };
  // The bands are centred at -178, -209 and -240; at 29 high they leave 2 between them and end
  // inside the 270-high panel.
  for (int i = 0; i < 3; ++i) {
    auto band = ui::MakeImage(panel, std::string("Band") + std::to_string(i),
                              ui::Place(ui::anchors::topStretch, {0, -178.0f - 31 * i}, {-40, 29}), nullptr, kDark);
    band->raycastTarget = false;
    auto t = ui::MakeText(band, specs[i].name, ui::Place::Fill(8, 0, 8, 0), specs[i].text, specs[i].size, kTitle,
                          specs[i].align);
    t->bold = specs[i].bold;
  }
}

// Lays the clips out four to a row. The third row is centred at -110 and ends at -126, so the
// 130-high box holds twelve buttons; more would need a taller box and a sprite sheet that starts
// lower.
void BuildSoundButtons(const Ref<qy::Canvas>& canvas, const Ref<GalleryController>& ctl) {
  auto box = ui::MakeRect(canvas, "Sounds", ui::Place(ui::anchors::topStretch, {0, -430}, {-20, 130}));
  ui::MakeText(box, "SoundsCaption", ui::Place(ui::anchors::topStretch, {0, 0}, {0, 20}), "Sounds", 16, kCaption);
  const auto& clips = qy::sound::ClipNames();
  constexpr int kPerRow = 4;
  for (size_t k = 0; k < clips.size(); ++k) {
    // Clip 5 gives row 1 and column 1, hence x = -65 and y = -74.
    int row = int(k) / kPerRow, col = int(k) % kPerRow;
    auto b = ui::MakeButton(box, kPlayPrefix + clips[k],
                            ui::Place(ui::anchors::top, {-195.0f + 130 * col, -38.0f - 36 * row}, {124, 32}),
                            clips[k], qy::Assets::Sprite("button"), Color{0.75f, 0.9f, 1, 1}, 14);
    Wire(b, ctl);
  }
}

void BuildSpriteSheet(const Ref<qy::Canvas>& canvas) {
  const auto& names = qy::art::SpriteNames();
  constexpr int kColumns = 5;
  constexpr float kCellW = 104, kCellH = 112;
  // Rounds up so that a partly filled last row counts: 11 sprites give (11 + 4) / 5 = 3 rows, and
  // none give 0.
  int rows = (int(names.size()) + kColumns - 1) / kColumns;
  // The inset of 500 starts the view just below the sound box, whose lower edge is at 430 + 130 /
  // 2 = 495. The content's extra 10 is split as 5 above the first row and 5 below the last.
  auto view = ui::MakeScrollView(canvas, "#SpriteScroll", ui::Place::Fill(10, 10, 10, 500),
                                 {0, rows * kCellH + 10});
  // A backdrop so that the sheet reads as one surface and drags anywhere over it.
  auto back = view->object().AddComponent<qy::Image>();
  back->color = kDark;
  for (size_t k = 0; k < names.size(); ++k) {
    int row = int(k) / kColumns, col = int(k) % kColumns;
    // Subtracting the middle column centres the grid: columns 0, 2 and 4 land at x = -208, 0 and
    // 208. Rows 0 and 1 are centred at y = -61 and -173.
    auto cell = ui::MakeRect(view->content, "Cell_" + names[k],
                             ui::Place(ui::anchors::top, {(col - (kColumns - 1) / 2.0f) * kCellW, -kCellH / 2 - 5 - row * kCellH},
                                       {kCellW - 4, kCellH - 4}));
    auto img = ui::MakeImage(cell, "Sprite_" + names[k], ui::Place(ui::anchors::top, {0, -42}, {80, 80}),
                             qy::Assets::Sprite(names[k]));
    // Sprites that are not square keep their proportions inside the 80 by 80 frame.
    img->preserveAspect = true;
    img->raycastTarget = false;
    ui::MakeText(cell, "Name_" + names[k], ui::Place(ui::anchors::bottomStretch, {0, 11}, {0, 20}), names[k], 11,
                 kCaption);
  }
}

// The controller comes before the widgets because each button's handler captures it. The three
// blocks are placed by fixed offsets from the top, so changing the height of one means moving
// those below it.
void Build(qy::Engine& engine) {
  auto cam = engine.CreateObject("Main Camera");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<qy::Camera>()->backgroundColor = Color{0.09f, 0.08f, 0.14f, 1};

  auto ctlObj = engine.CreateObject("Gallery");
  auto ctl = ctlObj->AddComponent<GalleryController>();
  ctl->speaker = ctlObj->AddComponent<qy::AudioSource>();

  auto canvas = ui::MakeCanvas(engine, "Canvas");
  ui::MakeText(canvas, "Title", ui::Place(ui::anchors::topStretch, {0, -24}, {0, 40}), "Quimbly widget gallery", 28,
               kTitle)->bold = true;
  ctl->status = ui::MakeText(canvas, "#GalleryStatus", ui::Place(ui::anchors::topStretch, {0, -62}, {0, 28}),
                             "Pressed: nothing yet", 20, kStatus);
  BuildWidgets(canvas, ctl);
  BuildSoundButtons(canvas, ctl);
  BuildSpriteSheet(canvas);
}

}  // namespace

// Only the builder function is handed over here; the objects are made when the engine runs it to
// open the scene.
void RegisterGallery(qy::Engine& engine) { engine.RegisterScene("Gallery", Build); }

}  // namespace game
