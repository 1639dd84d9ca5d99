/*
 * Runs small physics worlds and checks which trigger and collision hooks fire, how often, in what
 * order and with what data. Each test builds a fresh TestEngine, places colliders and bodies, and
 * hangs a ContactLog on the objects whose reports matter. It then advances fixed steps and
 * compares the logs with exact lists or counts. Small helper components act from inside a hook
 * (destroying, retyping, throwing, making an extension) to prove that the step survives changes
 * made while it is reporting. Logs and helpers must be attached before the step in which the
 * contact begins, because an enter is told once.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestSupport.h"
#include "platform/engine/Reflection.h"

namespace dv::test {
namespace {

// One row of the pair table: what moves, what waits, and whether a report is due. The same
// expected number is checked on both sides, so a row cannot describe a pair that tells only one of
// them.
struct PairCase {
  const char* what;
  RigidBodyType moverType;  // starts at x = -3 and moves right at 4 units per second
  bool moverTrigger;
  RigidBodyType targetType;  // waits at the origin (no body at all for nullopt-like "ground")
  // When false, targetType is not read and the target is a bare collider. Such rows must report
  // just as those with a static body do.
  bool targetHasBody;
  bool targetTrigger;
  int expected;  // enters each side hears
};

TEST(ContactTest, WhichPairsReportTriggerEnterEachExactlyOnceOnBothSides) {
  // One trigger in the pair is enough for a report, even when neither body is dynamic. The last
  // row is the counterexample: two kinematic bodies without a trigger tell nobody anything.
  const std::vector<PairCase> cases = {
      {"dynamic trigger meets static collider", RigidBodyType::Dynamic, true, RigidBodyType::Static, true, false, 1},
      {"dynamic body meets static trigger", RigidBodyType::Dynamic, false, RigidBodyType::Static, true, true, 1},
      {"dynamic trigger meets a collider without a body", RigidBodyType::Dynamic, true, RigidBodyType::Static, false,
       false, 1},
      {"dynamic trigger meets static trigger", RigidBodyType::Dynamic, true, RigidBodyType::Static, false, true, 1},
      {"dynamic trigger meets dynamic body", RigidBodyType::Dynamic, true, RigidBodyType::Dynamic, true, false, 1},
      {"kinematic trigger meets kinematic body", RigidBodyType::Kinematic, true, RigidBodyType::Kinematic, true, false,
       1},
      {"kinematic trigger meets static body", RigidBodyType::Kinematic, true, RigidBodyType::Static, true, false, 1},
      {"kinematic trigger meets a collider without a body", RigidBodyType::Kinematic, true, RigidBodyType::Static,
       false, false, 1},
      {"kinematic body meets static trigger", RigidBodyType::Kinematic, false, RigidBodyType::Static, true, true, 1},
      {"kinematic trigger meets kinematic trigger", RigidBodyType::Kinematic, true, RigidBodyType::Kinematic, true,
       true, 1},
      {"kinematic body meets kinematic body, no trigger", RigidBodyType::Kinematic, false, RigidBodyType::Kinematic,
       true, false, 0},
  };
  for (const PairCase& c : cases) {
    // A new engine for each row, so no body or running contact from an earlier row can add to the
    // counts.
    TestEngine t;
    SceneObject* mover = MakeObject(t.engine, "Mover", {-3, 0});
    RigidBody* rb = AddBody(mover, c.moverType, 0);
    AddBox(mover, {1, 1}, c.moverTrigger);
    auto* moverLog = mover->AddComponent<ContactLog>();
    SceneObject* target = MakeObject(t.engine, "Target", {0, 0});
    if (c.targetHasBody) AddBody(target, c.targetType, 0);
    AddBox(target, {1, 1}, c.targetTrigger);
    auto* targetLog = target->AddComponent<ContactLog>();
    rb->SetVelocity({4, 0});
    // The 1-unit boxes start 3 apart, so the gap is 2 units. At 4 units per second and 0.02
    // seconds a step they touch after about 25 steps, and a mover that passes through ends near x
    // = 5, clear of the target.
    Steps(t, 100);  // passes through (triggers) or stops against it
    // The || binds before the ?:, so a trigger on either side makes the kind "Trigger:". Only the
    // row without triggers looks for "Collision:", and expects none.
    std::string kind = c.moverTrigger || c.targetTrigger ? "Trigger:" : "Collision:";
    EXPECT_EQ(moverLog->Count(kind + "Target"), c.expected) << c.what;
    EXPECT_EQ(targetLog->Count(kind + "Mover"), c.expected) << c.what;
    // The total must equal the count of the expected kind, so a stray report of the other kind or
    // from another object fails too.
    EXPECT_EQ(moverLog->heard.size(), size_t(c.expected)) << c.what;
    EXPECT_EQ(targetLog->heard.size(), size_t(c.expected)) << c.what;
  }
}

// The two 1-unit triggers lie 0.2 apart and overlap from the start, so only their being static
// keeps them silent. The loop covers explicit static bodies as well as colliders without a body.
TEST(ContactTest, TwoStaticCollidersNeverReport) {
  for (bool bodies : {true, false}) {
    TestEngine t;
    SceneObject* a = MakeObject(t.engine, "A", {0, 0});
    if (bodies) AddBody(a, RigidBodyType::Static);
    AddBox(a, {1, 1}, true);
    auto* la = a->AddComponent<ContactLog>();
    SceneObject* b = MakeObject(t.engine, "B", {0.2f, 0});
    if (bodies) AddBody(b, RigidBodyType::Static);
    AddBox(b, {1, 1}, true);
    auto* lb = b->AddComponent<ContactLog>();
    Steps(t, 20);
    EXPECT_TRUE(la->heard.empty());
    EXPECT_TRUE(lb->heard.empty());
  }
}

// Switches a trigger off in three ways and drops a ball through the place where it stood. A
// collider must be out of the world whether it, its object or a parent is inactive.
TEST(ContactTest, InactiveCollidersNeverReport) {
  struct Case {
    const char* what;
    // Receives both the object and its collider, so that a row can act at whichever level it
    // tests.
    std::function<void(SceneObject* target, Collider* collider)> switchOff;
  };
  const std::vector<Case> cases = {
      {"object deactivated", [](SceneObject* o, Collider*) { o->SetActive(false); }},
      {"collider disabled", [](SceneObject*, Collider* c) { c->SetEnabled(false); }},
      {"parent deactivated", [](SceneObject* o, Collider*) { o->parent()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    TestEngine t;
    SceneObject* holder = MakeObject(t.engine, "Holder", {0, 0});
    // The holder exists for the third row, which deactivates the parent and leaves the target
    // itself untouched.
    SceneObject* target = MakeObject(t.engine, "Target", {0, 0}, holder);
    Collider* collider = AddBox(target, {1, 1}, true);
    auto* targetLog = target->AddComponent<ContactLog>();
    c.switchOff(target, collider);
    // Checked before any step runs: switching off takes the collider out at once, for queries as
    // well as for contacts.
    EXPECT_FALSE(collider->inWorld()) << c.what;
    EXPECT_FALSE(Physics::OverlapPoint({0, 0})) << c.what;

    SceneObject* ball = MakeObject(t.engine, "Ball", {0, 2});
    AddBody(ball, RigidBodyType::Dynamic);
    AddCircle(ball, 0.25f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    Steps(t, 60);
    EXPECT_TRUE(ballLog->heard.empty()) << c.what;
    EXPECT_TRUE(targetLog->heard.empty()) << c.what;
    // Proves that the ball really crossed the spot, since silence would mean nothing had it never
    // got there. Under gravity of 9.81, 60 steps are 1.2 seconds and a fall of about 7 units, from
    // 2 to about -5.
    EXPECT_LT(ball->transform().position().y, -2.0f) << c.what << ": fell through";
  }
}

// Drops a ball on bodiless ground and compares the two Collision records. They describe one
// contact from opposite sides, so normal and relative velocity change sign between them.
TEST(ContactTest, ACollisionTellsBothSidesWhereAndHowFast) {
  TestEngine t;
  SceneObject* ground = MakeObject(t.engine, "Ground", {0, 0});
  AddBox(ground, {10, 1});
  auto* groundLog = ground->AddComponent<ContactLog>();
  SceneObject* ball = MakeObject(t.engine, "Ball", {0, 3});
  RigidBody* rb = AddBody(ball, RigidBodyType::Dynamic);
  AddCircle(ball, 0.5f);
  auto* ballLog = ball->AddComponent<ContactLog>();
  Steps(t, 100);
  // Must stop the test on failure, because front() on an empty list below is undefined. The exact
  // list also shows that resting adds nothing: the fall takes about 32 of the 100 steps and the
  // ball lies there for the others.
  ASSERT_EQ(ballLog->heard, std::vector<std::string>{"Collision:Ground"});
  ASSERT_EQ(groundLog->heard, std::vector<std::string>{"Collision:Ball"});
  const Collision& fromBall = ballLog->collisions.front();
  EXPECT_EQ(fromBall.object, ground);
  // The ground has a collider but no body, so the record names the object and leaves the body
  // null.
  EXPECT_EQ(fromBall.rigidBody, nullptr);
  EXPECT_EQ(fromBall.ownCollider, ball->GetComponent<Collider>());
  // The ground is 1 high and centred on 0, so its top, where they touch, is at 0.5.
  EXPECT_NEAR(fromBall.point.y, 0.5f, 0.05f);
  EXPECT_GT(fromBall.normal.y, 0.9f);  // pushes the ball up
  // The ball's underside falls from 2.5 to 0.5. Two units under gravity of 9.81 give about 6.3
  // units per second, so the bound of 3 leaves ample room while still ruling out a speed read
  // after the bounce or at rest.
  EXPECT_LT(fromBall.relativeVelocity.y, -3.0f);
  const Collision& fromGround = groundLog->collisions.front();
  EXPECT_EQ(fromGround.rigidBody, rb);
  EXPECT_LT(fromGround.normal.y, -0.9f);
  EXPECT_GT(fromGround.relativeVelocity.y, 3.0f);
  // Resting there begins nothing new.
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);
}

// A trigger on a child without a body belongs to the body above it. Its contacts are told to the
// child and to the body's object, while the other side hears of the child alone.
TEST(ContactTest, AChildColliderTellsItsOwnObjectAndItsBodysObject) {
  TestEngine t;
  SceneObject* pin = MakeObject(t.engine, "Pin", {-3, 0});
  RigidBody* rb = AddBody(pin, RigidBodyType::Kinematic);
  AddBox(pin, {2, 0.25f});
  auto* pinLog = pin->AddComponent<ContactLog>();
  SceneObject* head = MakeObject(t.engine, "Head", {-1.9f, 0}, pin);
  Collider* headTrigger = AddBox(head, {0.2f, 0.2f}, true);
  auto* headLog = head->AddComponent<ContactLog>();
  // The head has no body of its own, so its collider attaches to the one on its parent.
  EXPECT_EQ(headTrigger->attachedRigidBody(), rb);

  SceneObject* other = MakeObject(t.engine, "OtherPin", {1, 0});
  AddBody(other, RigidBodyType::Kinematic);
  AddBox(other, {0.25f, 3});
  auto* otherLog = other->AddComponent<ContactLog>();

  // The head spans -2.0 to -1.8 and meets the end of the pin at -2. These steps at rest show that
  // colliders of one body do not report each other.
  Steps(t, 5);
  EXPECT_TRUE(headLog->heard.empty()) << "the head never reports its own pin";
  rb->SetVelocity({4, 0});
  // In 40 steps the pin travels 3.2 units. The head's leading edge goes from -1.8 to 1.4 and
  // passes the other pin's near side at 0.875. The pin's own box reaches it too, ending at 1.2,
  // but two solid kinematic colliders report nothing.
  Steps(t, 40);
  EXPECT_EQ(headLog->heard, std::vector<std::string>{"Trigger:OtherPin"});
  EXPECT_EQ(pinLog->heard, std::vector<std::string>{"Trigger:OtherPin"});
  // One entry, naming the object that holds the trigger. A second entry for the pin would mean
  // that the pair was told once per listener.
  EXPECT_EQ(otherLog->heard, std::vector<std::string>{"Trigger:Head"});
  // The pin moved with its velocity and its object followed.
  EXPECT_GT(pin->transform().position().x, -2.0f);
}

// Several enters of one step must come in a fixed order, taken from creation and not from
// position. The whole setup runs twice in separate engines to show that the order repeats.
TEST(ContactTest, EntersArriveInTheOrderTheCollidersWereCreated) {
  std::vector<std::string> first;
  for (int run = 0; run < 2; ++run) {
    TestEngine t;
    std::vector<std::string> journal;
    // Three triggers on a row, created right to left, and a bar that sweeps over them all at once.
    for (int i = 2; i >= 0; --i) {
      // T2 is made first and T0 last, so creation order is the reverse of order by x and the two
      // cannot be confused.
      SceneObject* o = MakeObject(t.engine, "T" + std::to_string(i), {float(i), 0});
      AddBox(o, {0.5f, 0.5f}, true);
      o->AddComponent<ContactLog>()->journal = &journal;
    }
    SceneObject* bar = MakeObject(t.engine, "Bar", {1, 3});
    RigidBody* rb = AddBody(bar, RigidBodyType::Dynamic, 0);
    // The bar spans x from -1 to 3, over all three triggers, and falls level, so it meets them in
    // the same step.
    AddBox(bar, {4, 0.5f});
    bar->AddComponent<ContactLog>()->journal = &journal;
    rb->SetVelocity({0, -10});
    Steps(t, 30);
    // Pairs follow creation, T2, T1, T0, and within a pair the trigger hears before the bar. The
    // shared journal is what makes the order across objects visible.
    EXPECT_EQ(journal, (std::vector<std::string>{"T2<-Trigger:Bar", "Bar<-Trigger:T2", "T1<-Trigger:Bar",
                                                 "Bar<-Trigger:T1", "T0<-Trigger:Bar", "Bar<-Trigger:T0"}));
    // The first run only supplies the reference; the comparison below has weight in the second.
    if (run == 0) first = journal;
    EXPECT_EQ(journal, first);
  }
}

// Destroys a chosen object immediately, from inside the enter hook, while the physics world is
// still handing out reports. With no victim set it only counts.
class Remover : public Component {
 public:
  Ref<SceneObject> victim;
  int heard = 0;
  void OnTriggerEnter(Collider& other) override {
    ++heard;
    if (victim) object().engine()->DestroyImmediate(victim.Get());
  }
};

// A platform layer made on first use, from inside a contact report.
struct LateSystem : EngineSystem {
  explicit LateSystem(Engine&) {}
  // Shows that a system added in the middle of a step is later stepped itself.
  int steps = 0;
  void FixedStep(float) override { ++steps; }
};

// Asks for the extension on every enter; the first request has to create it while the engine is
// walking its systems.
class ExtensionMaker : public Component {
 public:
  void OnTriggerEnter(Collider&) override { object().engine()->Extension<LateSystem>(); }
};

// Pulses its object's scale every step, as an animation would.
class Pulse : public Component {
 public:
  int step = 0;
  void OnFixedStep() override {
    // Cycles through 1.0, 1.1, 1.2, 1.3, 1.4 and back. The remainder is taken on the integer, so
    // step 7 gives 7 % 5 = 2 and a scale of 1.2.
    float s = 1.0f + 0.1f * float(step++ % 5);
    object().transform().SetLocalScale({s, s, 1});
  }
};

// Takes the first body that touches it: makes it kinematic, as a hero takes a sword.
class Taker : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    // A collider without a body has nothing to retype and is left alone.
    if (RigidBody* rb = other.attachedRigidBody()) {
      rb->SetBodyType(RigidBodyType::Kinematic);
      // Neither gravity nor contacts slow a kinematic body, so speed left over from the fall would
      // carry it on out of the hand.
      rb->SetVelocity({0, 0});
    }
  }
};

// Stands for a hook that fails. The test looks for this exact text in the log.
class Thrower : public Component {
 public:
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("hook failed"); }
};

// While one ball's enter is being told, both balls vanish: the one in the current report and the
// one whose report is still waiting. Reports that name a destroyed object must be dropped.
TEST(ContactTest, AHookThatDestroysTheOtherSideAtOnceLeavesTheWorldSound) {
  TestEngine t;
  SceneObject* zone = MakeObject(t.engine, "Zone", {0, 0});
  AddBox(zone, {2, 2}, true);
  auto* remover = zone->AddComponent<Remover>();
  // Two balls enter in the same step; the first hook destroys both.
  std::vector<ContactLog*> logs;
  for (int i = 0; i < 2; ++i) {
    // The balls start at the same height, at x -0.5 and 0.5, so they reach the 2-wide zone
    // together.
    SceneObject* ball = MakeObject(t.engine, "Ball" + std::to_string(i), {-0.5f + i, 3});
    AddBody(ball, RigidBodyType::Dynamic);
    AddCircle(ball, 0.25f);
    logs.push_back(ball->AddComponent<ContactLog>());
  }
  // Set only now because the lookup by name needs the balls to exist. The two removers sit on one
  // zone, so a single enter calls both.
  remover->victim = t.engine.FindObject("Ball1");
  auto* second = zone->AddComponent<Remover>();
  second->victim = t.engine.FindObject("Ball0");
  Steps(t, 60);
  EXPECT_EQ(t.engine.FindObject("Ball0"), nullptr);
  EXPECT_EQ(t.engine.FindObject("Ball1"), nullptr);
  EXPECT_EQ(PhysicsWorld::Of(t.engine).bodyCount(), 0);
  // The zone's own collider is the one left.
  EXPECT_EQ(PhysicsWorld::Of(t.engine).colliderCount(), 1);
  // The world must still step after losing bodies in the middle of its reports.
  Steps(t, 10);
}

// Uses the deferred Destroy, unlike Remover: the object lives on to the end of the frame, so the
// other hooks of the same report can still run on it.
class SelfDestroyer : public Component {
 public:
  void OnTriggerEnter(Collider&) override { Destroy(&object()); }
};

// A frame may hold several fixed steps, and the destroyed zone object exists until the frame ends.
// Its collider must nevertheless meet nobody after the first enter.
TEST(ContactTest, ATriggerThatDestroysItselfIsEnteredOnceInASlowFrame) {
  TestEngine t;
  std::vector<std::string> journal;
  SceneObject* zone = MakeObject(t.engine, "Zone", {0, 0});
  AddBox(zone, {2, 2}, true);
  zone->AddComponent<SelfDestroyer>();
  zone->AddComponent<ContactLog>()->journal = &journal;
  // Three balls that reach the zone in one frame, the first two in the same step.
  for (int i = 0; i < 3; ++i) {
    // The zone's top is at 1. The first two balls have their underside at 1.05 and the third at
    // 1.65. At 0.2 units a step that is one step for the pair and four for the last, all within
    // the frame.
    SceneObject* ball = MakeObject(t.engine, "Ball" + std::to_string(i), {-0.6f + 0.6f * i, i < 2 ? 1.3f : 1.9f});
    AddBody(ball, RigidBodyType::Dynamic, 0)->SetVelocity({0, -10});
    AddCircle(ball, 0.25f);
    ball->AddComponent<ContactLog>()->journal = &journal;
  }
  t.Frames(1, 0.1);  // five fixed steps
  // The pair being told is finished on both sides, Zone and then Ball0. Ball1, due in the same
  // step, and Ball2, due later, are dropped.
  EXPECT_EQ(journal, (std::vector<std::string>{"Zone<-Trigger:Ball0", "Ball0<-Trigger:Zone"}));
  EXPECT_EQ(t.engine.FindObject("Zone"), nullptr);
}

// Marking an object for destruction takes its colliders, and those of its children, out of the
// world before the object itself goes. A child moved out in time comes back.
TEST(ContactTest, AnObjectMarkedForDestructionLeavesTheWorldAtOnce) {
  TestEngine t;
  SceneObject* floor = MakeObject(t.engine, "Floor", {0, 0});
  AddBox(floor, {6, 1}, true);
  auto* floorLog = floor->AddComponent<ContactLog>();
  SceneObject* crate = MakeObject(t.engine, "Crate", {-1, 1.5f});
  AddBody(crate, RigidBodyType::Dynamic, 0)->SetVelocity({0, -10});
  AddBox(crate, {0.5f, 0.5f});
  // A child with a body of its own, taken out of the crate before the frame ends.
  SceneObject* bird = MakeObject(t.engine, "Bird", {1, 1.5f}, crate);
  AddBody(bird, RigidBodyType::Kinematic)->SetVelocity({0, -10});
  Collider* birdCollider = AddCircle(bird, 0.25f);
  Steps(t, 1);
  // One step at 10 units per second moves the crate from 1.5 to 1.3, so this point is its centre.
  // It proves that the crate was in the world before the mark.
  ASSERT_TRUE(Physics::OverlapPoint({-1, 1.3f}));

  t.engine.Destroy(crate);
  EXPECT_FALSE(Physics::OverlapPoint({-1, 1.3f}));
  EXPECT_FALSE(birdCollider->inWorld());
  // Even a collider added or switched on now stays out.
  AddBox(crate, {1, 1}, true);
  // Reactivating would normally put colliders into the world; the mark has to win over it.
  crate->SetActive(false);
  crate->SetActive(true);
  EXPECT_FALSE(Physics::OverlapPoint({-1, 1.3f}));
  // No longer below the crate when the frame ends, the bird is not destroyed with it and its
  // collider may return.
  bird->SetParent(nullptr);
  t.Frames(1, 0.1);
  // The crate's underside was 0.55 above the floor, three steps away, and the frame runs five. Its
  // absence here means that it had left, not that it was too slow.
  EXPECT_EQ(floorLog->heard, std::vector<std::string>{"Trigger:Bird"});
  EXPECT_TRUE(birdCollider->inWorld());
  EXPECT_EQ(t.engine.FindObject("Crate"), nullptr);
}

// A change of shape or body type may make the world rebuild what it holds for a collider. A pair
// that overlaps throughout must not hear a second enter because of it.
TEST(ContactTest, ReshapingOrRetypingWhileTouchingBeginsNothingNew) {
  TestEngine t;
  SceneObject* zone = MakeObject(t.engine, "Zone", {0, 0});
  AddBox(zone, {2, 2}, true);
  zone->AddComponent<Pulse>();
  auto* zoneLog = zone->AddComponent<ContactLog>();
  SceneObject* ball = MakeObject(t.engine, "Ball", {0, 0});
  AddBody(ball, RigidBodyType::Dynamic, 0);
  AddCircle(ball, 0.25f);
  ball->AddComponent<Pulse>();
  auto* ballLog = ball->AddComponent<ContactLog>();
  // Both scales change on each of the 30 steps, six full cycles, while the ball stays inside the
  // zone.
  Steps(t, 30);
  EXPECT_EQ(zoneLog->heard, std::vector<std::string>{"Trigger:Ball"});
  EXPECT_EQ(ballLog->heard, std::vector<std::string>{"Trigger:Zone"});

  // Falling into a hand that turns it kinematic: the pair goes on, told once.
  SceneObject* hand = MakeObject(t.engine, "Hand", {5, 0});
  AddBody(hand, RigidBodyType::Kinematic);
  AddBox(hand, {1, 1}, true);
  hand->AddComponent<Taker>();
  auto* handLog = hand->AddComponent<ContactLog>();
  SceneObject* sword = MakeObject(t.engine, "Sword", {5, 2});
  RigidBody* swordBody = AddBody(sword, RigidBodyType::Dynamic);
  AddBox(sword, {0.2f, 1});
  auto* swordLog = sword->AddComponent<ContactLog>();
  // The sword's lower end falls from 1.5 to the hand's top at 0.5. That one unit takes about 23
  // steps, so the others run with the sword already held.
  Steps(t, 40);
  EXPECT_TRUE(swordBody->isKinematic());
  EXPECT_EQ(handLog->heard, std::vector<std::string>{"Trigger:Sword"});
  EXPECT_EQ(swordLog->heard, std::vector<std::string>{"Trigger:Hand"});
  swordBody->SetBodyType(RigidBodyType::Dynamic);
  // Without gravity the sword stays in the hand, so the return to dynamic is tested on an unbroken
  // overlap.
  swordBody->SetGravityScale(0);
  Steps(t, 10);
  EXPECT_EQ(handLog->heard.size(), 1u);
  // Leaving and coming back is a new overlap.
  sword->transform().SetPosition({5, 5, 0});
  // The steps between the two moves are needed: contacts are updated in a step, so moving away and
  // straight back would never count as leaving.
  Steps(t, 2);
  sword->transform().SetPosition({5, 0, 0});
  Steps(t, 2);
  EXPECT_EQ(handLog->heard.size(), 2u);
}

TEST(ContactTest, AHookMayMakeANewEngineExtension) {
  // Declared before the engine because locals are destroyed in reverse order: the engine, which
  // holds plain pointers to these systems, goes first.
  std::vector<std::unique_ptr<LateSystem>> others;
  TestEngine t;
  // Systems before and after the physics world, so that the list grows while the
  // physics step runs and others still follow it.
  for (int i = 0; i < 3; ++i) {
    // Asking for the world here puts it after two of the systems and before the third.
    if (i == 2) PhysicsWorld::Of(t.engine);
    others.push_back(std::make_unique<LateSystem>(t.engine));
    t.engine.AddSystem(others.back().get());
  }
  SceneObject* zone = MakeObject(t.engine, "Zone", {0, 0});
  AddBox(zone, {2, 2}, true);
  zone->AddComponent<ExtensionMaker>();
  SceneObject* ball = MakeObject(t.engine, "Ball", {0, 1.5f});
  AddBody(ball, RigidBodyType::Dynamic);
  AddCircle(ball, 0.25f);
  // The ball's underside is 0.25 above the zone, a fall of about 12 steps. The rest give the new
  // extension time to be stepped.
  Steps(t, 30);
  ASSERT_NE(t.engine.FindExtension<LateSystem>(), nullptr);
  EXPECT_GT(t.engine.FindExtension<LateSystem>()->steps, 0);
}

// An exception may end only the hook that threw it. Other components on the same object and on the
// other side must still be told.
TEST(ContactTest, AnExceptionInAHookIsLoggedAndTheOthersStillRun) {
  TestEngine t;
  LogCapture log;
  SceneObject* zone = MakeObject(t.engine, "Zone", {0, 0});
  AddBox(zone, {2, 2}, true);
  // Added before the log, so that the log's report depends on the exception having been contained.
  zone->AddComponent<Thrower>();
  auto* zoneLog = zone->AddComponent<ContactLog>();
  SceneObject* ball = MakeObject(t.engine, "Ball", {0, 3});
  AddBody(ball, RigidBodyType::Dynamic);
  AddCircle(ball, 0.25f);
  auto* ballLog = ball->AddComponent<ContactLog>();
  Steps(t, 60);
  EXPECT_EQ(zoneLog->heard, std::vector<std::string>{"Trigger:Ball"});
  EXPECT_EQ(ballLog->heard, std::vector<std::string>{"Trigger:Zone"});
  EXPECT_TRUE(log.Contains(LogType::Exception, "hook failed"));
}

// The opposite of the reshaping test: when the overlap really ends, the next one is a new enter.
TEST(ContactTest, ReenteringAfterLeavingReportsAgain) {
  TestEngine t;
  SceneObject* zone = MakeObject(t.engine, "Zone", {0, 0});
  AddBody(zone, RigidBodyType::Kinematic);
  AddBox(zone, {1, 1}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  SceneObject* post = MakeObject(t.engine, "Post", {3, 0});
  AddBox(post, {0.5f, 0.5f});
  Steps(t, 2);
  for (int i = 0; i < 3; ++i) {
    zone->transform().SetPosition({3, 0, 0});
    // Both moves are jumps, so each needs steps after it for the world to see the contact begin or
    // end. Three rounds give three enters.
    Steps(t, 2);
    zone->transform().SetPosition({0, 0, 0});
    Steps(t, 2);
  }
  EXPECT_EQ(zoneLog->Count("Trigger:Post"), 3);
}

// A kinematic trigger at rest may fall asleep, yet an overlap that begins through the other side's
// change must still be found. In none of the rows does the zone itself move.
TEST(ContactTest, AKinematicTriggerAtRestStillMeetsWhatComesToIt) {
  struct Case {
    const char* what;
    std::function<void(TestEngine&, SceneObject& post)> arrive;
  };
  const std::vector<Case> cases = {
      {"a collider moved into it", [](TestEngine&, SceneObject& post) { post.transform().SetPosition({0, 0, 0}); }},
      {"a collider made inside it",
       [](TestEngine& t, SceneObject&) { AddBox(MakeObject(t.engine, "Post", {0.2f, 0}), {0.5f, 0.5f}); }},
      {"a collider inside it whose layer starts to collide",
       [](TestEngine& t, SceneObject& post) {
         post.transform().SetPosition({0, 0, 0});
         post.SetLayer(6);
         Steps(t, 3);
         // The post already lies inside the zone and neither moves, so the change of the matrix
         // alone must bring the pair to life.
         PhysicsWorld::Of(t.engine).SetLayersCollide(5, 6, true);
       }},
  };
  for (const Case& c : cases) {
    TestEngine t;
    // Affects only the third row, where the post goes to layer 6. It must be in force before the
    // two overlap.
    PhysicsWorld::Of(t.engine).SetLayersCollide(5, 6, false);
    SceneObject* zone = MakeObject(t.engine, "Zone", {0, 0});
    zone->SetLayer(5);
    AddBody(zone, RigidBodyType::Kinematic);
    AddBox(zone, {1, 1}, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    SceneObject* post = MakeObject(t.engine, "Post", {3, 0});
    AddBox(post, {0.5f, 0.5f});
    Steps(t, 60);  // long enough for the zone to fall asleep
    c.arrive(t, *post);
    Steps(t, 2);
    // The second row makes another object named "Post" while the first stays at x = 3, so the
    // count by name still means one meeting.
    EXPECT_EQ(zoneLog->Count("Trigger:Post"), 1) << c.what;
  }
}

}  // namespace

// These bodies are empty because the tests set the helpers' members in code and no file has to
// name a field of theirs.
DV_COMPONENT(Remover) {}
DV_COMPONENT(Thrower) {}
DV_COMPONENT(ExtensionMaker) {}
DV_COMPONENT(Pulse) {}
DV_COMPONENT(Taker) {}
DV_COMPONENT(SelfDestroyer) {}

}  // namespace dv::test
