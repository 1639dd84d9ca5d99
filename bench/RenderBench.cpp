// Frame time of the software renderer at 720x1280: 1,000 circles and 50 text
// labels, drawn headless. Reports the median and 95th percentile in ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/TextRenderer.h"

namespace {

using namespace dv;

// The scene the benchmarks below share. The engine owns the render system and the scene objects;
// the raw pointers only refer to them, and labels lets a benchmark rewrite the texts.
struct RenderScene {
  Engine engine{EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
  std::unique_ptr<HeadlessBackend> backend;
  RenderSystem* render = nullptr;
  std::vector<ShapeRenderer*> circles;
  std::vector<TextRenderer*> labels;

  explicit RenderScene(bool stroke) {
    std::string error;
    backend = HeadlessBackend::Create(720, 1280, error);
    render = &engine.Extension<RenderSystem>();
    render->SetBackend(backend.get());
    SceneObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 8;
    // A fixed seed gives the same layout on every run, so timings stay comparable.
    uint32_t seed = 12345;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 gives a
      // value from 0 up to but not including 1: a seed of 2^31 gives 0.5.
      return (seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 1000; ++i) {
      SceneObject* o = engine.CreateObject("unit");
      // Braces evaluate left to right, so x is drawn before y whatever the compiler. The range is
      // -4.3 to 4.3 across and -7.8 to 7.8 up.
      o->transform().SetPosition({-4.3f + 8.6f * rnd(), -7.8f + 15.6f * rnd(), 0});
      auto* s = o->AddComponent<ShapeRenderer>();
      s->shape = ShapeRenderer::SHAPE::CIRCLE;
      s->radius = 0.2f;
      s->color = i % 2 ? Color{0.25f, 0.75f, 0.97f, 1} : Color{1, 0.45f, 0.1f, 1};
      if (stroke) {
        s->strokeWidth = 0.04f;
        s->strokeColor = {0.05f, 0.2f, 0.5f, 1};
      }
      circles.push_back(s);
    }
    for (int i = 0; i < 50; ++i) {
      SceneObject* o = engine.CreateObject("label");
      o->transform().SetPosition({-3 + 6 * rnd(), -7.5f + 15 * rnd(), 0});
      auto* t = o->AddComponent<TextRenderer>();
      t->text = "<color=#FFBC01>LEVEL " + std::to_string(i + 1) + "</color> SAVE HER";
      t->fontSize = 0.35f;
      t->sortingOrder = 1;
      labels.push_back(t);
    }
    // Runs the first-frame work before any benchmark starts its clock.
    engine.Frame(1.0 / 60);
  }
  // Members are destroyed in reverse order, so the backend goes before the engine. Detaching it
  // here keeps the render system from holding a dead pointer in between.
  ~RenderScene() { render->SetBackend(nullptr); }
};

void Report(benchmark::State& state, std::vector<double>& ms) {
  // With no samples the indexing below would read past the end.
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  // With 200 samples this is index 190 of the sorted times, and the median above is index 100, the
  // upper of the middle two.
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

// Labels that do not change: the steady cost of a frame.
void BM_Circles1000Labels50(benchmark::State& state) {
  RenderScene scene(state.range(0) != 0);
  std::vector<double> ms;
  for (auto _ : state) {
    // Each frame is timed by hand because the median and percentile need single samples, which the
    // library's average does not give.
    auto t0 = std::chrono::steady_clock::now();
    scene.render->DrawFrame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  Report(state, ms);
}
BENCHMARK(BM_Circles1000Labels50)->Arg(0)->Arg(1)->ArgName("stroke")->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every label changes every frame (a counter ticking on each of them).
void BM_Circles1000ChangingLabels50(benchmark::State& state) {
  RenderScene scene(false);
  std::vector<double> ms;
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    // Numbers never repeat between frames: tick 1 gives 50 to 99, tick 2 gives 100 to 149. The
    // texts are built before the clock starts, so the samples hold only drawing, while the
    // library's own time includes both.
    for (size_t i = 0; i < scene.labels.size(); ++i) scene.labels[i]->text = "COINS " + std::to_string(tick * 50 + i);
    auto t0 = std::chrono::steady_clock::now();
    scene.render->DrawFrame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  Report(state, ms);
}
BENCHMARK(BM_Circles1000ChangingLabels50)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A whole engine frame (visibility of 1,050 renderers included) plus drawing.
void BM_EngineFrameWithDrawing(benchmark::State& state) {
  RenderScene scene(false);
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    // The engine frame comes first, so the drawing that follows shows the state it has just
    // updated, and one sample covers both.
    scene.engine.Frame(1.0 / 60);
    scene.render->DrawFrame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  Report(state, ms);
}
BENCHMARK(BM_EngineFrameWithDrawing)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
