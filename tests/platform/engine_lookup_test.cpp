// The engine answers type lookups, the begin step and the ambient-motion question from lists it
// keeps as objects come, go, wake and sleep; every answer must match a walk over all objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.hpp"

using namespace qy;

namespace {

constexpr double kDt = 1.0 / 60.0;

struct Shape : Behaviour<Shape> {
  int id = 0;
};
// Square takes Shape as its base, so a lookup for Shape must also return every Square and Padded,
// while a lookup for Square must leave plain Shapes and Paddeds out.
struct Square : Behaviour<Square, Shape> {};
// Another base ahead of the component part: a cast must move the pointer.
struct Padding {
  virtual ~Padding() = default;
  // The data gives this base a size, so the component part of Padded starts at a later address.
  // The values let a test prove that a returned pointer reads the right memory.
  double pad[3] = {1, 2, 3};
};
struct Padded : Padding, Behaviour<Padded, Shape> {};

// What a lookup must answer: every active, non-template object in creation order, and on each
// its live components of that type in order.
template <class T>
std::vector<const void*> Walked(const Engine& e) {
  // Addresses are kept as those of the T part, not of the whole component, so a lookup that
  // returns a pointer with the wrong offset fails the comparison.
  std::vector<const void*> out;
  for (auto& o : e.objects())
    if (o->alive() && !o->isTemplate() && o->activeInHierarchy())
      for (auto& c : o->components())
        if (c->alive())
          if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
  return out;
}

// Asks each lookup in turn and compares it with the plain walk. Vectors are compared, so a wrong
// order or a duplicate fails just as a missing component does.
template <class T>
void ExpectLookupsMatch(const Engine& e, const std::string& when) {
  std::vector<const void*> found, visited;
  for (auto& r : e.FindObjectsOfType<T>()) found.push_back(r.get());
  e.ForEachOfType<T>([&](T& c) { visited.push_back(&c); });
  auto walked = Walked<T>(e);
  EXPECT_EQ(found, walked) << when;
  EXPECT_EQ(visited, walked) << when;
  Ref<T> first = e.FindObjectOfType<T>();
  EXPECT_EQ(first ? static_cast<const void*>(first.get()) : nullptr, walked.empty() ? nullptr : walked.front()) << when;
  // And on each object, templates and hidden ones included.
  for (auto& o : e.objects()) {
    // Destroyed objects can still be in the list until a step frees them, so they are passed over
    // here.
    if (!o->alive()) continue;
    std::vector<const void*> own, listed;
    for (auto& c : o->components())
      if (c->alive())
        if (auto* p = dynamic_cast<T*>(c.get())) own.push_back(p);
    for (auto& r : o->template GetComponents<T>()) listed.push_back(r.get());
    EXPECT_EQ(listed, own) << when << ", on " << o->name();
    EXPECT_EQ(static_cast<const void*>(o->template TryGetComponent<T>()), own.empty() ? nullptr : own.front()) << when << ", on " << o->name();
  }
}

// Covers a base type, a type derived from it, and one whose component part is not at the start of
// the object.
void ExpectAllMatch(const Engine& e, const std::string& when) {
  ExpectLookupsMatch<Shape>(e, when);
  ExpectLookupsMatch<Square>(e, when);
  ExpectLookupsMatch<Padded>(e, when);
}

// A small scene: a, b (with child b/c), a hidden h (with child h/d), a template t (with t/e).
struct World {
  // Declared first, so it is destroyed last: the handles below go before the engine they point
  // into.
  Engine e;
  Ref<Object> a, b, c, h, d, t;
  int next = 0;
  template <class T>
  Ref<T> Add(const Ref<Object>& o) {
    auto r = o->AddComponent<T>();
    r->id = ++next;
    return r;
  }
  // At the start a lookup for Shape gives four: Shape and Square on a, Square on b, Padded on c. A
  // lookup for Square gives two and one for Padded gives one. What hangs on h or t is asleep and
  // must not be counted.
  World() {
    a = e.CreateObject("a");
    b = e.CreateObject("b");
    c = e.CreateObject("c");
    c->SetParent(b);
    h = e.CreateObject("h");
    d = e.CreateObject("d");
    d->SetParent(h);
    // Hidden after d became its child, so d sleeps through its parent and not through a setting of
    // its own.
    h->SetActive(false);
    t = e.CreateTemplate("t");
    auto te = e.CreateObject("e");
    te->SetParent(t);
    Add<Shape>(a);
    Add<Square>(a);
    Add<Square>(b);
    Add<Padded>(c);
    Add<Shape>(d);
    Add<Square>(t);
    Add<Padded>(te);
  }
};

struct Case {
  const char* name;
  std::function<void(World&)> change;
};

}  // namespace

// Runs each change in two ways. With lists made before it, the engine has to bring existing lists
// up to date; with lists made after it, they are first asked for once the scene has changed. Both
// must agree with the walk, in the same frame and after the next step.
TEST(EngineLookup, TypeListsFollowEveryChange) {
  std::vector<Case> cases = {
      {"nothing", [](World&) {}},
      {"a hidden parent shown", [](World& w) { w.h->SetActive(true); }},
      {"a parent hidden", [](World& w) { w.b->SetActive(false); }},
      {"hidden and shown again", [](World& w) { w.b->SetActive(false); w.b->SetActive(true); }},
      {"moved under a hidden parent", [](World& w) { w.a->SetParent(w.h); }},
      {"moved out of a hidden parent", [](World& w) { w.d->SetParent(static_cast<Object*>(nullptr)); }},
      {"an object destroyed", [](World& w) { w.e.Destroy(w.b); }},
      {"a component destroyed", [](World& w) { w.e.DestroyComponent(w.a->GetComponent<Square>().get()); }},
      {"one of three destroyed, then one added",
       [](World& w) {
         // The object a then holds Shape, Square, Padded. Destroying the Square and adding another
         // must give Shape, Padded, Square: the new one goes to the end and does not take the old
         // one's place.
         w.Add<Padded>(w.a);
         w.e.DestroyComponent(w.a->GetComponent<Square>().get());
         w.Add<Square>(w.a);
       }},
      {"a component added to an older object", [](World& w) { w.Add<Square>(w.a); w.Add<Padded>(w.c); }},
      {"a component added to a hidden object", [](World& w) { w.Add<Square>(w.d); }},
      {"copies of a template", [](World& w) { w.e.Instantiate(w.t); w.e.Instantiate(w.t, w.b); }},
      {"a copy under a hidden parent", [](World& w) { w.e.Instantiate(w.t, w.h); }},
      {"a copy destroyed at once", [](World& w) { w.e.Destroy(w.e.Instantiate(w.t)); }},
      {"a new object", [](World& w) { w.Add<Padded>(w.e.CreateObject("n")); }},
      {"a component added to a template", [](World& w) { w.Add<Shape>(w.t); }},
  };
  for (const Case& k : cases)
    for (bool lookedUpBefore : {false, true}) {
      // A new scene for each run, so no change or earlier lookup carries over into the next case.
      World w;
      std::string when = std::string(k.name) + (lookedUpBefore ? " (lists made before)" : " (lists made after)");
      if (lookedUpBefore) ExpectAllMatch(w.e, when + ", before");
      k.change(w);
      ExpectAllMatch(w.e, when + ", in the frame");
      w.e.Step(kDt);  // frees what was destroyed
      ExpectAllMatch(w.e, when + ", next frame");
    }
}

TEST(EngineLookup, TypeListsAcrossSceneLoads) {
  Engine e;
  int built = 0;
  // The template's own Shape must stay out of the lists, while the copy made from it counts.
  e.RegisterScene("S", [&](Engine& en) {
    ++built;
    auto o = en.CreateObject("s");
    o->AddComponent<Square>();
    auto t = en.CreateTemplate("t");
    t->AddComponent<Shape>();
    en.Instantiate(t);
  });
  auto kept = e.CreateObject("kept");
  kept->AddComponent<Padded>();
  e.KeepAcrossLoads(kept);
  e.LoadSceneNow("S");
  ExpectAllMatch(e, "first load");
  // This load waits for the end of the frame, so a step has to follow before the lists are
  // compared; LoadSceneNow needs none.
  e.LoadScene("S");
  e.Step(kDt);
  ExpectAllMatch(e, "reloaded at the end of a frame");
  e.LoadSceneNow("S");
  ExpectAllMatch(e, "reloaded at once");
  // One build for each of the three loads. The lists would grow with every load if unloaded
  // objects stayed in them.
  EXPECT_EQ(built, 3);
  EXPECT_EQ(e.FindObjectsOfType<Shape>().size(), 3u);  // kept, s, the copy of t
}

TEST(EngineLookup, LookupInsideAFrameSeesDestroyAndAdd) {
  Engine e;
  // Looks up twice within one OnFrame: after a destroy, when nothing has been freed yet, and after
  // an add, when the new component has not been through a frame.
  struct Destroyer : Behaviour<Destroyer> {
    Ref<Object> victim;
    std::vector<size_t> seen;
    void OnFrame() override {
      if (victim) Destroy(victim);
      seen.push_back(engine().FindObjectsOfType<Square>().size());
      auto o = engine().CreateObject("fresh");
      o->AddComponent<Square>();
      seen.push_back(engine().FindObjectsOfType<Square>().size());
    }
  };
  auto victim = e.CreateObject("victim");
  victim->AddComponent<Square>();
  auto d = e.CreateObject("d")->AddComponent<Destroyer>();
  d->victim = victim;
  e.Step(kDt);
  // The victim held the only Square, so the first count is 0, and the fresh object's Square makes
  // the second 1.
  EXPECT_EQ(d->seen, (std::vector<size_t>{0, 1}));
  ExpectAllMatch(e, "after the frame");
}

TEST(EngineLookup, CastsThroughAnotherBaseKeepTheRightAddress) {
  Engine e;
  auto o = e.CreateObject("o");
  auto p = o->AddComponent<Padded>();
  // The language's own cast gives the address to expect. It differs from the start of the Padded
  // object, because Padding lies ahead of the component part.
  Shape* expected = dynamic_cast<Shape*>(static_cast<Component*>(p.get()));
  // The first lookup asks the class tree, later ones the remembered answer.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(o->GetComponent<Shape>().get(), expected);
    EXPECT_EQ(o->TryGetComponent<Padded>(), p.get());
    // A type that is not there is asked for on each round too, so a remembered miss must stay a
    // miss.
    EXPECT_EQ(o->TryGetComponent<Square>(), nullptr);
    EXPECT_EQ(o->TryGetComponent<Padded>()->pad[2], 3.0);
  }
}

// [SECTION] The begin step

namespace {

// Notes its object's name and the frame number when it begins, then runs an optional callback,
// which lets a test change the scene in the middle of the begin step.
struct Beginner : Behaviour<Beginner> {
  std::vector<std::string>* trace = nullptr;
  std::function<void()> onBegin;
  void OnBegin() override {
    trace->push_back(object().name() + "@" + std::to_string(Time::frameCount()));
    if (onBegin) onBegin();
  }
};

// OnBegin uses the trace without a null check, so it has to be set before the next step. Copies
// made from a template take the same pointer with them.
Ref<Beginner> AddBeginner(const Ref<Object>& o, std::vector<std::string>& trace) {
  auto b = o->AddComponent<Beginner>();
  b->trace = &trace;
  return b;
}

}  // namespace

// Three steps pass with everything asleep, so both woken components begin in frame 4. Hiding and
// showing one again must not begin it a second time. The copy is made before frame 5 and begins
// there, and frame 6 adds nothing.
TEST(EngineLookup, SleepingComponentsBeginOnceWhenTheyWake) {
  std::vector<std::string> t;
  Engine e;
  auto hidden = e.CreateObject("hidden");
  hidden->SetActive(false);
  auto off = e.CreateObject("off");
  AddBeginner(hidden, t);
  auto b = AddBeginner(off, t);
  b->SetEnabled(false);
  auto tmpl = e.CreateTemplate("tmpl");
  AddBeginner(tmpl, t);
  for (int k = 0; k < 3; ++k) e.Step(kDt);
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(std::isinf(e.SecondsUntilDue())) << "sleepers need no frame";
  hidden->SetActive(true);
  b->SetEnabled(true);
  EXPECT_EQ(e.SecondsUntilDue(), 0) << "woken ones need one";
  e.Step(kDt);
  hidden->SetActive(false);
  hidden->SetActive(true);
  // Renamed before the step, because the trace takes the name at the moment of beginning.
  e.Instantiate(tmpl)->SetName("copy");
  e.Step(kDt);
  e.Step(kDt);
  EXPECT_EQ(t, (std::vector<std::string>{"hidden@4", "off@4", "copy@5"}));
}

TEST(EngineLookup, WokenComponentsBeginInTheOrderTheyWereAdded) {
  std::vector<std::string> t;
  Engine e;
  auto parent = e.CreateObject("parent");
  auto child = e.CreateObject("child");
  child->SetParent(parent);
  parent->SetActive(false);
  // Added child first: waking the parent visits the parent first.
  AddBeginner(child, t);
  AddBeginner(parent, t);
  e.Step(kDt);
  parent->SetActive(true);
  e.Step(kDt);
  // The first step ran while both slept, so both begin in frame 2, in the order of adding and not
  // in that of the tree.
  EXPECT_EQ(t, (std::vector<std::string>{"child@2", "parent@2"}));
}

TEST(EngineLookup, ComponentsWokenDuringTheBeginStep) {
  // One that wakes another added after it: that one begins in the same step, as it would have
  // had it been waiting in the queue; one added before it waits for the next frame.
  std::vector<std::string> t;
  Engine e;
  auto early = e.CreateObject("early");
  auto waker = e.CreateObject("waker");
  auto late = e.CreateObject("late");
  for (auto* o : {&early, &waker, &late}) (*o)->SetActive(false);
  // The order of these three calls decides who counts as before or after the waker, not the order
  // in which the objects were created.
  AddBeginner(early, t);
  auto w = AddBeginner(waker, t);
  AddBeginner(late, t);
  e.Step(kDt);
  w->onBegin = [&] {
    early->SetActive(true);
    late->SetActive(true);
    // Unlike late, this component is first added during the step, so it waits for frame 3 although
    // it comes after the waker.
    AddBeginner(e.CreateObject("new"), t);
  };
  waker->SetActive(true);
  e.Step(kDt);
  e.Step(kDt);
  EXPECT_EQ(t, (std::vector<std::string>{"waker@2", "late@2", "early@3", "new@3"}));
}

TEST(EngineLookup, SceneLoadedFromABeginStepLeavesTheStepSound) {
  std::vector<std::string> t;
  Engine e;
  e.RegisterScene("Next", [&](Engine& en) { AddBeginner(en.CreateObject("next"), t); });
  auto first = AddBeginner(e.CreateObject("first"), t);
  AddBeginner(e.CreateObject("second"), t);
  // The load removes both objects of the old scene while the first one's OnBegin is still running.
  // The second was waiting its turn and must never begin, and the new scene's object begins in
  // frame 2.
  first->onBegin = [&] { e.LoadSceneNow("Next"); };
  e.Step(kDt);
  e.Step(kDt);
  EXPECT_EQ(t, (std::vector<std::string>{"first@1", "next@2"}));
}

// [SECTION] Ambient motion

TEST(EngineLookup, AmbientMotionFollowsTheObjectsThatHaveIt) {
  struct Step {
    const char* what;
    // The handles are passed by reference so that a change can point cloud at another object, as
    // the copy step does.
    std::function<void(Engine&, Ref<Object>&, Ref<Object>&)> change;
    bool ambient;
  };
  Engine e;
  Ref<Object> cloud = e.CreateObject("cloud"), tmpl = e.CreateTemplate("tmpl");
  tmpl->SetAmbient(true);
  // The steps build on each other. Setting the flag twice and clearing it once gives false, so it
  // is a plain flag and not a count. After that the first cloud stays without it, which is why
  // destroying the copy ends the motion.
  std::vector<Step> steps = {
      {"a template alone", [](Engine&, Ref<Object>&, Ref<Object>&) {}, false},
      {"set on an object", [](Engine&, Ref<Object>& c, Ref<Object>&) { c->SetAmbient(true); }, true},
      {"its object hidden", [](Engine&, Ref<Object>& c, Ref<Object>&) { c->SetActive(false); }, false},
      {"shown again", [](Engine&, Ref<Object>& c, Ref<Object>&) { c->SetActive(true); }, true},
      {"set twice, cleared once", [](Engine&, Ref<Object>& c, Ref<Object>&) { c->SetAmbient(true); c->SetAmbient(false); }, false},
      {"a copy of the template", [](Engine& en, Ref<Object>& c, Ref<Object>& t) { c = en.Instantiate(t); }, true},
      {"the copy destroyed", [](Engine& en, Ref<Object>& c, Ref<Object>&) { en.Destroy(c); }, false},
  };
  for (const Step& s : steps) {
    s.change(e, cloud, tmpl);
    // Asked at once and again after a step, since the answer must not need a frame to catch up.
    EXPECT_EQ(e.HasAmbientMotion(), s.ambient) << s.what;
    e.Step(kDt);
    EXPECT_EQ(e.HasAmbientMotion(), s.ambient) << s.what << ", next frame";
  }
}
