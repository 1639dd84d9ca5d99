/*
 * Times three engine costs separately: a frame over many updating components, instantiating a
 * parsed template, and casting components by type. Spinner is the shared test component. It is
 * registered outside the unnamed namespace, so the frame benchmark can add it by class and the
 * template benchmark can name it in JSON. Each benchmark builds its engine or prototype before its
 * timed loop, so set-up is not measured.
 */
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/engine/TypeRegistry.h"

namespace dv {
namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  float speed = 90;
  Ref<SceneObject> target;
  // The step is a constant, so the hook costs one multiply-add whatever frame time is passed in:
  // 90 * 0.016 adds 1.44 per call.
  void OnUpdate() override { angle += speed * 0.016f; }
};

}  // namespace

// These names are the keys the JSON in BM_InstantiateTemplate uses for speed and target, so
// renaming one means changing that text too.
DV_COMPONENT(Spinner) {
  type.Field("angle", &Spinner::angle);
  type.Field("speed", &Spinner::speed);
  type.Field("target", &Spinner::target);
}

namespace {

// One frame of 10,000 active components with a per-frame hook.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine({"", 1});
  SceneObject* root = engine.CreateObject("Root");
  for (int i = 0; i < count; ++i) engine.CreateObject("O", root)->AddComponent<Spinner>();
  // An untimed frame first, so that first-frame work does not count towards the steady cost.
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(1.0 / 60);
  // Seconds per component, printed by the library in its own unit.
  state.counters["per_component"] = benchmark::Counter(
      static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Instantiating (and destroying) a parsed 1,000-object template.
void BM_InstantiateTemplate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string text = R"({ "objects": [ { "id": 1, "name": "Level", "children": [)";
  // The root already has id 1, so the children take 2 up to count: for 1000, i runs from 0 to 998
  // and the last id is 1000. Each child's target points back to the root.
  for (int i = 0; i < count - 1; ++i) {
    if (i) text += ",";
    text += R"({ "id": )" + std::to_string(i + 2) + R"(, "name": "Unit", "position": [0.1, 0.2, 0],
              "components": [ { "type": "Spinner", "speed": 3, "target": 1 } ] })";
  }
  text += "] } ] }";
  Engine engine({"", 1});
  // Template gets a plain pointer to a root held by the engine's library, so the engine is
  // declared first and outlives it.
  Template level(engine.templates().LoadText("bench_level.json", text).front().get());
  for (auto _ : state) {
    SceneObject* copy = engine.Instantiate(level);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    engine.DestroyImmediate(copy);
    state.ResumeTiming();
  }
  state.counters["objects"] = count;
}
BENCHMARK(BM_InstantiateTemplate)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Looking components up by type over one component of every registered type, as scene
// walks do: each lookup is answered from the cast cache.
void BM_ComponentCastOverEveryType(benchmark::State& state) {
  auto holder = SceneObject::CreatePrototype("Every type");
  // Types without a create function cannot be built here and are passed over, so the types counter
  // may be below the registry's total.
  for (const TypeInfo* info : TypeRegistry::Instance().All())
    if (info->create) holder->AddComponent(info->create(), info->hooks, info->type);
  const auto& components = holder->components();
  for (auto _ : state)
    for (const auto& c : components) benchmark::DoNotOptimize(ComponentCast<Spinner>(c.get()));
  state.counters["types"] = static_cast<double>(components.size());
  state.counters["per_lookup"] = benchmark::Counter(static_cast<double>(components.size()) * state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentCastOverEveryType)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dv
