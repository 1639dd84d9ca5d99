/*
 * Converts points between world, screen and viewport space for an orthographic camera, and finds
 * the main camera and the play field size through the RenderSystem. The conversions rest on View,
 * which gives the visible world rectangle; points are then scaled linearly between it and the
 * pixels. Cameras join the RenderSystem when enabled and leave it when disabled. Without a
 * RenderSystem the headless size applies.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/render/RenderSystem.h"

namespace dv {

DV_COMPONENT(Camera) {
  type.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
  Engine* e = Engine::Current();
  RenderSystem* r = e ? e->FindExtension<RenderSystem>() : nullptr;
  return r ? r->mainCamera() : nullptr;
}

// Asks the engine that owns this object, while Screen asks the current engine.
Vector2 Camera::screenSize() const {
  Engine* e = object().engine();
  RenderSystem* r = e ? e->FindExtension<RenderSystem>() : nullptr;
  return r ? r->screenSize() : Vector2{RenderSystem::kHeadlessWidth, RenderSystem::kHeadlessHeight};
}

float Camera::aspect() const {
  Vector2 s = screenSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Vector3 Camera::MainWorldToScreen(Engine& engine, Vector3 world) {
  RenderSystem* r = engine.FindExtension<RenderSystem>();
  Camera* c = r ? r->mainCamera() : nullptr;
  Vector2 size = r ? r->screenSize() : Vector2{RenderSystem::kHeadlessWidth, RenderSystem::kHeadlessHeight};
  if (c) return c->WorldToScreenPoint(world, size);
  // With a 720x1280 field, the world origin lands at pixel (360, 640).
  return WorldToScreen(world, size, {0, 0, 0}, kDefaultSize);
}

namespace {
Bounds View(Vector2 size, Vector3 position, float orthographicSize) {
  float halfH = orthographicSize;
  // Size 5 on a 720x1280 field gives a half width of 5 * 720 / 1280 = 2.8125, so the view is 5.625
  // by 10 units. A field without height is treated as square.
  float halfW = size.y > 0 ? orthographicSize * size.x / size.y : orthographicSize;
  return {{position.x - halfW, position.y - halfH}, {position.x + halfW, position.y + halfH}};
}
}  // namespace

Vector3 Camera::ScreenToWorld(Vector3 screen, Vector2 size, Vector3 position, float orthographicSize) {
  Bounds v = View(size, position, orthographicSize);
  // A field with no width or height maps to the left or bottom edge of the view instead of
  // dividing by zero. For a size 5 camera at the origin and 720x1280 pixels, (720, 640) gives
  // shares 1 and 0.5, hence world (2.8125, 0).
  float sx = size.x > 0 ? screen.x / size.x : 0, sy = size.y > 0 ? screen.y / size.y : 0;
  return {v.min.x + sx * (v.max.x - v.min.x), v.min.y + sy * (v.max.y - v.min.y), position.z + screen.z};
}

// The inverse of ScreenToWorld: with the same camera, world (0, 2.5) is 7.5 of 10 units up, hence
// pixel (360, 960). A view without extent on an axis gives 0 there.
Vector3 Camera::WorldToScreen(Vector3 world, Vector2 size, Vector3 position, float orthographicSize) {
  Bounds v = View(size, position, orthographicSize);
  float w = v.max.x - v.min.x, h = v.max.y - v.min.y;
  return {w > 0 ? (world.x - v.min.x) / w * size.x : 0, h > 0 ? (world.y - v.min.y) / h * size.y : 0,
          world.z - position.z};
}

Bounds Camera::ViewBoundsFor(Vector2 size) const { return View(size, transform().position(), orthographicSize); }

Bounds Camera::viewBounds() const { return ViewBoundsFor(screenSize()); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen, Vector2 size) const {
  return ScreenToWorld(screen, size, transform().position(), orthographicSize);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 size) const {
  return WorldToScreen(world, size, transform().position(), orthographicSize);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  // Read once, so that scaling to pixels and converting back use the same size.
  Vector2 s = screenSize();
  return ScreenToWorldPoint({viewport.x * s.x, viewport.y * s.y, viewport.z}, s);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector2 s = screenSize();
  Vector3 p = WorldToScreenPoint(world, s);
  // Only x and y become shares of the screen; z stays a depth in world units.
  return {s.x > 0 ? p.x / s.x : 0, s.y > 0 ? p.y / s.y : 0, p.z};
}

void Camera::OnEnable() {
  if (Engine* e = object().engine()) e->Extension<RenderSystem>().AddCamera(this);
}

void Camera::OnDisable() {
  // The RenderSystem is only looked up here; when there is none, there is nothing to leave.
  if (Engine* e = object().engine())
    if (RenderSystem* r = e->FindExtension<RenderSystem>()) r->RemoveCamera(this);
}

int Screen::width() {
  Engine* e = Engine::Current();
  RenderSystem* r = e ? e->FindExtension<RenderSystem>() : nullptr;
  // The cast drops any fraction of a pixel.
  return r ? static_cast<int>(r->screenSize().x) : RenderSystem::kHeadlessWidth;
}

int Screen::height() {
  Engine* e = Engine::Current();
  RenderSystem* r = e ? e->FindExtension<RenderSystem>() : nullptr;
  return r ? static_cast<int>(r->screenSize().y) : RenderSystem::kHeadlessHeight;
}

}  // namespace dv
