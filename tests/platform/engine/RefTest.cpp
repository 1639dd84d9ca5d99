/*
 * Checks that a Ref follows its target's lifetime: it reads null once the target is gone, throws
 * when dereferenced while null, and compares by target. Destruction is deferred, so the tests run
 * a frame between Destroy and the null checks.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "TestSupport.h"

namespace dv::test {
namespace {

struct Holder : Component {
  // Static, so it outlives any engine and must become null by itself when the component dies.
  static inline Ref<Holder> Instance;
  void OnCreate() override { Instance = this; }
};

TEST(RefTest, ADestroyedTargetReadsNullAtTheEndOfTheFrameNotBefore) {
  TestEngine t;
  SceneObject* o = t.engine.CreateObject("Target");
  SceneObject* child = t.engine.CreateObject("Child", o);
  auto* holder = o->AddComponent<Holder>();
  Ref<SceneObject> toObject = o;
  Ref<SceneObject> toChild = child;
  Ref<Transform> toTransform = &child->transform();
  Ref<Holder> toComponent = holder;
  Ref<Holder> copy = toComponent;
  ASSERT_EQ(Holder::Instance, holder);

  // Queues the whole tree. The refs to the child, its transform and the component must all hold
  // until the frame ends, then turn null without being assigned.
  t.engine.Destroy(o);
  EXPECT_TRUE(toObject && toChild && toTransform && toComponent && Holder::Instance);
  t.Frames(1);
  EXPECT_FALSE(toObject);
  EXPECT_FALSE(toChild);
  EXPECT_FALSE(toTransform);
  EXPECT_FALSE(toComponent);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(Holder::Instance);  // a static access point does not dangle
  EXPECT_TRUE(toObject == nullptr);
  EXPECT_TRUE(toObject == Ref<SceneObject>());
}

TEST(RefTest, DereferencingANullRefIsAReportedError) {
  Ref<SceneObject> empty;
  EXPECT_THROW(empty->name(), NullReferenceError);
  try {
    (void)empty->name();
  } catch (const NullReferenceError& e) {
    // The message names the type of the missing target, the one clue when there is no object path.
    EXPECT_NE(std::string(e.what()).find("dv::SceneObject"), std::string::npos);
  }

  // Inside a hook it is logged with the object's path and the game goes on.
  struct Careless : Component {
    Ref<SceneObject> target;
    // target is never assigned, so this throws on the first update.
    void OnUpdate() override { target->SetActive(false); }
  };
  TestEngine t;
  LogCapture log;
  t.engine.CreateObject("Hero")->AddComponent<Careless>();
  t.Frames(1);
  EXPECT_TRUE(log.Contains(LogType::Exception, "Hero ("));
  EXPECT_TRUE(log.Contains(LogType::Exception, "null reference"));
}

TEST(RefTest, RefsCompareByTarget) {
  TestEngine t;
  SceneObject* a = t.engine.CreateObject("A");
  SceneObject* b = t.engine.CreateObject("B");
  Ref<SceneObject> ra1 = a, ra2 = a, rb = b;
  EXPECT_TRUE(ra1 == ra2);
  EXPECT_FALSE(ra1 == rb);
  EXPECT_TRUE(ra1 == a);
  // Assignment points ra2 at b; the object a is not changed.
  ra2 = rb;
  EXPECT_TRUE(ra2 == b);
}

}  // namespace
}  // namespace dv::test
