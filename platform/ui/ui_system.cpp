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

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  return x1 > x0 && y1 > y0;
}

// What the walk asks of an object, found in one pass over its components (each the first live
// one of its type, as GetComponent finds it).
struct Parts {
  Slider* slider = nullptr;
  Button* button = nullptr;
  RectTransform* rect = nullptr;
  ScrollView* scroll = nullptr;
  explicit Parts(const Object& o) {
    for (auto& ptr : o.components()) {
      Component* c = ptr.get();
      if (!c->alive()) continue;
      if (!slider) slider = ComponentCast<Slider>(c);
      if (!button) button = ComponentCast<Button>(c);
      if (!rect) rect = ComponentCast<RectTransform>(c);
      if (!scroll) scroll = ComponentCast<ScrollView>(c);
    }
    if (slider && !slider->enabled()) slider = nullptr;
    if (button && !button->enabled()) button = nullptr;
    if (scroll && !scroll->enabled()) scroll = nullptr;
  }
};

void Visit(Object& o, const UiPlacement& parent, const Node& up, bool isRoot, std::vector<Node>& out) {
  if (!o.alive() || !o.activeSelf()) return;
  Node n = up;
  n.obj = &o;
  n.ambient = up.ambient || o.ambient();
  const Parts parts(o);
  if (Slider* s = parts.slider) s->UpdateVisuals();
  Vec2 extra{1, 1};
  if (Button* b = parts.button) {
    if (!b->interactable) n.look.disabled = true;
    else if (b->pressed()) {
      n.look.pressed = true;
      extra = {kPressedShrink, kPressedShrink};
    }
  }
  if (isRoot) n.place = parent;
  else if (RectTransform* rt = parts.rect) n.place = rt->ChildPlacement(parent, extra);
  else n.place = parent;  // a plain object passes its parent's rectangle on
  n.screen = n.place.ScreenRect();
  Rect vis;
  n.visible = !n.clipped || Intersect(n.screen, n.clip, vis);
  out.push_back(n);
  Node down = n;
  if (parts.scroll) {
    Rect c = n.screen;
    if (n.clipped) Intersect(n.clip, n.screen, c);
    down.clipped = true;
    down.clip = c;
  }
  for (Object* ch : o.children()) Visit(*ch, n.place, down, false, out);
}

std::vector<Node> Walk(Engine& e) {
  std::vector<Canvas*> roots;
  e.ForEachOfType<Canvas>([&](Canvas& any) {
    // An object's first canvas stands for it.
    Object& o = any.object();
    Canvas* c = Enabled<Canvas>(o);
    if (c != &any) return;
    bool nested = false;
    for (Object* p = o.parentPtr(); p && !nested; p = p->parentPtr()) nested = p->TryGetComponent<Canvas>() != nullptr;
    if (!nested) roots.push_back(c);
  });
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<Node> out;
  // About as many as last time: the list is made every frame.
  thread_local size_t lastCount = 0;
  out.reserve(lastCount);
  for (Canvas* c : roots)
    Visit(c->object(), CanvasPlacement(c, e.screenWidth(), e.screenHeight()), Node{}, true, out);
  lastCount = out.size();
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
  for (const Node& n : Walk(e)) {
    if (!n.visible) continue;
    // Every image of the object, then every label.
    for (auto& c : n.obj->components())
      if (Image* img = c->alive() ? ComponentCast<Image>(c.get()) : nullptr; img && img->enabled()) DrawImage(n, *img, out);
    for (auto& c : n.obj->components())
      if (Text* t = c->alive() ? ComponentCast<Text>(c.get()) : nullptr; t && t->enabled()) DrawText(n, *t, out);
  }
}

Object* RaycastUI(Engine& e, Vec2 px) {
  auto nodes = Walk(e);
  const Node* hit = HitNode(nodes, px);
  return hit ? hit->obj : nullptr;
}

json::Value UiState(Engine& e) {
  json::Value list = json::Value::array();
  for (const Node& n : Walk(e)) {
    const char* kind = KindOf(*n.obj);
    if (!kind) continue;
    json::Value v = json::Value::object();
    v["name"] = n.obj->name();
    v["kind"] = kind;
    v["rect"] = {Round2(n.screen.x), Round2(n.screen.y), Round2(n.screen.w), Round2(n.screen.h)};
    std::string k = kind;
    if (k == "button") {
      Rect vis;
      v["clickable"] = Clickable(*n.obj) && VisibleRect(e, n, vis);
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
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (it->obj->name() != name || !Clickable(*it->obj)) continue;
    Rect vis;
    if (!it->visible || !VisibleRect(e, *it, vis)) continue;
    Vec2 c = vis.center();
    // Something drawn over the control would take the press instead.
    const Node* hit = HitNode(nodes, c);
    if (hit && ControlOf(hit->obj) == it->obj) return c;
  }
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
