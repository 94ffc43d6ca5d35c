// The UI canvas in the frame.
//
// [SECTION] The tree walk: every visible UI object with its placement, clip and look
// [SECTION] Drawing
// [SECTION] Hits and pointer input
// [SECTION] Automation
// [SECTION] Set-up
#include "platform/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/frame.hpp"
#include "platform/automation.hpp"
#include "platform/run_state.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace qy {
namespace {

constexpr int kUiLayer = 100;
// A press inside a scroll view that travels further than this (window pixels) scrolls instead
// of clicking.
constexpr float kDragThreshold = 10.0f;
constexpr float kPressedShrink = 0.95f;

// [SECTION] The tree walk

struct Look {
  bool pressed = false;
  bool disabled = false;
  Color Apply(Color c) const {
    if (disabled) {
      float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      c = {lerp(c.r, grey, 0.8f) * 0.8f, lerp(c.g, grey, 0.8f) * 0.8f, lerp(c.b, grey, 0.8f) * 0.8f, c.a * 0.75f};
    }
    if (pressed) c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    return c;
  }
};

struct Node {
  Object* obj = nullptr;
  UiPlacement place;
  Rect screen;
  bool clipped = false;
  Rect clip;             // window pixels, when clipped
  bool visible = true;   // not wholly clipped away
  bool ambient = false;  // in ambient motion, itself or through a parent
  Look look;
};

template <class T>
T* Enabled(const Object& o) {
  T* p = o.TryGetComponent<T>();
  return p && p->enabled() ? p : nullptr;
}

inline bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  return x1 > x0 && y1 > y0;
}

// What the walk keeps of the UI trees between frames, found again whenever they change shape
// (tree_shape): every object it visits, in each canvas's drawing order, with the parts it asks of
// it, each the first live one of its type as GetComponent finds it. A frame then reads only the
// fields that may change at any time (rectangles, looks, pictures, labels), through pointers
// laid out in a row, instead of searching every object's components.
struct Entry {
  Object* obj = nullptr;
  RectTransform* rect = nullptr;
  Button* button = nullptr;  // enabled
  Slider* slider = nullptr;  // enabled
  uint32_t parent = 0;       // entry of the parent object (a canvas root: itself)
  uint32_t images = 0, texts = 0, end = 0;  // its enabled images [images, texts), labels [texts, end)
  bool root = false;
  bool scroll = false;   // an enabled scroll view: clips its subtree
  bool ambient = false;  // itself or a parent within the canvas
};

struct Root {
  Canvas* canvas;
  uint32_t begin, end;  // its entries
};

struct Shape {
  const Engine* engine = nullptr;
  uint64_t count = 0;       // tree_shape's count when found
  std::vector<Root> roots;  // in the engine's canvas order; each frame sorts them anew
  std::vector<Entry> entries;
  std::vector<Component*> draws;  // the entries' images and labels
};

void AddEntries(Shape& s, Object& o, uint32_t parent, bool root, bool ambientAbove) {
  if (!o.alive() || !o.activeSelf()) return;
  uint32_t at = uint32_t(s.entries.size());
  Entry en;
  en.obj = &o;
  en.parent = root ? at : parent;
  en.root = root;
  en.ambient = ambientAbove || o.ambient();
  ScrollView* scroll = nullptr;
  for (auto& ptr : o.components()) {
    Component* c = ptr.get();
    if (!c->alive()) continue;
    if (!en.slider) en.slider = ComponentCast<Slider>(c);
    if (!en.button) en.button = ComponentCast<Button>(c);
    if (!en.rect) en.rect = ComponentCast<RectTransform>(c);
    if (!scroll) scroll = ComponentCast<ScrollView>(c);
  }
  if (en.slider && !en.slider->enabled()) en.slider = nullptr;
  if (en.button && !en.button->enabled()) en.button = nullptr;
  en.scroll = scroll && scroll->enabled();
  // Every image of the object, then every label.
  en.images = uint32_t(s.draws.size());
  for (auto& c : o.components())
    if (Image* img = c->alive() ? ComponentCast<Image>(c.get()) : nullptr; img && img->enabled()) s.draws.push_back(img);
  en.texts = uint32_t(s.draws.size());
  for (auto& c : o.components())
    if (Text* t = c->alive() ? ComponentCast<Text>(c.get()) : nullptr; t && t->enabled()) s.draws.push_back(t);
  en.end = uint32_t(s.draws.size());
  s.entries.push_back(en);
  for (Object* ch : o.children()) AddEntries(s, *ch, at, false, en.ambient);
}

void FindShape(Shape& s, Engine& e) {
  s.roots.clear();
  s.entries.clear();
  s.draws.clear();
  e.ForEachOfType<Canvas>([&](Canvas& any) {
    // An object's first canvas stands for it.
    Object& o = any.object();
    Canvas* c = Enabled<Canvas>(o);
    if (c != &any) return;
    bool nested = false;
    for (Object* p = o.parentPtr(); p && !nested; p = p->parentPtr()) nested = p->TryGetComponent<Canvas>() != nullptr;
    if (!nested) s.roots.push_back({c, 0, 0});
  });
  for (Root& r : s.roots) {
    r.begin = uint32_t(s.entries.size());
    AddEntries(s, r.canvas->object(), 0, true, false);
    r.end = uint32_t(s.entries.size());
  }
}

// One per thread (tools step engines on several), for the engine it walked last.
Shape& ShapeOf(Engine& e) {
  thread_local Shape s;
  uint64_t now = tree_shape::Now();
  if (s.engine != &e || s.count != now) {
    FindShape(s, e);
    s.engine = &e;
    s.count = now;
  }
  return s;
}

// Every active UI object with its placement, clip and look, in drawing order, into `out` (sized
// to fit, each node written whole). each(node, shape, entry) sees a node as soon as it is made,
// before its children.
template <class F>
void Walk(Engine& e, std::vector<Node>& out, F&& each) {
  Shape& s = ShapeOf(e);
  thread_local std::vector<const Root*> order;
  order.clear();
  for (const Root& r : s.roots) order.push_back(&r);
  std::stable_sort(order.begin(), order.end(),
                   [](const Root* a, const Root* b) { return a->canvas->sortOrder < b->canvas->sortOrder; });
  out.resize(s.entries.size());
  // A slider moves its fill and handle before they are placed: all of them first, in drawing
  // order, as each would before its own children.
  for (const Root* r : order)
    for (uint32_t k = r->begin; k < r->end; ++k)
      if (Slider* sl = s.entries[k].slider) sl->UpdateVisuals();
  // What each rectangle's placement reads, copied out in a pass of its own: short steps with no
  // work between them, so the processor asks for many of those scattered lines at once where the
  // placement pass would wait for each in turn.
  thread_local std::vector<RectInputs> inputs;
  inputs.resize(s.entries.size());
  for (size_t k = 0; k < s.entries.size(); ++k)
    if (const RectTransform* rt = s.entries[k].rect) {
      Vec3 scale = s.entries[k].obj->localScale();
      inputs[k] = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta, {scale.x, scale.y}};
    }
  Node* next = out.data();
  for (const Root* r : order) {
    // Entry k of this root is node at[k]; its parent's node lies as far back as its parent entry.
    Node* at = next - r->begin;
    const UiPlacement screen = CanvasPlacement(r->canvas, e.screenWidth(), e.screenHeight());
    for (uint32_t k = r->begin; k < r->end; ++k) {
      const Entry& en = s.entries[k];
      Node& n = at[k];
      n.obj = en.obj;
      n.ambient = en.ambient;
      const UiPlacement* parentPlace = &screen;
      if (en.root) {
        n.clipped = false;
        n.clip = Rect{};
        n.look = Look{};
      } else {
        const Node& up = at[en.parent];
        parentPlace = &up.place;
        n.look = up.look;
        if (s.entries[en.parent].scroll) {
          Rect c = up.screen;
          if (up.clipped) Intersect(up.clip, up.screen, c);
          n.clipped = true;
          n.clip = c;
        } else {
          n.clipped = up.clipped;
          n.clip = up.clip;
        }
      }
      Vec2 extra{1, 1};
      if (Button* b = en.button) {
        if (!b->interactable) n.look.disabled = true;
        else if (b->pressed()) {
          n.look.pressed = true;
          extra = {kPressedShrink, kPressedShrink};
        }
      }
      if (en.root) n.place = screen;
      else if (en.rect) n.place = PlaceRect(inputs[k], *parentPlace, extra);
      else n.place = *parentPlace;  // a plain object passes its parent's rectangle on
      n.screen = n.place.ScreenRect();
      Rect vis;
      n.visible = !n.clipped || Intersect(n.screen, n.clip, vis);
      each(n, s, en);
    }
    next += r->end - r->begin;
  }
}

std::vector<Node> Walk(Engine& e) {
  std::vector<Node> out;
  Walk(e, out, [](const Node&, const Shape&, const Entry&) {});
  return out;
}

// [SECTION] Drawing

void DrawImage(const Node& n, const Image& img, DrawList& out) {
  DrawCmd cmd;
  cmd.dst = n.screen;
  cmd.ambient = n.ambient;
  cmd.color = n.look.Apply(img.color);
  if (n.clipped) cmd.clip = n.clip;
  if (img.sprite && img.sprite->width > 0 && img.sprite->height > 0) {
    cmd.kind = DrawCmd::image;
    cmd.sprite = img.sprite;
    cmd.src = {0, 0, float(img.sprite->width), float(img.sprite->height)};
    if (img.preserveAspect && cmd.dst.w > 0 && cmd.dst.h > 0) {
      float k = std::min(cmd.dst.w / cmd.src.w, cmd.dst.h / cmd.src.h);
      Vec2 c = cmd.dst.center();
      cmd.dst = {c.x - cmd.src.w * k / 2, c.y - cmd.src.h * k / 2, cmd.src.w * k, cmd.src.h * k};
    }
  } else {
    cmd.kind = DrawCmd::fill;
  }
  if (img.fillHorizontal) {
    float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    cmd.dst.w *= f;
    cmd.src.w *= f;
  }
  if (cmd.dst.w <= 0 || cmd.dst.h <= 0 || cmd.color.a <= 0) return;
  if (cmd.ambient) cmd.dst = SnapToPixels(cmd.dst);
  out.Add(std::move(cmd));
}

void DrawText(const Node& n, const Text& t, DrawList& out) {
  if (t.text.empty()) return;
  DrawCmd cmd;
  cmd.kind = DrawCmd::label;
  cmd.dst = n.screen;
  cmd.ambient = n.ambient;
  cmd.color = n.look.Apply(t.color);
  if (n.clipped) cmd.clip = n.clip;
  cmd.text = t.text;
  cmd.fontSize = std::max(1, int(std::lround(t.fontSize * n.place.pixelsPerUnit * std::abs(n.place.scale.y))));
  cmd.bold = t.bold;
  cmd.align = t.alignment;
  cmd.valign = t.verticalAlignment;
  if (cmd.color.a <= 0) return;
  if (cmd.ambient) cmd.dst = SnapToPixels(cmd.dst);
  out.Add(std::move(cmd));
}

// [SECTION] Hits and pointer input

bool TakesPresses(const Object& o) {
  if (Image* i = Enabled<Image>(o); i && i->raycastTarget) return true;
  if (Text* t = Enabled<Text>(o); t && t->raycastTarget) return true;
  return Enabled<Button>(o) || Enabled<Slider>(o) || Enabled<ScrollView>(o);
}

const Node* HitNode(const std::vector<Node>& nodes, Vec2 px) {
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!it->visible || !it->screen.Contains(px)) continue;
    if (it->clipped && !it->clip.Contains(px)) continue;
    if (TakesPresses(*it->obj)) return &*it;
  }
  return nullptr;
}

// The button or slider that a press on this object operates: itself or its nearest ancestor.
Object* ControlOf(Object* o) {
  for (; o; o = o->parentPtr())
    if (Enabled<Button>(*o) || Enabled<Slider>(*o)) return o;
  return nullptr;
}

ScrollView* ScrollOf(Object* o) {
  for (; o; o = o->parentPtr())
    if (ScrollView* s = Enabled<ScrollView>(*o)) return s;
  return nullptr;
}

struct PointerUi {
  bool owns = false;        // the press being held landed on the UI
  Ref<Button> button;       // the interactable button being pressed
  bool over = false;        // the pointer is over that button now
  Ref<Slider> slider;
  Ref<ScrollView> scroll;
  bool dragging = false;
  Vec2 pressAt, last;
  std::string selected;
};
PointerUi& State() {
  static PointerUi s;
  return s;
}
const RunState::Entry kRunState{"UI pointer", [] { State() = PointerUi{}; }};

bool OnPress(Engine& e, Vec2 px) {
  PointerUi& s = State();
  s = PointerUi{false, {}, false, {}, {}, false, px, px, ""};
  auto nodes = Walk(e);
  const Node* hit = HitNode(nodes, px);
  if (!hit) return false;
  s.owns = true;
  Object* control = ControlOf(hit->obj);
  if (control) {
    if (Button* b = Enabled<Button>(*control); b && b->clickable()) {
      s.button = b->self<Button>();
      s.over = true;
      s.selected = control->name();
    } else if (Slider* sl = Enabled<Slider>(*control); sl && sl->clickable()) {
      s.slider = sl->self<Slider>();
      s.selected = control->name();
    }
  }
  if (!s.slider)
    if (ScrollView* sv = ScrollOf(hit->obj)) s.scroll = sv->self<ScrollView>();
  if (s.slider) s.slider->PointerPressed(px);
  return true;
}

void OnMove(Engine& e, Vec2 px) {
  PointerUi& s = State();
  if (!s.owns) return;
  if (Slider* sl = s.slider.TryGet()) {
    sl->PointerDragged(px);
  } else if (ScrollView* sv = s.scroll.TryGet()) {
    if (!s.dragging && (px - s.pressAt).Length() > kDragThreshold) {
      s.dragging = true;
      s.button = {};  // a drag that began on a button scrolls and clicks nothing
      s.over = false;
    }
    if (s.dragging) sv->DragBy(px - s.last);
  }
  if (Button* b = s.button.TryGet()) {
    auto nodes = Walk(e);
    const Node* hit = HitNode(nodes, px);
    s.over = hit && ControlOf(hit->obj) == &b->object();
  }
  s.last = px;
}

void OnRelease(Engine& e, Vec2 px) {
  PointerUi& s = State();
  if (!s.owns) return;
  OnMove(e, px);
  Ref<Button> clicked = s.over ? s.button : Ref<Button>{};
  std::string selected = s.selected;
  s = PointerUi{};
  s.selected = selected;
  if (Button* b = clicked.TryGet(); b && b->clickable()) b->onClick.Raise();
}

bool OnScroll(Engine& e, Vec2 px, float steps) {
  auto nodes = Walk(e);
  const Node* hit = HitNode(nodes, px);
  if (!hit) return false;
  if (ScrollView* sv = ScrollOf(hit->obj)) sv->Wheel(steps);
  return true;
}

// [SECTION] Automation

const char* KindOf(const Object& o) {
  if (Enabled<Button>(o)) return "button";
  if (Enabled<Slider>(o)) return "slider";
  if (Enabled<ScrollView>(o)) return "scroll";
  if (Enabled<Text>(o)) return "text";
  if (Enabled<Image>(o)) return "image";
  return nullptr;
}

float Round2(float v) { return std::round(v * 100.0f) / 100.0f; }

// The part of a node that can be seen and pressed, in window pixels.
bool VisibleRect(const Engine& e, const Node& n, Rect& out) {
  Rect r = n.screen;
  if (n.clipped && !Intersect(r, n.clip, r)) return false;
  return Intersect(r, Rect{0, 0, float(e.screenWidth()), float(e.screenHeight())}, out);
}

bool Clickable(const Object& o) {
  if (Button* b = Enabled<Button>(o)) return b->clickable();
  if (Slider* s = Enabled<Slider>(o)) return s->clickable();
  return false;
}

// Where a press lands on the control of node n: the centre of its visible part, unless
// something drawn over it (a panel, a fade) would take the press there.
std::optional<Vec2> PressPoint(const Engine& e, const std::vector<Node>& nodes, const Node& n) {
  Rect vis;
  if (!Clickable(*n.obj) || !n.visible || !VisibleRect(e, n, vis)) return std::nullopt;
  Vec2 c = vis.center();
  const Node* hit = HitNode(nodes, c);
  if (hit && ControlOf(hit->obj) == n.obj) return c;
  return std::nullopt;
}

}  // namespace

bool Button::pressed() const {
  const PointerUi& s = State();
  return s.over && s.button.TryGet() == this;
}

std::string EventSystem::currentSelectedName() { return State().selected; }
void EventSystem::SetSelectedName(std::string name) { State().selected = std::move(name); }
bool EventSystem::IsPointerOverUI(Vec2 px) {
  if (!Engine::HasCurrent()) return false;
  auto nodes = Walk(Engine::Current());
  return HitNode(nodes, px) != nullptr;
}

void DrawUI(Engine& e, DrawList& out) {
  // Kept from frame to frame: the window builds a frame thirty times a second or more.
  thread_local std::vector<Node> nodes;
  Walk(e, nodes, [&](const Node& n, const Shape& s, const Entry& en) {
    if (!n.visible) return;
    for (uint32_t k = en.images; k < en.texts; ++k) DrawImage(n, *static_cast<Image*>(s.draws[k]), out);
    for (uint32_t k = en.texts; k < en.end; ++k) DrawText(n, *static_cast<Text*>(s.draws[k]), out);
  });
}

Object* RaycastUI(Engine& e, Vec2 px) {
  auto nodes = Walk(e);
  const Node* hit = HitNode(nodes, px);
  return hit ? hit->obj : nullptr;
}

json::Value UiState(Engine& e) {
  json::Value list = json::Value::array();
  const auto nodes = Walk(e);
  for (const Node& n : nodes) {
    const char* kind = KindOf(*n.obj);
    if (!kind) continue;
    json::Value v = json::Value::object();
    v["name"] = n.obj->name();
    v["kind"] = kind;
    v["rect"] = {Round2(n.screen.x), Round2(n.screen.y), Round2(n.screen.w), Round2(n.screen.h)};
    std::string k = kind;
    if (k == "button") {
      v["clickable"] = PressPoint(e, nodes, n).has_value();  // as `click` would find it
    } else if (k == "text") {
      v["text"] = Enabled<Text>(*n.obj)->text;
    } else if (k == "slider") {
      Slider* s = Enabled<Slider>(*n.obj);
      v["value"] = s->value;
      v["min"] = s->minValue;
      v["max"] = s->maxValue;
    }
    list.push_back(std::move(v));
  }
  return list;
}

std::optional<Vec2> UiControlCenter(Engine& e, const std::string& name) {
  auto nodes = Walk(e);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (it->obj->name() == name)
      if (auto c = PressPoint(e, nodes, *it)) return c;
  return std::nullopt;
}

// [SECTION] Set-up

void InitUI(Engine& engine) {
  State() = PointerUi{};
  engine.hooks.uiPointer = [&engine](const InputEvent& ev) -> bool {
    switch (ev.type) {
      case InputEvent::press: return OnPress(engine, ev.position);
      case InputEvent::move: OnMove(engine, ev.position); return false;
      case InputEvent::release: OnRelease(engine, ev.position); return false;
      case InputEvent::scroll: return OnScroll(engine, ev.position, ev.wheel);
      case InputEvent::keyDown: return false;
    }
    return false;
  };
  FrameBuilder::SetLayer(kUiLayer, [](Engine& e, DrawList& out) { DrawUI(e, out); });
  Automation::uiState = [] { return Engine::HasCurrent() ? UiState(Engine::Current()) : json::Value::array(); };
  Automation::controlCenter = [](const std::string& name) -> std::optional<Vec2> {
    if (!Engine::HasCurrent()) return std::nullopt;
    return UiControlCenter(Engine::Current(), name);
  };
}

}  // namespace qy
