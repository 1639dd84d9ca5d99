/*
 * Draws the physics world's debug shapes as a renderer of the scene. The on/off switch lives in
 * the PhysicsWorld, not here: OnStart and OnUpdate change it, and Draw reads it and does nothing
 * while it is off. When it is on, Draw gives the world a Lines sink, which turns each segment or
 * circle it receives into triangles.
 */
#include "devtools/PhysicsDebugView.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/DebugDrawSink.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DrawContext.h"

namespace {

// Turns the world's outlines into thin screen-space quads.
class Lines : public dv::DebugDrawSink {
 public:
  Lines(dv::DrawContext& context, float width) : context_(context), half_(width * 0.5f) {}
  void Segment(dv::Vector2 a, dv::Vector2 b, dv::Color color) override {
    // Both ends go to pixels before the width is applied, so lines keep their thickness at any
    // camera zoom.
    dv::Vector2 pa = context_.ToPixel(a), pb = context_.ToPixel(b);
    dv::Vector2 d = (pb - pa).Normalized();
    // The normal to the line, half a width long. With a width of 2 and direction (1, 0) it is (0,
    // 1), so the two triangles cover one pixel on either side.
    dv::Vector2 n{-d.y * half_, d.x * half_};
    SDL_Color c = dv::ToSdlColor(color);
    context_.Triangle(pa + n, pb + n, pb - n, c);
    context_.Triangle(pa + n, pb - n, pa - n, c);
  }
  void Circle(dv::Vector2 centre, float radius, dv::Color color) override {
    constexpr int kSides = 20;
    dv::Vector2 last = centre + dv::Vector2{radius, 0};
    // Twenty chords of 18 degrees each; the last one ends back at the starting point on the right.
    for (int i = 1; i <= kSides; ++i) {
      float a = 6.2831853f * i / kSides;
      dv::Vector2 next = centre + dv::Vector2{radius * std::cos(a), radius * std::sin(a)};
      Segment(last, next, color);
      last = next;
    }
  }

 private:
  dv::DrawContext& context_;
  float half_;
};

}  // namespace

// A high layer, meant to put the outlines over the scene's own sprites.
PhysicsDebugView::PhysicsDebugView() { sortingLayer = 1000; }

void PhysicsDebugView::OnStart() {
  if (showOnStart) dv::PhysicsWorld::Of(*object().engine()).SetDebugDrawEnabled(true);
}

void PhysicsDebugView::OnUpdate() {
  dv::Engine* engine = object().engine();
  auto* input = engine ? engine->FindExtension<dv::InputSystem>() : nullptr;
  if (input && input->GetKeyDown(dv::Key::F3)) dv::PhysicsWorld::Of(*engine).ToggleDebugDraw();
}

dv::Bounds PhysicsDebugView::bounds() const {
  // Always in view: it draws over whatever the camera shows.
  return {{-1e6f, -1e6f}, {1e6f, 1e6f}};
}

void PhysicsDebugView::Draw(dv::DrawContext& context) {
  dv::Engine* engine = object().engine();
  auto* world = engine ? engine->FindExtension<dv::PhysicsWorld>() : nullptr;
  if (!world || !world->debugDrawEnabled()) return;
  Lines lines(context, lineWidth);
  world->DebugDraw(lines);
}

DV_COMPONENT(PhysicsDebugView) {
  type.Base<dv::Renderer>();
  type.Field("lineWidth", &PhysicsDebugView::lineWidth);
  type.Field("showOnStart", &PhysicsDebugView::showOnStart);
}
