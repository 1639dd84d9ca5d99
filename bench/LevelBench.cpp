// Levels in the play scene, headless: the heaviest shipped level (most bodies) and a
// stress fixture of 1,000 units, each beside raw Box2D stepping the same bodies in
// the same run. Figures: the engine's fixed step over raw, a whole frame over raw,
// the level's instantiation, and one frame drawn by the software renderer.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/levelplay/GameManager.h"
#include "game/levelplay/LevelConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/UiSystem.h"
#include "SideBySide.h"

namespace dv {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kStep = 0.02f;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A level file's template, parsed once into the engine's library.
Template LevelTemplate(Engine& engine, const std::string& file) {
  const auto& roots = engine.templates().LoadText(file, ReadFile(file));
  return Template(roots.front().get(), file);
}

// The engine's bodies and colliders copied into a plain Box2D world: same shapes,
// poses, velocities, masses, damping, frictions, sensors and layer filter (joints are
// left out).
struct RawMirror : ShapeSink, b2ContactFilter {
  b2World world{b2Vec2(0, -9.81f)};
  b2Body* ground = nullptr;
  b2Body* current = nullptr;
  b2FixtureDef def;
  const PhysicsWorld& physics;

  explicit RawMirror(Engine& engine) : physics(PhysicsWorld::Of(engine)) {
    world.SetGravity(b2Vec2(physics.gravity().x, physics.gravity().y));
    world.SetContactFilter(this);
    b2BodyDef groundDef;
    ground = world.CreateBody(&groundDef);
    std::map<const RigidBody*, b2Body*> bodies;
    std::vector<const SceneObject*> pending;
    for (const auto& root : engine.roots()) pending.push_back(root.get());
    while (!pending.empty()) {
      const SceneObject* o = pending.back();
      pending.pop_back();
      for (const auto& child : o->children()) pending.push_back(child.get());
      for (const auto& comp : o->components()) {
        auto* c = dynamic_cast<const Collider*>(comp.get());
        if (!c || !c->inWorld()) continue;
        const RigidBody* owner = c->attachedRigidBody();
        b2Body*& body = bodies[owner];
        if (!body) body = owner ? MakeBody(*owner) : ground;
        current = body;
        const PhysicsMaterial* m = c->material() ? c->material().Get()
                                   : owner && owner->material() ? owner->material().Get() : nullptr;
        def = b2FixtureDef();
        def.friction = m ? m->friction : PhysicsMaterial::kDefaultFriction;
        def.restitution = m ? m->bounciness : 0;
        def.isSensor = c->isTrigger();
        def.density = 1;
        def.userData.pointer = static_cast<uintptr_t>(c->object().layer());
        c->BuildShapes(Placement(*c, owner), *this);
      }
    }
    for (auto& [owner, body] : bodies) {
      if (!owner || owner->bodyType() != RigidBodyType::Dynamic) continue;
      b2MassData md;
      body->GetMassData(&md);
      float scale = md.mass > 0 ? owner->mass() / md.mass : 1;
      md.mass *= scale;
      md.I *= scale;
      body->SetMassData(&md);
    }
  }

  b2Body* MakeBody(const RigidBody& rb) {
    b2BodyDef bd;
    bd.type = rb.bodyType() == RigidBodyType::Dynamic     ? b2_dynamicBody
              : rb.bodyType() == RigidBodyType::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
    Vector3 p = rb.transform().position();
    bd.position.Set(p.x, p.y);
    bd.angle = rb.transform().rotation() * 3.14159265f / 180;
    bd.linearVelocity.Set(rb.velocity().x, rb.velocity().y);
    bd.angularVelocity = rb.angularVelocity() * 3.14159265f / 180;
    bd.linearDamping = rb.linearDrag();
    bd.angularDamping = rb.angularDrag();
    bd.gravityScale = rb.gravityScale();
    bd.fixedRotation = rb.freezeRotation();
    bd.bullet = rb.continuous();
    return world.CreateBody(&bd);
  }

  // The collider's pieces relative to its body, as the engine places them.
  static ShapePlacement Placement(const Collider& c, const RigidBody* owner) {
    const Transform& t = c.transform();
    ShapePlacement p;
    p.scale = {t.lossyScale().x, t.lossyScale().y};
    if (owner && &owner->object() == &c.object()) return p;
    float rad = 3.14159265f / 180;
    if (!owner) {
      p.translation = t.position().xy();
      p.angle = t.rotation() * rad;
      return p;
    }
    const Transform& bt = owner->transform();
    Vector2 d = t.position().xy() - bt.position().xy();
    float a = -bt.rotation() * rad;
    p.translation = {std::cos(a) * d.x - std::sin(a) * d.y, std::sin(a) * d.x + std::cos(a) * d.y};
    p.angle = (t.rotation() - bt.rotation()) * rad;
    return p;
  }

  void Circle(Vector2 center, float radius) override {
    b2CircleShape s;
    s.m_p.Set(center.x, center.y);
    s.m_radius = radius;
    Add(s);
  }
  void Box(Vector2 center, Vector2 half, float angle) override {
    b2PolygonShape s;
    s.SetAsBox(half.x, half.y, b2Vec2(center.x, center.y), angle);
    Add(s);
  }
  void ConvexPolygon(const std::vector<Vector2>& corners) override {
    std::vector<b2Vec2> v;
    for (Vector2 c : corners) v.emplace_back(c.x, c.y);
    b2PolygonShape s;
    s.Set(v.data(), static_cast<int32>(v.size()));
    Add(s);
  }
  void Chain(const std::vector<Vector2>& points, bool closed) override {
    std::vector<b2Vec2> v;
    for (Vector2 c : points) v.emplace_back(c.x, c.y);
    b2ChainShape s;
    if (closed) s.CreateLoop(v.data(), static_cast<int32>(v.size()));
    else s.CreateChain(v.data(), static_cast<int32>(v.size()), v.front(), v.back());
    Add(s);
  }
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return physics.LayersCollide(static_cast<int>(a->GetUserData().pointer), static_cast<int>(b->GetUserData().pointer));
  }
  void Add(const b2Shape& shape) {
    def.shape = &shape;
    current->CreateFixture(&def);
  }
  // With the game's own solver iterations.
  void Step() { world.Step(kStep, physics.settings().velocityIterations, physics.settings().positionIterations); }
};

// The play scene with one level in it, as the game runs it, with or without drawing.
// With `mirrored`, raw Box2D copies the level's bodies as they are placed, before the
// first step, and steps beside the engine from there, so both worlds live the same
// opening: a freshly filled pile pushing itself apart leaves a Box2D world with more
// contacts, spread over more memory, than a copy made once the pile has settled.
struct PlayedLevel {
  Engine engine{EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
  std::unique_ptr<HeadlessBackend> backend;
  RenderSystem* render = nullptr;
  std::unique_ptr<RawMirror> raw;

  PlayedLevel(const std::string& file, bool draw, bool mirrored = false) {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "drovanel-bench";
    engine.Extension<PlatformServices>().Configure(data.string(), true, true);
    engine.Extension<InputSystem>();
    engine.Extension<UiSystem>();
    render = &engine.Extension<RenderSystem>();
    if (draw) {
      std::string error;
      backend = HeadlessBackend::Create(720, 1280, error);
      render->SetBackend(backend.get());
    }
    GameManager::levelFromFile = LevelTemplate(engine, file);
    engine.scenes().LoadScene("MainGame");
    // The first frame places the level; a frame is shorter than a step, so nothing has moved yet.
    static_assert(kFrame < kStep);
    engine.Frame(kFrame);
    if (mirrored) raw = std::make_unique<RawMirror>(engine);
    // Past the intro, with the matter already on the move.
    for (int i = 1; i < 90; ++i) {
      long before = engine.stats().fixedSteps;
      engine.Frame(kFrame);
      if (raw)
        for (long s = before; s < engine.stats().fixedSteps; ++s) raw->Step();
    }
  }
  ~PlayedLevel() { GameManager::levelFromFile = Template(); }
  int bodies() { return PhysicsWorld::Of(engine).bodyCount(); }
};

// The shipped level with the most bodies once it is playing.
const std::string& HeaviestLevel() {
  static const std::string heaviest = [] {
    Engine engine{EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
    std::string best;
    int most = -1;
    for (const std::string& path : engine.assets().Load<LevelConfig>("config/LevelConfig.json")->lstAllLevel) {
      std::string file = std::string(DROVANEL_SOURCE_ASSETS) + "/" + path;
      PlayedLevel level(file, false);
      if (level.bodies() > most) {
        most = level.bodies();
        best = file;
      }
    }
    return best;
  }();
  return heaviest;
}

const std::string& LevelFile(int which) {
  static const std::string stress = std::string(DROVANEL_BENCH_FIXTURES) + "/Stress_1000.json";
  return which == 0 ? HeaviestLevel() : stress;
}

std::string LevelName(int which) {
  return which == 0 ? "heaviest level, " + std::filesystem::path(HeaviestLevel()).stem().string() : "1,000 units";
}

// The engine's fixed step (hooks, physics, contacts, write-back) against raw steps,
// in turns of a stretch each so both see the same machine load.
void BM_FixedStepOverRaw(benchmark::State& state) {
  PlayedLevel level(LevelFile(state.range(0)), false, true);
  level.engine.CollectStats(true);
  RawMirror& raw = *level.raw;
  double engineSeconds = 0, rawSeconds = 0, solverSeconds = 0;
  long steps = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    level.engine.ResetStats();
    for (int i = 0; i < 50; ++i) level.engine.Frame(kStep);
    engineSeconds += level.engine.stats().fixedStepSeconds;
    solverSeconds += level.engine.stats().solverSeconds;
    steps += level.engine.stats().fixedSteps;
    auto t0 = Clock::now();
    for (int i = 0; i < 50; ++i) raw.Step();
    rawSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.SetLabel(LevelName(state.range(0)));
  state.counters["bodies"] = level.bodies();
  state.counters["engine_ms"] = engineSeconds / double(steps) * 1e3;
  state.counters["raw_ms"] = rawSeconds / double(state.iterations() * 50) * 1e3;
  state.counters["ratio"] = (engineSeconds / double(steps)) / (rawSeconds / double(state.iterations() * 50));
  // The mirror steps what the level placed, but the game also drives bodies every
  // step (gas swirls, heroes walk); Box2D's own step inside the engine's is the same
  // bodies in the same state.
  state.counters["solver_ms"] = solverSeconds / double(steps) * 1e3;
  state.counters["own_ratio"] = solverSeconds > 0 ? engineSeconds / solverSeconds : 0;
}
BENCHMARK(BM_FixedStepOverRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Whole 1/60 s frames (hooks, routines, visibility; no drawing) against raw Box2D
// stepping the same game time: one second of play against its 50 steps.
void BM_LevelRunOverRaw(benchmark::State& state) {
  PlayedLevel level(LevelFile(state.range(0)), false, true);
  RawMirror& raw = *level.raw;
  level.engine.CollectStats(true);
  level.engine.ResetStats();
  struct Played {
    Engine& engine;
    void Step() {
      for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    }
  } played{level.engine};
  struct RawSecond {
    RawMirror& raw;
    void Step() {
      for (int i = 0; i < 50; ++i) raw.Step();
    }
  } rawSecond{raw};
  SideBySide run;
  run.Run(state, played, rawSecond, 1);
  state.SetLabel(LevelName(state.range(0)));
  state.counters["engine_ms_per_s"] = run.EnginePerStep() * 1e3;
  state.counters["raw_ms_per_s"] = run.RawPerStep() * 1e3;
  state.counters["ratio"] = run.Ratio();
  double solver = level.engine.stats().solverSeconds;
  state.counters["solver_ms_per_s"] = run.steps ? solver / double(run.steps) * 1e3 : 0;
  state.counters["own_ratio"] = solver > 0 ? run.engineSeconds / solver : 0;
}
BENCHMARK(BM_LevelRunOverRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Template to live objects, bodies included.
void BM_LevelInstantiate(benchmark::State& state) {
  Engine engine{EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
  Template level = LevelTemplate(engine, LevelFile(state.range(0)));
  for (auto _ : state) {
    SceneObject* made = engine.Instantiate(*level.Get(), {0, 0, 0}, 0, nullptr);
    PhysicsWorld::Of(engine).SyncTransforms();
    state.PauseTiming();
    engine.DestroyImmediate(made);
    state.ResumeTiming();
  }
  state.SetLabel(LevelName(state.range(0)));
}
BENCHMARK(BM_LevelInstantiate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame drawn at 720x1280 by the software renderer, HUD included (the frame's
// own work is measured above).
void BM_LevelFrameDrawn(benchmark::State& state) {
  PlayedLevel level(LevelFile(state.range(0)), true);
  std::vector<double> ms;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    state.PauseTiming();
    level.engine.Frame(kFrame);
    state.ResumeTiming();
    auto t0 = Clock::now();
    level.render->DrawFrame();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.SetLabel(LevelName(state.range(0)));
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["drawn"] = static_cast<double>(level.render->drawnLastFrame());
  state.counters["renderers"] = static_cast<double>(level.render->renderers().size());
}
BENCHMARK(BM_LevelFrameDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace dv
