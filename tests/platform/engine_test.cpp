/*
 * Drives an engine frame by frame and checks what its objects and components go through: callback
 * order, destruction, scene loads, templates, parenting, hiding and errors. The last tests check
 * an event's handler list while it is being raised. Small behaviours record or count their
 * callbacks, and a test builds a scene, calls Step and compares the result. A test sets their
 * fields after AddComponent returns, so it matters whether OnCreate has already run by then.
 */
#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "platform/event.hpp"
#include "platform/log.hpp"

using namespace qy;

namespace {

constexpr double kDt = 1.0 / 60.0;

struct Steps : Behaviour<Steps> {
  std::vector<std::string>* trace = nullptr;
  std::string id;
  // Trace is still null when OnCreate runs inside AddComponent, so the call must be let through
  // without a record. Entries read like "a:begin".
  void Add(const char* s) { if (trace) trace->push_back(id + ":" + s); }
  void OnCreate() override { Add("create"); }
  void OnBegin() override { Add("begin"); }
  void OnFixedStep() override { Add("fixed"); }
  void OnFrame() override { Add("frame"); }
  void OnDisabled() override { Add("disabled"); }
  void OnDestroyed() override { Add("destroyed"); }
  void OnAppPause(bool p) override { Add(p ? "pause" : "resume"); }
  void OnAppQuit() override { Add("quit"); }
};

struct Counter : Behaviour<Counter> {
  int frames = 0;
  void OnFrame() override { ++frames; }
};

}  // namespace

TEST(Engine, StepsRunInTheDocumentedOrder) {
  std::vector<std::string> t;  // outlives the engine, whose teardown still reports
  Engine e;
  auto s = e.CreateObject("a")->AddComponent<Steps>();
  s->trace = &t;
  s->id = "a";
  t.clear();  // OnCreate ran inside AddComponent, before the trace was set
  // Writes to the same trace as the component, which shows that drawing comes after all of its
  // callbacks.
  e.hooks.render = [&] { t.push_back("render"); };
  // A full 0.02 seconds, so that one fixed step falls due within this frame; a sixtieth of a
  // second would be shorter than the fixed interval.
  e.Step(0.02);
  EXPECT_EQ(t, (std::vector<std::string>{"a:begin", "a:fixed", "a:frame", "render"}));
}

TEST(Engine, FixedStepsFollowFrameLoopTime) {
  Engine e;
  struct Fixed : Behaviour<Fixed> { int n = 0; void OnFixedStep() override { ++n; } };
  auto f = e.CreateObject("f")->AddComponent<Fixed>();
  for (int k = 0; k < 60; ++k) e.Step(kDt);  // one second
  // One second holds 50 fixed steps of 0.02 seconds but 60 frames. A frame is shorter than a fixed
  // step, so its unused time has to carry over to the next.
  EXPECT_EQ(f->n, 50);
}

TEST(Engine, SceneBuildSetsFieldsBeforeOnCreate) {
  Engine e;
  struct Reads : Behaviour<Reads> {
    int field = 0, seen = -1;
    void OnCreate() override { seen = field; }
  };
  // The field is set after AddComponent returns, yet OnCreate must see 7. During a scene build
  // OnCreate is therefore held back, unlike in a plain AddComponent on a visible object.
  e.RegisterScene("S", [](Engine& en) { en.CreateObject("r")->AddComponent<Reads>()->field = 7; });
  e.LoadSceneNow("S");
  EXPECT_EQ(e.FindObjectOfType<Reads>()->seen, 7);
}

TEST(Engine, DestroyedObjectReadsAsNoneAtOnceAndThrowsOnUse) {
  Engine e;
  auto o = e.CreateObject("candy[3,4]");
  auto c = o->AddComponent<Counter>();
  e.Destroy(o);
  EXPECT_FALSE(o);
  // The component's handle goes dead together with its object's, although only the object was
  // destroyed.
  EXPECT_FALSE(c);
  EXPECT_FALSE(e.Find("candy[3,4]"));
  try {
    o->name();
    FAIL() << "no throw";
  } catch (const DeadObjectError& err) {
    // The message names the dead object, so a log entry shows which one was used too late.
    EXPECT_NE(std::string(err.what()).find("candy[3,4]"), std::string::npos);
  }
  // Going through the handle is enough to throw, even for a plain field.
  EXPECT_THROW(c->frames, DeadObjectError);
  e.Step(kDt);  // memory freed here; handles stay safe afterwards
  EXPECT_FALSE(o);
  EXPECT_THROW(o->SetActive(true), DeadObjectError);
}

TEST(Engine, EmptyHandleThrowsCatchably) {
  Ref<Object> none;
  EXPECT_FALSE(none);
  EXPECT_THROW(none->name(), DeadObjectError);
}

TEST(Engine, DestroyInsideALoopKeepsTheLoopValid) {
  Engine e;
  struct Killer : Behaviour<Killer> {
    std::vector<Ref<Object>> victims;
    // Destroys five objects while the engine is still going through its components. The killer was
    // created before them.
    void OnFrame() override { for (auto& v : victims) Engine::Current().Destroy(v); }
  };
  std::vector<Ref<Counter>> counters;
  std::vector<Ref<Object>> objs;
  auto k = e.CreateObject("killer")->AddComponent<Killer>();
  for (int i = 0; i < 5; ++i) {
    auto o = e.CreateObject("c" + std::to_string(i));
    counters.push_back(o->AddComponent<Counter>());
    objs.push_back(o);
  }
  k->victims = objs;
  e.Step(kDt);
  for (auto& c : counters) EXPECT_FALSE(c);
  // Only the killer is left, so the step has also dropped the destroyed objects from the engine's
  // list.
  EXPECT_EQ(e.objectCount(), 1u);
}

TEST(Engine, DestroyingAParentTakesChildrenAndNotifiesThem) {
  std::vector<std::string> t;  // outlives the engine, whose teardown still reports
  Engine e;
  auto p = e.CreateObject("p");
  auto ch = e.CreateObject("ch");
  ch->SetParent(p);
  auto s = ch->AddComponent<Steps>();
  s->trace = &t;
  s->id = "ch";
  e.Destroy(p);
  EXPECT_FALSE(ch);
  // Both notices arrive inside Destroy, with no step between. There is no "create" entry, because
  // that callback ran before the trace was set.
  EXPECT_EQ(t, (std::vector<std::string>{"ch:disabled", "ch:destroyed"}));
}

TEST(Engine, SceneLoadUnloadsAllButKeptObjects) {
  Engine e;
  Ref<Object> kept, plain;
  e.RegisterScene("Menu", [&](Engine& en) {
    kept = en.CreateObject("CoroutineManager");
    en.KeepAcrossLoads(kept);
    // Never marked as kept itself: it must survive the load through its parent.
    auto child = en.CreateObject("keptChild");
    child->SetParent(kept);
    plain = en.CreateObject("map");
  });
  e.RegisterScene("Game", [](Engine& en) { en.CreateObject("board"); });
  e.LoadSceneNow("Menu");
  e.LoadScene("Game");
  EXPECT_TRUE(plain);  // a load takes effect at the end of the frame
  e.Step(kDt);
  EXPECT_EQ(e.sceneName(), "Game");
  EXPECT_FALSE(plain);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(kept->FindChild("keptChild"));
  EXPECT_TRUE(e.Find("board"));
}

TEST(Engine, UnknownSceneIsReportedAndIgnored) {
  Engine e;
  LogCapture log;
  e.LoadScene("Nowhere");
  e.Step(kDt);
  // Checked after the step, so the test holds whether the error is logged at the call or when the
  // load is carried out.
  EXPECT_TRUE(log.Contains("Nowhere", LogLevel::error));
}

TEST(Engine, FindSkipsHiddenTemplatesAndDead) {
  Engine e;
  auto t = e.CreateTemplate("thing");
  t->SetTag("FieldObject");
  EXPECT_FALSE(e.Find("thing"));
  auto a = e.Instantiate(t);
  // The tag was set on the template alone, so this also shows that a copy takes it over.
  EXPECT_EQ(e.FindWithTag("FieldObject"), a);
  a->SetActive(false);
  EXPECT_FALSE(e.FindWithTag("FieldObject"));
}

TEST(Engine, ChildrenOfATemplateSleepWithIt) {
  Engine e;
  auto t = e.CreateTemplate("icon");
  auto child = e.CreateObject("#Background");
  child->SetParent(t, false);
  auto c = child->AddComponent<Counter>();
  e.Step(kDt);
  EXPECT_EQ(c->frames, 0);
  EXPECT_FALSE(e.Find("#Background"));
  auto copy = e.Instantiate(t);
  e.Step(kDt);
  EXPECT_EQ(copy->FindChild("#Background")->GetComponent<Counter>()->frames, 1);
  // The template's child has the same name and is older, but Find must pass it by and give the
  // copy's.
  EXPECT_EQ(e.Find("#Background"), copy->FindChild("#Background"));
}

TEST(Engine, TemplatesCopyComponentsChildrenAndScale) {
  Engine e;
  auto t = e.CreateTemplate("block");
  t->AddComponent<Counter>()->frames = 3;
  auto child = e.CreateObject("#Background");
  child->SetParent(t, false);
  t->SetLocalScale({0.7f, 0.7f, 0});  // a template's scale carries to every copy
  auto copy = e.Instantiate(t);
  // The copy starts from the template's 3 and not from the field's default of 0; its first frame
  // then makes it 4.
  EXPECT_EQ(copy->GetComponent<Counter>()->frames, 3);
  EXPECT_EQ(copy->localScale(), Vec3(0.7f, 0.7f, 0));
  EXPECT_TRUE(copy->FindChild("#Background"));
  e.Step(kDt);
  EXPECT_EQ(copy->GetComponent<Counter>()->frames, 4);
  EXPECT_EQ(t->GetComponent<Counter>()->frames, 3);  // the template itself is never stepped
}

TEST(Engine, ParentingKeepsOrResetsWorldPlacement) {
  Engine e;
  auto p = e.CreateObject("p");
  p->SetPosition({1, 2, 0});
  p->SetLocalScale({2, 2, 1});
  auto a = e.CreateObject("a");
  a->SetPosition({3, 2, -5});
  a->SetParent(p, true);
  EXPECT_EQ(a->position(), Vec3(3, 2, -5));
  // Keeping the world position means working back through the parent: (3 - 1) / 2 = 1 and (2 - 2)
  // / 2 = 0, while z stays -5 under a scale of 1.
  EXPECT_EQ(a->localPosition(), Vec3(1, 0, -5));
  auto b = e.CreateObject("b");
  b->SetLocalPosition({1, 1, 0});
  b->SetParent(p, false);
  // Here the local position (1, 1, 0) is what stays, so the world position becomes 1 + 1 * 2 = 3
  // and 2 + 1 * 2 = 4.
  EXPECT_EQ(b->position(), Vec3(3, 4, 0));
}

TEST(Engine, ComponentLookupOnChildrenAndParents) {
  Engine e;
  auto root = e.CreateObject("root");
  auto mid = e.CreateObject("mid");
  auto leaf = e.CreateObject("leaf");
  mid->SetParent(root);
  leaf->SetParent(mid);
  auto c = leaf->AddComponent<Counter>();
  // The component sits two levels down, so the search has to go past direct children.
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), c);
  EXPECT_EQ(leaf->GetComponentInParent<Counter>(), c);
  EXPECT_FALSE(root->GetComponent<Counter>());
  auto rc = root->AddComponent<Counter>();
  // The search upwards begins at the object itself, so leaf's own component still wins over
  // root's. From mid, which has none, it reaches root's.
  EXPECT_EQ(leaf->GetComponentInParent<Counter>(), c);
  EXPECT_EQ(root->GetComponentsInChildren<Counter>().size(), 2u);
  EXPECT_EQ(mid->GetComponentInParent<Counter>(), rc);
}

TEST(Engine, HiddenObjectsAreNotSteppedAndWakeOnShow) {
  std::vector<std::string> t;  // outlives the engine, whose teardown still reports
  Engine e;
  auto o = e.CreateObject("o");
  o->SetActive(false);
  // On a hidden object OnCreate waits until it is shown, so here the trace is set in time to
  // record it.
  auto s = o->AddComponent<Steps>();
  s->trace = &t;
  s->id = "o";
  e.Step(kDt);
  EXPECT_TRUE(t.empty());  // not even created while hidden
  o->SetActive(true);
  // Together with the earlier step about 0.037 seconds have passed, enough for one fixed step of
  // 0.02 but not for two.
  e.Step(0.02);
  EXPECT_EQ(t, (std::vector<std::string>{"o:create", "o:begin", "o:fixed", "o:frame"}));
}

TEST(Engine, FailingStepIsLoggedAndTheFrameGoesOn) {
  Engine e;
  struct Bad : Behaviour<Bad> { void OnFrame() override { throw std::runtime_error("bad frame"); } };
  LogCapture log;
  // Added before the good one, so the exception is thrown with another component still to be
  // stepped.
  e.CreateObject("bad")->AddComponent<Bad>();
  auto c = e.CreateObject("good")->AddComponent<Counter>();
  e.Step(kDt);
  EXPECT_EQ(c->frames, 1);
  EXPECT_TRUE(log.Contains("bad frame", LogLevel::error));
}

TEST(Engine, PauseAndQuitNotices) {
  std::vector<std::string> t;  // outlives the engine, whose teardown still reports
  Engine e;
  auto s = e.CreateObject("o")->AddComponent<Steps>();
  s->trace = &t;
  s->id = "o";
  e.Step(kDt);
  t.clear();
  e.NotifyPause(true);
  e.NotifyPause(false);
  e.NotifyQuit();
  EXPECT_EQ(t, (std::vector<std::string>{"o:pause", "o:resume", "o:quit"}));
  EXPECT_TRUE(e.quitRequested());
}

TEST(Events, RaiseEmptyDoesNothingAndChangesDuringRaiseAreSafe) {
  Event<int> ev;
  ev.Raise(1);
  std::vector<std::string> t;
  // Declared ahead of the first handler, which captures it by reference and needs the id that is
  // only known after the second Add.
  HandlerId second = 0;
  HandlerId first = ev.Add([&](int v) {
    t.push_back("first" + std::to_string(v));
    ev.Remove(second);                                   // removed: not called this raise
    ev.Add([&](int w) { t.push_back("late" + std::to_string(w)); });  // added: from the next raise
  });
  second = ev.Add([&](int) { t.push_back("second"); });
  ev.Raise(1);
  EXPECT_EQ(t, (std::vector<std::string>{"first1"}));
  // Without this, the next raise would also record "first2" and add another late handler.
  ev.Remove(first);
  t.clear();
  ev.Raise(2);
  EXPECT_EQ(t, (std::vector<std::string>{"late2"}));
}

TEST(Events, HandlerRemovingItselfDuringRaise) {
  Event<> ev;
  int calls = 0;
  // The handler reads its own id through the reference, and by the time it is raised Add has
  // filled it in.
  HandlerId id = 0;
  id = ev.Add([&] { ++calls; ev.Remove(id); });
  ev.Raise();
  ev.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ev.empty());
}
