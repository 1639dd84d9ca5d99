// Frame time of the software renderer at 720x1280: 1,000 circles and 50 text
// labels, drawn headless, and the liquid pass of 400 drops in three groups.
// Reports the median and 95th percentile in ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/AssetLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LiquidDrop.h"
#include "platform/render/LiquidStyle.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/TextRenderer.h"

namespace {

using namespace dv;

// Builds its circles and labels from a fixed seed, so each run draws the same picture and two runs
// can be compared. The engine owns the objects; `circles` and `labels` only point at them and are
// valid as long as `engine` lives.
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
    // The render system gets a bare pointer while `backend` keeps ownership, which is why the
    // destructor has to take it back.
    render->SetBackend(backend.get());
    SceneObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 8;
    uint32_t seed = 12345;
    // A 32-bit generator that wraps on overflow. Its top 24 bits divided by 2^24 give a value from
    // 0 up to but not including 1, which a float holds exactly.
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 1000; ++i) {
      SceneObject* o = engine.CreateObject("unit");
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
    // One frame is run before any drawing is timed. The two label benchmarks never call Frame
    // again, so what they draw is the state left here.
    engine.Frame(1.0 / 60);
  }
  // Members are destroyed in reverse order, so `backend` goes before `engine`. Without this the
  // render system would still point at a dead backend while the engine shuts down.
  ~RenderScene() { render->SetBackend(nullptr); }
};

// Sorts the caller's samples in place, so their order in time is lost. With 200 samples the median
// is index 100 and the 95th percentile index 190; a single sample serves as both. With no samples
// no counters are set.
void Report(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

// Labels that do not change: the steady cost of a frame.
void BM_Circles1000Labels50(benchmark::State& state) {
  RenderScene scene(state.range(0) != 0);
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    scene.render->DrawFrame();
    // The clock is read before push_back runs, so growth of the vector is not part of the sample.
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  Report(state, ms);
}
// Runs twice, with stroke 0 for plain circles and stroke 1 for outlined ones.
BENCHMARK(BM_Circles1000Labels50)->Arg(0)->Arg(1)->ArgName("stroke")->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every label changes every frame (a counter ticking on each of them).
void BM_Circles1000ChangingLabels50(benchmark::State& state) {
  RenderScene scene(false);
  std::vector<double> ms;
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    // Tick 1 writes 50 to 99, tick 2 writes 100 to 149, and so on, so no text comes back in a
    // later frame and text layouts cannot be reused. The strings are built before t0 and stay out
    // of the samples.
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
    // The clock starts before Frame, so these samples hold update and drawing together, unlike the
    // two benchmarks above.
    auto t0 = std::chrono::steady_clock::now();
    scene.engine.Frame(1.0 / 60);
    scene.render->DrawFrame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  Report(state, ms);
}
BENCHMARK(BM_EngineFrameWithDrawing)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Water resting in a pool, lava in a heap with a stream pouring off it, and a cloud
// of gas, with the game's looks and camera: 400 drops, and nothing else drawn but
// the background. The pass is the frame with the drops less the frame without.
struct LiquidScene {
  Engine engine{EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
  std::unique_ptr<HeadlessBackend> backend;
  RenderSystem* render = nullptr;
  std::vector<SceneObject*> drops;

  LiquidScene() {
    std::string error;
    backend = HeadlessBackend::Create(720, 1280, error);
    render = &engine.Extension<RenderSystem>();
    render->SetBackend(backend.get());
    SceneObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 8.5f;
    uint32_t seed = 777;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / 16777216.0f;
    };
    // The look is assigned after AddComponent has already put the drop into the scene, which is
    // what makes the toggling at the end of the constructor necessary.
    auto add = [&](const char* look, Vector2 at, float radius) {
      SceneObject* o = engine.CreateObject("drop");
      o->transform().SetPosition({at.x, at.y, 0});
      auto* d = o->AddComponent<LiquidDrop>();
      d->liquid = engine.assets().Load<LiquidStyle>(std::string("config/liquids/") + look + ".json");
      d->radius = radius;
      drops.push_back(o);
    };
    // i % 17 is the column and i / 17 the row, with odd rows shifted by 0.12, about half a column.
    // Drop 20 is column 3 of row 1, at x = -4.2 + 0.75 + 0.12 = -3.33 and y = -6.97. The 0.13
    // radius is just over half the 0.25 spacing, so neighbours in a row overlap slightly.
    for (int i = 0; i < 170; ++i)  // 17 x 10, packed as drops settle
      add("water", {-4.2f + 0.25f * (i % 17) + 0.12f * ((i / 17) % 2), -7.2f + 0.23f * (i / 17)}, 0.13f);
    // Rows of 12: six full ones and 8 drops in the seventh.
    for (int i = 0; i < 80; ++i) add("lava", {0.8f + 0.25f * (i % 12) + 0.12f * ((i / 12) % 2), -7.2f + 0.23f * (i / 12)}, 0.13f);
    // The stream runs down and to the left, from about (2.8, 0.5) to (-0.14, -4.4), each drop
    // jittered by up to 0.1 on both axes.
    for (int i = 0; i < 50; ++i) add("lava", {2.8f - 0.06f * i + 0.1f * rnd(), 0.5f - 0.1f * i + 0.1f * rnd()}, 0.13f);
    // Gas radii vary from 0.08 to 0.16.
    for (int i = 0; i < 100; ++i) add("gas", {-3.5f + 7 * rnd(), 2.5f + 4 * rnd()}, 0.16f * (0.5f + 0.5f * rnd()));
    Show(false);  // given their looks after they were enabled: they join their groups now
    Show(true);
    engine.Frame(1.0 / 60);
  }
  ~LiquidScene() { render->SetBackend(nullptr); }
  // Switches the drops without destroying them, so the benchmark can draw the same scene with and
  // without liquid.
  void Show(bool on) {
    for (SceneObject* o : drops) o->SetActive(on);
  }
};

// Each iteration draws two frames, but the library's own timer runs only for the one with drops;
// the bare frame is taken while it is paused. Pairing them in one iteration exposes both to the
// same machine load.
void BM_LiquidPass400(benchmark::State& state) {
  LiquidScene scene;
  std::vector<double> with, without;
  auto timed = [&](std::vector<double>& into) {
    auto t0 = std::chrono::steady_clock::now();
    scene.render->DrawFrame();
    into.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  };
  for (auto _ : state) {
    state.PauseTiming();
    scene.engine.Frame(1.0 / 60);  // the textures move on with time
    state.ResumeTiming();
    timed(with);
    state.PauseTiming();
    scene.Show(false);
    timed(without);
    // The drops must be back on before the next iteration, whose Frame and first sample expect
    // them.
    scene.Show(true);
    state.ResumeTiming();
  }
  std::sort(with.begin(), with.end());
  std::sort(without.begin(), without.end());
  auto median = [](const std::vector<double>& v) { return v.empty() ? 0 : v[v.size() / 2]; };
  auto p95 = [](const std::vector<double>& v) { return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 95 / 100)]; };
  // With medians of 9 ms with drops and 4 ms without, the pass is reported as 5 ms. The 95th
  // percentile also has the bare median taken off, so its spread comes from the frames with drops
  // alone.
  state.counters["median_ms"] = median(with) - median(without);
  state.counters["p95_ms"] = p95(with) - median(without);
  state.counters["frame_median_ms"] = median(with);
}
BENCHMARK(BM_LiquidPass400)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
