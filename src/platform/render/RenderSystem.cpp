/*
 * Keeps the lists of cameras, renderers and screen drawers and turns them into visibility changes
 * and drawn frames. UpdateVisibility first lets the simulating renderers advance, then compares
 * bounds with the main camera's view, and runs hooks once the comparison is over. DrawFrame paints
 * the bars and background, then the sorted world, then the screen drawers, into whichever back end
 * is set. Both Capture forms go through DrawFrame too. The lists hold raw pointers that are not
 * owned here, so what is registered must be removed before it dies.
 */
#include "platform/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderResources.h"
#include "platform/render/Renderer.h"

namespace dv {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

RenderSystem::~RenderSystem() {
  // Renderers may outlive the system, so none is left pointing at it.
  for (Renderer* r : renderers_) r->system_ = nullptr;
}

void RenderSystem::SetBackend(RenderBackend* backend) {
  // The context was built on the old back end's renderer and resources, so it goes before the
  // switch. A null back end leaves the last screen size in place.
  screenContext_.reset();
  backend_ = backend;
  if (backend_) screenSize_ = backend_->fieldSize();
}

void RenderSystem::AddCamera(Camera* camera) {
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void RenderSystem::RemoveCamera(Camera* camera) { std::erase(cameras_, camera); }

Camera* RenderSystem::mainCamera() const {
  // The earliest added camera with the tag wins; with no tag anywhere, the earliest added camera
  // serves.
  for (Camera* c : cameras_)
    if (c->object().CompareTag("MainCamera")) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderSystem::AddRenderer(Renderer* renderer) {
  if (renderer->system_ == this) return;
  renderer->system_ = this;
  // Forgetting the old state makes the next check record visibility silently, so a renderer that
  // is added again gets no hook for what happened while it was away.
  renderer->visibilityKnown_ = false;
  renderers_.push_back(renderer);
  if (renderer->simulates()) simulated_.push_back(renderer);
}

void RenderSystem::RemoveRenderer(Renderer* renderer) {
  if (renderer->system_ != this) return;
  renderer->system_ = nullptr;
  renderer->visibilityKnown_ = false;
  renderer->visible_ = false;
  std::erase(renderers_, renderer);
  if (renderer->simulates()) std::erase(simulated_, renderer);
}

void RenderSystem::Check(Renderer& r, const Bounds& view) {
  // Marked before anything else, so a second listener on the same object neither checks the
  // renderer again nor queues its change twice.
  r.checkedInPass_ = pass_;
  bool inView = r.bounds().Overlaps(view);
  if (!r.visibilityKnown_) {
    // A renderer starts in the state it starts in, without a hook.
    r.visibilityKnown_ = true;
    r.visible_ = inView;
    return;
  }
  if (inView == r.visible_) return;
  r.visible_ = inView;
  changes_.push_back({Ref<Component>(&r), inView});
}

bool RenderSystem::CheckedLastPass(const Renderer& r) const { return r.checkedInPass_ == pass_; }

void RenderSystem::UpdateVisibility() {
  float dt = engine_.clock().deltaTime();
  double now = engine_.clock().time();
  // Simulating may activate, deactivate or destroy objects: it works on a snapshot held by Refs.
  simulating_.assign(simulated_.begin(), simulated_.end());
  // An earlier Simulate may have removed a later renderer. Its Ref can still be alive then, but
  // RemoveRenderer has cleared system_, so it is skipped.
  for (auto& ref : simulating_)
    if (auto* r = static_cast<Renderer*>(ref.Get()); r && r->system_ == this)
      engine_.Invoke(*r, "Simulate", [&] { r->Simulate(dt, now); });
  simulating_.clear();

  Camera* camera = mainCamera();
  if (!camera) return;  // nothing to compare with: every renderer keeps its state
  Bounds view = camera->viewBounds();
  // The count moves only when there is a camera, so CheckedLastPass keeps referring to the last
  // pass that really compared bounds.
  ++pass_;
  // Only renderers whose objects have a component that hears the change are checked;
  // others answer isVisible() when asked. No hook runs while the listeners are walked
  // (the list cannot change under the walk); the hooks of what changed run after.
  changes_.clear();
  for (Component* listener : engine_.visibilityListeners()) {
    if (!listener) continue;
    for (const auto& c : listener->object().components()) {
      auto* r = ComponentCast<Renderer>(c.get());
      if (r && r->system_ == this && r->checkedInPass_ != pass_) Check(*r, view);
    }
  }
  for (auto& change : changes_) {
    Component* r = change.renderer.Get();
    if (!r) continue;
    // Hooks may add, disable or destroy components, so the targets are gathered as Refs first and
    // tested again just before each call.
    std::vector<Ref<Component>> targets;
    for (const auto& c : r->object().components())
      if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& t : targets) {
      Component* c = t.Get();
      if (!c || !c->isActiveAndEnabled()) continue;
      if (change.visible)
        engine_.Invoke(*c, "OnBecameVisible", [&] { c->OnBecameVisible(); });
      else
        engine_.Invoke(*c, "OnBecameInvisible", [&] { c->OnBecameInvisible(); });
    }
  }
  changes_.clear();
}

void RenderSystem::Render() {
  if (!backend_ || !backend_->presentsEveryFrame()) return;
  DrawFrame();
  backend_->Present();
}

void RenderSystem::DrawFrame() {
  drawn_ = 0;
  if (!backend_) return;
  backend_->BeginFrame();
  backend_->resources().BeginFrame();
  backend_->resources().SetRasteriseAtOnce(engine_.loadingFrame());
  screenSize_ = backend_->fieldSize();
  SDL_Renderer* sdl = backend_->renderer();
  SDL_Rect field = backend_->field();

  SDL_RenderSetViewport(sdl, nullptr);
  SDL_RenderSetClipRect(sdl, nullptr);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  SDL_RenderSetViewport(sdl, &field);
  // SDL takes the clip relative to the viewport, so it starts at 0,0 even when the field sits at,
  // say, x = 280 between bars.
  SDL_Rect clip{0, 0, field.w, field.h};
  SDL_RenderSetClipRect(sdl, &clip);

  Camera* camera = mainCamera();
  Color bg = camera ? camera->backgroundColor : Color{0.05f, 0.05f, 0.08f, 1};
  // Without blending the background replaces the black beneath it; blending is turned on again for
  // the art.
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
  SDL_RenderFillRect(sdl, nullptr);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  // Without a camera the world is skipped, but screen drawers still show and the resources'
  // BeginFrame still gets its EndFrame.
  if (!camera) {
    DrawScreen();
    backend_->resources().EndFrame();
    return;
  }

  Bounds view = camera->ViewBoundsFor(screenSize_);
  DrawContext context(sdl, backend_->resources(), view, {static_cast<float>(field.w), static_cast<float>(field.h)});
  order_.assign(renderers_.begin(), renderers_.end());
  // Layer outweighs order: layer 0 with order 9 is drawn before layer 1 with order -5. std::sort
  // does not keep ties in place, so the sequence number settles them and overlapping renderers do
  // not swap between frames.
  std::sort(order_.begin(), order_.end(), [](const Renderer* a, const Renderer* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->sequence_ < b->sequence_;
  });
  for (Renderer* r : order_) {
    if (!r->bounds().Overlaps(view)) continue;
    engine_.Invoke(*r, "Draw", [&] { r->Draw(context); });
    ++drawn_;
  }
  // The world's batch must be out before the screen drawers, which draw through another context,
  // or it could land on top of them.
  context.Flush();
  DrawScreen();
  backend_->resources().EndFrame();
}

void RenderSystem::AddScreenDrawer(ScreenDrawer* drawer, int order) {
  RemoveScreenDrawer(drawer);
  // The first entry with a greater order marks the place: with orders 0, 10, 10, a new 10 goes
  // last and a new 5 goes after the 0. Removing the drawer first means adding it again moves it
  // rather than doubling it.
  auto at = std::upper_bound(screenDrawers_.begin(), screenDrawers_.end(), order,
                             [](int o, const auto& entry) { return o < entry.first; });
  screenDrawers_.insert(at, {order, drawer});
}

void RenderSystem::RemoveScreenDrawer(ScreenDrawer* drawer) {
  std::erase_if(screenDrawers_, [drawer](const auto& entry) { return entry.second == drawer; });
}

void RenderSystem::DrawScreen() {
  if (screenDrawers_.empty()) return;
  SDL_Rect field = backend_->field();
  Vector2 size{static_cast<float>(field.w), static_cast<float>(field.h)};
  // View and size are fixed when the context is built, so a resized field needs a new one. Its
  // view spans the field from 0,0, making one unit one pixel.
  if (!screenContext_ || screenContextSize_ != size) {
    screenContext_ = std::make_unique<DrawContext>(backend_->renderer(), backend_->resources(), Bounds{{0, 0}, size}, size);
    screenContextSize_ = size;
  }
  for (const auto& [order, drawer] : screenDrawers_) {
    // A drawer that throws is logged and the rest still draw. The flush below runs either way,
    // keeping each drawer's output beneath the next one's.
    try {
      drawer->DrawScreen(*screenContext_);
    } catch (const std::exception& e) {
      Log::Exception(std::string("screen drawer: ") + e.what());
    }
    screenContext_->Flush();
  }
}

std::string RenderSystem::Capture(const std::string& file) {
  if (!backend_) return "there is no back end to draw into";
  // A capture shows the frame as asked for, without pictures still on their way.
  RenderResources& resources = backend_->resources();
  // The setting is remembered because a window rasterises in the background during play and must
  // return to that after the capture.
  bool background = resources.rasterisesInBackground();
  resources.FinishBackground();
  resources.SetRasteriseInBackground(false);
  DrawFrame();
  resources.SetRasteriseInBackground(background);
  return backend_->SavePng(file);
}

std::string RenderSystem::Capture(const std::string& file, int factor) {
  // Factors below 1 count as 1. Without a back end even factor 1 continues below, so a picture can
  // be taken where nothing is normally drawn.
  if (factor <= 1 && backend_) return Capture(file);
  factor = std::max(1, factor);
  std::string error;
  // Rounded before multiplying, so the picture is an exact multiple of the field: 720x1280 at
  // factor 3 gives 2160x3840.
  int width = static_cast<int>(std::lround(screenSize_.x)) * factor;
  int height = static_cast<int>(std::lround(screenSize_.y)) * factor;
  std::unique_ptr<HeadlessBackend> large = HeadlessBackend::Create(width, height, error);
  if (!large) return error;
  RenderBackend* previous = backend_;
  Vector2 size = screenSize_;
  SetBackend(large.get());
  std::string problem = Capture(file);
  // Must happen while the large back end is still alive, since this drops the screen context built
  // on it.
  SetBackend(previous);
  // With no previous back end SetBackend leaves the size alone, and the enlarged one would
  // otherwise stay as the game's screen size.
  screenSize_ = size;
  return problem;
}

}  // namespace dv
