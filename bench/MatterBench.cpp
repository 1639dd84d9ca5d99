#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "SideBySide.h"

// The heaviest matter scene of a level: 500 water and lava units (shipped templates,
// their trigger contacts included) settling in two chambers, through the engine, and
// the same bodies built and stepped directly on Box2D, in the same run.

namespace dv {
namespace {

constexpr int kUnits = 500;
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.13f, kContact = 0.15f;

struct Wall {
  Vector2 at, size;
};
const Wall kWalls[] = {{{0, -0.3f}, {8, 0.6f}}, {{-4, 6}, {0.6f, 13}}, {{4, 6}, {0.6f, 13}}, {{0, 6}, {0.3f, 13}}};

Vector2 UnitPlace(int i) {
  int side = i % 2;  // water on the left, lava on the right
  int k = i / 2;
  return {(side ? 0.35f : -3.55f) + float(k % 12) * 0.27f + (k / 12 % 2 ? 0.13f : 0), 0.3f + float(k / 12) * 0.27f};
}

struct EngineMatter {
  Engine engine{EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
  EngineMatter() {
    SceneObject* level = engine.CreateObject("Level");
    for (const Wall& w : kWalls) {
      SceneObject* o = engine.CreateObject("Wall", level);
      o->transform().SetPosition({w.at.x, w.at.y, 0});
      o->AddComponent<BoxCollider>()->SetSize(w.size);
    }
    Template water = engine.templates().LoadTemplate("templates/units/water.json");
    Template lava = engine.templates().LoadTemplate("templates/units/lava.json");
    for (int i = 0; i < kUnits; ++i) {
      Vector2 p = UnitPlace(i);
      engine.Instantiate(*(i % 2 ? lava : water).Get(), {p.x, p.y, 0}, 0, level);
    }
    engine.Frame(kStep);
  }
  void Step() { engine.Frame(kStep); }
};

struct RawMatter {
  b2World world{b2Vec2(0, -9.81f)};
  RawMatter() {
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    for (const Wall& w : kWalls) {
      b2PolygonShape shape;
      shape.SetAsBox(w.size.x / 2, w.size.y / 2, b2Vec2(w.at.x, w.at.y), 0);
      b2FixtureDef def;
      def.shape = &shape;
      def.friction = 0.4f;
      ground->CreateFixture(&def);
    }
    for (int i = 0; i < kUnits; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      Vector2 p = UnitPlace(i);
      def.position.Set(p.x, p.y);
      def.linearDamping = 0.1f;
      def.angularDamping = 0.5f;
      b2Body* body = world.CreateBody(&def);
      b2CircleShape solid;
      solid.m_radius = kRadius;
      b2FixtureDef fd;
      fd.shape = &solid;
      fd.density = 0.04f / (3.14159f * kRadius * kRadius);
      fd.friction = 0.4f;
      body->CreateFixture(&fd);
      if (i % 2) {  // the lava's contact trigger
        b2CircleShape contact;
        contact.m_radius = kContact;
        b2FixtureDef cd;
        cd.shape = &contact;
        cd.isSensor = true;
        body->CreateFixture(&cd);
      }
    }
  }
  void Step() { world.Step(kStep, 8, 3); }
};

// Both side by side, the same stretch of steps in turns; `ratio` is engine over raw.
void BM_MatterEngineOverRaw(benchmark::State& state) {
  EngineMatter engine;
  RawMatter raw;
  SideBySide run;
  run.Run(state, engine, raw, 25);
  state.counters["engine_ms_per_step"] = run.EnginePerStep() * 1e3;
  state.counters["raw_ms_per_step"] = run.RawPerStep() * 1e3;
  state.counters["ratio"] = run.Ratio();
  state.counters["bodies"] = PhysicsWorld::Of(engine.engine).bodyCount();
}
BENCHMARK(BM_MatterEngineOverRaw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace dv
