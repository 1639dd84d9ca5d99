/*
 * Measures what the engine adds to bare Box2D by running one scene in two forms. EngineWorld and
 * RawWorld take their moving bodies' start positions from Layout, and each offers a Step() that
 * advances one kStep. Two benchmarks time one world alone after a warm-up, and the third hands
 * both to SideBySide for the ratio. Walls, zones, sizes and the bars' turning rule are written out
 * in both worlds, so a change to one must be made in the other or the ratio compares different
 * scenes.
 */
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "SideBySide.h"

// 500 small dynamic circles in a box, three kinematic bars sweeping through them with a
// trigger at each bar's end, and two static trigger zones: once through the engine
// (objects, components, pose write-back, contact reports) and once built and stepped
// directly on Box2D, in the same run.

namespace dv {
namespace {

constexpr int kCircles = 500;
constexpr int kBars = 3;
constexpr float kStep = 0.02f;
constexpr int kFlipEvery = 100;  // steps between the bars' turns

struct Layout {
  // Rows of 25, so 500 circles make 20 rows. Circle 26 is column 1, row 1, at (-4.13, 0.87). The
  // 0.37 spacing exceeds the 0.30 diameter, so no two circles overlap at the start.
  static Vector2 Circle(int i) { return {-4.5f + float(i % 25) * 0.37f, 0.5f + float(i / 25) * 0.37f}; }
  // Heights 1.5, 4 and 6.5 lie within the circle grid, which reaches y = 7.53, so the bars touch
  // circles from the outset.
  static Vector2 Bar(int i) { return {0.0f, 1.5f + float(i) * 2.5f}; }
};

// Turns its bar round every kFlipEvery steps.
class BarMover : public Component {
 public:
  Ref<RigidBody> body;
  int steps = 0;
  float speed = 3;
  void OnFixedStep() override {
    // The count starts at 0, so the very first call already flips 3 to -3. A leg lasts 100 steps
    // of 0.02 s at speed 3, which is 6 units: left first, then back.
    if (steps++ % kFlipEvery == 0) speed = -speed;
    body->SetVelocity({speed, 0});
  }
};

// Counts what it hears, so the reports have somewhere to go.
class Listener : public Component {
 public:
  int heard = 0;
  void OnTriggerEnter(Collider&) override { ++heard; }
};

}  // namespace

// No fields are listed because the benchmark fills these components in code, not from a template.
DV_COMPONENT(BarMover) {}
DV_COMPONENT(Listener) {}

namespace {

struct EngineWorld {
  Engine engine{EngineOptions{"", 1}};
  EngineWorld() {
    SceneObject* box = engine.CreateObject("Box");
    auto wall = [&](Vector2 at, Vector2 size) {
      SceneObject* w = engine.CreateObject("Wall", box);
      w->transform().SetPosition({at.x, at.y, 0});
      w->AddComponent<BoxCollider>()->SetSize(size);
    };
    // Sizes are full extents around the centre: this floor's top is at y = 0, the ceiling's
    // underside at 20, and the side walls' inner faces at x = -5 and 5.
    wall({0, -0.5f}, {11, 1});
    wall({0, 20.5f}, {11, 1});
    wall({-5.5f, 10}, {1, 22});
    wall({5.5f, 10}, {1, 22});
    for (int i = 0; i < 2; ++i) {
      SceneObject* zone = engine.CreateObject("Zone", box);
      zone->transform().SetPosition({i ? 3.0f : -3.0f, 4, 0});
      auto* c = zone->AddComponent<BoxCollider>();
      c->SetSize({1.5f, 1.5f});
      c->SetTrigger(true);
      zone->AddComponent<Listener>();
    }
    for (int i = 0; i < kBars; ++i) {
      SceneObject* bar = engine.CreateObject("Bar", box);
      Vector2 p = Layout::Bar(i);
      bar->transform().SetPosition({p.x, p.y, 0});
      auto* rb = bar->AddComponent<RigidBody>();
      rb->SetBodyType(RigidBodyType::Kinematic);
      bar->AddComponent<BoxCollider>()->SetSize({4, 0.2f});
      // Must be set before the first frame, since OnFixedStep uses body without checking it.
      bar->AddComponent<BarMover>()->body = rb;
      SceneObject* head = engine.CreateObject("Head", bar);
      // The bar ends at x = 2 and the head is 0.2 wide, so it spans 2.0 to 2.2, just past the tip.
      // It has no RigidBody of its own; RawWorld makes it a second fixture on the bar.
      head->transform().SetLocalPosition({2.1f, 0, 0});
      auto* trigger = head->AddComponent<BoxCollider>();
      trigger->SetSize({0.2f, 0.4f});
      trigger->SetTrigger(true);
      head->AddComponent<Listener>();
    }
    for (int i = 0; i < kCircles; ++i) {
      SceneObject* unit = engine.CreateObject("Unit", box);
      Vector2 p = Layout::Circle(i);
      unit->transform().SetPosition({p.x, p.y, 0});
      auto* rb = unit->AddComponent<RigidBody>();
      rb->SetUseAutoMass(true);
      unit->AddComponent<CircleCollider>()->SetRadius(0.15f);
    }
    engine.Frame(kStep);  // first-frame hooks
  }
  void Step() { engine.Frame(kStep); }
};

struct RawWorld {
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<b2Body*> bars;
  // Counter and speed start as in BarMover, so that the bars turn on the same count.
  int steps = 0;
  float speed = 3;
  RawWorld() {
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    auto box = [&](b2Body* body, Vector2 at, Vector2 size, bool sensor) {
      b2PolygonShape shape;
      // SetAsBox takes half extents, so a size of {11, 1} is passed as 5.5 and 0.5.
      shape.SetAsBox(size.x / 2, size.y / 2, b2Vec2(at.x, at.y), 0);
      b2FixtureDef def;
      def.shape = &shape;
      def.friction = 0.4f;
      def.isSensor = sensor;
      // Box2D clones the shape here, so the local one may go out of scope.
      body->CreateFixture(&def);
    };
    box(ground, {0, -0.5f}, {11, 1}, false);
    box(ground, {0, 20.5f}, {11, 1}, false);
    box(ground, {-5.5f, 10}, {1, 22}, false);
    box(ground, {5.5f, 10}, {1, 22}, false);
    box(ground, {-3, 4}, {1.5f, 1.5f}, true);
    box(ground, {3, 4}, {1.5f, 1.5f}, true);
    for (int i = 0; i < kBars; ++i) {
      b2BodyDef def;
      def.type = b2_kinematicBody;
      Vector2 p = Layout::Bar(i);
      def.position.Set(p.x, p.y);
      b2Body* bar = world.CreateBody(&def);
      box(bar, {0, 0}, {4, 0.2f}, false);
      box(bar, {2.1f, 0}, {0.2f, 0.4f}, true);
      bars.push_back(bar);
    }
    for (int i = 0; i < kCircles; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      Vector2 p = Layout::Circle(i);
      def.position.Set(p.x, p.y);
      def.angularDamping = 0.05f;
      b2Body* body = world.CreateBody(&def);
      b2CircleShape shape;
      shape.m_radius = 0.15f;
      b2FixtureDef fd;
      fd.shape = &shape;
      // Box2D derives the mass from density and area: 1 * pi * 0.15 * 0.15, about 0.071.
      fd.density = 1;
      fd.friction = 0.4f;
      body->CreateFixture(&fd);
    }
  }
  void Step() {
    if (steps++ % kFlipEvery == 0) speed = -speed;
    // Set before the world steps, so a turn takes effect within the same step.
    for (b2Body* bar : bars) bar->SetLinearVelocity(b2Vec2(speed, 0));
    world.Step(kStep, 8, 3);
  }
};

void BM_PhysicsEngineStep(benchmark::State& state) {
  EngineWorld w;
  // 100 untimed steps are 2 s of game time, so the opening fall is not in the timings.
  for (int i = 0; i < 100; ++i) w.Step();
  for (auto _ : state) w.Step();
  state.counters["bodies"] = PhysicsWorld::Of(w.engine).bodyCount();
}
BENCHMARK(BM_PhysicsEngineStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRawBox2DStep(benchmark::State& state) {
  RawWorld w;
  for (int i = 0; i < 100; ++i) w.Step();
  for (auto _ : state) w.Step();
  // Comes to 504: one ground body holding all walls and zones, three bars and 500 circles.
  state.counters["bodies"] = w.world.GetBodyCount();
}
BENCHMARK(BM_PhysicsRawBox2DStep)->Unit(benchmark::kMicrosecond);

// Both worlds side by side, the same stretch of steps taken in turns so that both see
// the same machine load; `ratio` is engine time over raw time.
void BM_PhysicsEngineOverRaw(benchmark::State& state) {
  EngineWorld engine;
  RawWorld raw;
  SideBySide run;
  // Each iteration runs 50 engine steps and then 50 raw ones. The library's own time covers both,
  // so the counters below carry the comparison. There is no warm-up, so both sides include the
  // opening fall.
  run.Run(state, engine, raw, 50);
  state.counters["engine_us_per_step"] = run.EnginePerStep() * 1e6;
  state.counters["raw_us_per_step"] = run.RawPerStep() * 1e6;
  state.counters["ratio"] = run.Ratio();
}
BENCHMARK(BM_PhysicsEngineOverRaw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace dv
