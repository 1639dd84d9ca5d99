/*
 * Runs small object trees through real frames and compares the hooks they log with the exact order
 * expected. Recorder components append lines such as "A.OnUpdate" to one shared log, which the
 * fixture's Take() reads and empties, so a check sees only what happened since the last one.
 * SetActive and SetEnabled take effect at once, whereas starting, updating and destroying wait for
 * a frame. Later tests put failures and forbidden changes inside hooks and check that the frame
 * still completes.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "TestSupport.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv::test {
namespace {

using Log_ = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  // The log outlives a test, so lines left by an earlier one, or by the teardown of its engine,
  // must go first.
  void SetUp() override { HookLog().clear(); }
  // Takes what was recorded since the last call; fixed steps only when asked,
  // since how many fall in a frame is the clock's business.
  Log_ Take(bool withFixedSteps = false) {
    Log_ out;
    for (auto& line : HookLog())
      if (withFixedSteps || line.find("OnFixedStep") == std::string::npos) out.push_back(line);
    HookLog().clear();
    return out;
  }
  // On an active object OnCreate and OnEnable run inside AddComponent, before the label is set.
  // Callers therefore discard those lines with Take(), or add the recorder under an inactive
  // parent when they want to check them.
  Recorder* AddRecorder(SceneObject* o, const std::string& label) {
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
  TestEngine t;
};

TEST_F(LifecycleTest, HookOrderOfASmallHierarchy) {
  const auto& roots = t.engine.templates().LoadText("pair.json", R"({ "objects": [
    { "name": "Root", "components": [ { "type": "Recorder", "label": "A" } ],
      "children": [ { "name": "Child", "components": [ { "type": "Recorder", "label": "B" } ] } ] } ] })");
  SceneObject* root = t.engine.Instantiate(*roots.front());

  struct Stage {
    const char* what;
    std::function<void()> act;
    Log_ expected;
  };
  // The stages build on each other, so their order matters. Instantiate has already run, hence the
  // empty first action. After two frames 0.033 s have passed, which holds one 0.02 s step. The
  // destroy stages log no second OnDisable because the tree is already inactive, and for the same
  // reason the last frame brings no updates.
  std::vector<Stage> stages = {
      {"instantiate", [] {}, {"A.OnCreate", "B.OnCreate", "A.OnEnable", "B.OnEnable"}},
      // 1/60 s does not fill a 0.02 s step yet.
      {"first frame", [&] { t.Frames(1); },
       {"A.OnStart", "B.OnStart", "A.OnUpdate", "B.OnUpdate", "A.OnLateUpdate", "B.OnLateUpdate"}},
      {"frame", [&] { t.Frames(1); },
       {"A.OnFixedStep", "B.OnFixedStep", "A.OnUpdate", "B.OnUpdate", "A.OnLateUpdate", "B.OnLateUpdate"}},
      {"disable", [&] { root->SetActive(false); }, {"A.OnDisable", "B.OnDisable"}},
      {"destroy, same frame", [&] { t.engine.Destroy(root); }, {}},
      {"destroy, end of frame", [&] { t.Frames(1); }, {"A.OnDestroy", "B.OnDestroy"}},
  };
  for (auto& stage : stages) {
    stage.act();
    EXPECT_EQ(Take(true), stage.expected) << stage.what;
  }
}

TEST_F(LifecycleTest, ActivationEdgeCases) {
  // A child under an inactive parent is not created until the parent becomes active.
  SceneObject* parent = t.engine.CreateObject("Parent");
  // Must come before the recorder is added, or C would be created at once.
  parent->SetActive(false);
  SceneObject* child = t.engine.CreateObject("Child", parent);
  AddRecorder(child, "C");
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Log_{"C.OnCreate", "C.OnEnable"}));
  // Uses up the one-time OnStart, which would otherwise appear in the next check.
  t.Frames(1);
  Take();

  // Reactivation: enable again, but no second creation or first frame.
  parent->SetActive(false);
  parent->SetActive(true);
  t.Frames(1);
  EXPECT_EQ(Take(), (Log_{"C.OnDisable", "C.OnEnable", "C.OnUpdate", "C.OnLateUpdate"}));

  // A child that is itself inactive stays asleep when its parent wakes.
  SceneObject* sleeper = t.engine.CreateObject("Sleeper", parent);
  // Switched off before the recorder is added, so not even S.OnCreate may reach the log.
  sleeper->SetActive(false);
  AddRecorder(sleeper, "S");
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Log_{"C.OnDisable", "C.OnEnable"}));
  EXPECT_FALSE(sleeper->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
  SceneObject* o = t.engine.CreateObject("O");
  auto* r = o->AddComponent<Recorder>();
  r->label = "R";
  Take();
  r->SetEnabled(false);
  t.Frames(2);
  EXPECT_EQ(Take(), (Log_{"R.OnDisable"}));  // queued start is dropped while disabled
  r->SetEnabled(true);
  EXPECT_EQ(Take(), (Log_{"R.OnEnable"}));
  t.Frames(1);
  EXPECT_EQ(Take(), (Log_{"R.OnStart", "R.OnUpdate", "R.OnLateUpdate"}));
}

// Hook names overloaded with other signatures, as a base of game types might have them.
struct Driven : Component {
  // Declaring this overload hides Component::OnUpdate() from name lookup in Driven, so the using
  // declaration brings it back.
  virtual void OnUpdate(float) {}
  using Component::OnUpdate;
};
struct DrivenStepper : Driven {
  void OnFixedStep() override {}
};
struct DrivenUpdater : Driven {
  void OnUpdate() override {}
};
struct DrivenBoth : Driven {
  void OnUpdate(float) override {}
  void OnUpdate() override {}
  void OnBecameVisible() override {}
};

TEST_F(LifecycleTest, PerFrameHooksAreFoundBesideOverloadsOfTheirNames) {
  // The mask is worked out from the type alone. Driven declares OnUpdate(float), which is not the
  // frame hook, so no bit is set.
  EXPECT_EQ(Component::HooksOf<Driven>(), 0u);
  EXPECT_EQ(Component::HooksOf<DrivenStepper>(), uint32_t(kHookFixedStep));
  EXPECT_EQ(Component::HooksOf<DrivenUpdater>(), uint32_t(kHookUpdate));
  EXPECT_EQ(Component::HooksOf<DrivenBoth>(), uint32_t(kHookUpdate | kHookVisibility));
  // Recorder also logs OnCreate, OnStart and others, but such one-time hooks have no bit in the
  // mask.
  EXPECT_EQ(Component::HooksOf<Recorder>(), uint32_t(kHookUpdate | kHookFixedStep | kHookLateUpdate));
}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameStartOnTheNextOne) {
  struct Spawner : Component {
    const SceneObject* source = nullptr;
    void OnUpdate() override {
      if (source) Engine::Current()->Instantiate(*source);
      source = nullptr;
    }
  };
  const auto& roots = t.engine.templates().LoadText(
      "late.json", R"({ "objects": [ { "name": "Late", "components": [ { "type": "Recorder", "label": "L" } ] } ] })");
  t.engine.CreateObject("S")->AddComponent<Spawner>()->source = roots.front().get();
  t.Frames(1);
  // The copy is created inside OnUpdate, yet gets no OnLateUpdate in that same frame.
  EXPECT_EQ(Take(), (Log_{"L.OnCreate", "L.OnEnable"}));
  t.Frames(1);
  EXPECT_EQ(Take(), (Log_{"L.OnStart", "L.OnUpdate", "L.OnLateUpdate"}));
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  SceneObject* bad = t.engine.CreateObject("Level");
  SceneObject* pin = t.engine.CreateObject("Pin", bad);
  AddRecorder(pin, "X")->throwOnUpdate = true;
  AddRecorder(t.engine.CreateObject("Other"), "Y");
  Take();
  t.Frames(2);
  Log_ seen = Take();
  // Throwing in OnUpdate does not disable X: it still gets OnLateUpdate in both frames and throws
  // again in the second, which makes two exceptions.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Y.OnLateUpdate"), 2);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "X.OnLateUpdate"), 2);
  EXPECT_EQ(log.Count(LogType::Exception), 2);
  EXPECT_TRUE(log.Contains(LogType::Exception, "Level/Pin (Recorder).OnUpdate: boom"));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  SceneObject* o = t.engine.CreateObject("O");
  Recorder* r = AddRecorder(o, "R");
  t.Frames(1);
  Take();
  // This only queues the destruction, so R still gets a full round of updates before its last two
  // hooks.
  t.engine.Destroy(r);
  t.Frames(1);
  EXPECT_EQ(Take(), (Log_{"R.OnUpdate", "R.OnLateUpdate", "R.OnDisable", "R.OnDestroy"}));
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(t.engine.FindObject("O"), o);
}

// Runs an action from its disable or destroy hook, as its object is destroyed.
struct DyingHook : Component {
  std::function<void()> act;
  // Selects which of the two hooks runs act; the other does nothing.
  bool inDisable = false;
  void OnDisable() override {
    if (inDisable && act) act();
  }
  void OnDestroy() override {
    if (!inDisable && act) act();
  }
};

TEST_F(LifecycleTest, HooksOfADyingObjectCannotSaveOrReviveAnyPartOfIt) {
  struct Case {
    const char* what;
    bool inDisable;
    std::function<void(SceneObject& root, SceneObject& kid, SceneObject& outsider)> act;
    // Whether the attempt must log an "is being destroyed" error. Switching the object off and on
    // is ignored without one.
    bool refusedMove = true;
  };
  const std::vector<Case> cases = {
      {"a child moved to the root", false, [](SceneObject&, SceneObject& kid, SceneObject&) { kid.SetParent(nullptr); }},
      {"a child moved to the root on disable", true,
       [](SceneObject&, SceneObject& kid, SceneObject&) { kid.SetParent(nullptr); }},
      {"a child kept alive", false, [](SceneObject&, SceneObject& kid, SceneObject&) { kid.KeepAlive(); }},
      {"an outsider moved in", false, [](SceneObject& root, SceneObject&, SceneObject& o) { o.SetParent(&root); }},
      {"the object switched off and on", true,
       [](SceneObject& root, SceneObject&, SceneObject&) {
         root.SetActive(false);
         root.SetActive(true);
       },
       false},
  };
  for (const Case& c : cases) {
    TestEngine e;
    LogCapture log;
    SceneObject* root = e.engine.CreateObject("Dying");
    AddRecorder(root, "A");
    auto* hook = root->AddComponent<DyingHook>();
    SceneObject* kid = e.engine.CreateObject("Kid", root);
    AddRecorder(kid, "B");
    SceneObject* outsider = e.engine.CreateObject("Outsider");
    // A Ref rather than a pointer, since it reads null if the outsider is wrongly destroyed along
    // with the root.
    Ref<Recorder> outsiderRecorder(AddRecorder(outsider, "C"));
    hook->inDisable = c.inDisable;
    hook->act = [&, root, kid, outsider] { c.act(*root, *kid, *outsider); };
    e.Frames(1);
    Take();
    Ref<SceneObject> kidRef(kid);
    e.engine.Destroy(root);
    e.Frames(1);
    // Objects stay live until the end of the frame, so update lines, C's among them, are mixed in.
    // Dropping names that contain "Update" leaves just the end of life: the whole tree is
    // disabled, parent first, before any of it is destroyed.
    Log_ lifecycle;
    for (const auto& line : Take())
      if (line.find("Update") == std::string::npos) lifecycle.push_back(line);
    EXPECT_EQ(lifecycle, (Log_{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"})) << c.what;
    EXPECT_FALSE(kidRef) << c.what;
    EXPECT_EQ(log.Contains(LogType::Error, "is being destroyed"), c.refusedMove) << c.what;
    std::vector<std::string> roots;
    for (const auto& r : e.engine.roots()) roots.push_back(r->name());
    EXPECT_EQ(roots, std::vector<std::string>{"Outsider"}) << c.what;
    EXPECT_TRUE(outsiderRecorder && outsiderRecorder->isActiveAndEnabled()) << c.what;
    e.Frames(1);
  }
}

// A platform layer that fails in every phase, with and without a standard exception.
struct FaultySystem : EngineSystem {
  // The int, the string literal and the double do not derive from std::exception, so a handler for
  // that type alone would let them through.
  void FixedStep(float) override { throw 7; }
  void SampleInput() override { throw std::runtime_error("no input"); }
  void Update() override { throw "text"; }
  void Render() override { throw 1.5; }
};

TEST_F(LifecycleTest, AFailingSystemOrSceneListenerIsLoggedAndTheFrameGoesOn) {
  Engine* outer = Engine::Current();
  {
    TestEngine inner;
    FaultySystem faulty;
    inner.engine.AddSystem(&faulty);
    AddRecorder(inner.engine.CreateObject("O"), "R");
    std::vector<std::string> heard;
    inner.engine.scenes().AddLoadedListener([](const std::string&) { throw 3; });
    inner.engine.scenes().AddLoadedListener([&](const std::string& scene) { heard.push_back(scene); });
    ASSERT_TRUE(inner.engine.scenes().LoadScene("Second"));
    LogCapture log;
    // Another engine is current meanwhile; each frame of this one gives it back.
    TestEngine other;
    // Two frames are needed, since the first is too short for a fixed step and FixedStep would not
    // be called. The pending scene load completes in the first, where the second listener must
    // hear of it although the one before it throws.
    EXPECT_NO_THROW(inner.Frames(2));
    EXPECT_EQ(Engine::Current(), &other.engine);
    EXPECT_EQ(heard, std::vector<std::string>{"Second"});
    Log_ seen = Take();
    // The count of 2 shows that the scene's objects are in place before the updates of the frame
    // that completes the load.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "title.OnLateUpdate"), 2);
    for (const char* phase : {"FixedStep", "SampleInput", "Update", "Render"})
      EXPECT_TRUE(log.Contains(LogType::Exception, std::string("FaultySystem.") + phase)) << phase;
    EXPECT_TRUE(log.Contains(LogType::Exception, "scene \"Second\" loaded"));
    // Locals are destroyed in reverse order, so faulty goes before inner; left registered, it
    // would be a dangling pointer in the engine during shutdown.
    inner.engine.RemoveSystem(&faulty);
  }
  EXPECT_EQ(Engine::Current(), outer);
}

}  // namespace
}  // namespace dv::test
