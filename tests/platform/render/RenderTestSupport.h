/*
 * Shared helpers for the render tests: they put a camera or a coloured box into an engine, record
 * visibility hooks, read a pixel of a surface and name temporary files. The returned components
 * can be changed further by the test before it steps or draws a frame.
 */
#pragma once
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShapeRenderer.h"

namespace dv::test {

// Records the visibility hooks its object receives.
struct VisibilityProbe : Component {
  // Kept in order of arrival, so a test can check the sequence as well as the count.
  std::vector<std::string> calls;
  void OnBecameVisible() override { calls.push_back("visible"); }
  void OnBecameInvisible() override { calls.push_back("invisible"); }
};

// The size is half the view's height. The default position looks at objects at z = 0 from 10 units
// in front of them.
inline Camera* AddCamera(Engine& engine, float size, Vector3 position = {0, 0, -10}) {
  SceneObject* o = engine.CreateObject("Main Camera");
  // The tag makes this the main camera even when an untagged one was added earlier.
  o->SetTag("MainCamera");
  o->transform().SetPosition(position);
  Camera* c = o->AddComponent<Camera>();
  c->orthographicSize = size;
  return c;
}

inline ShapeRenderer* AddBox(Engine& engine, const std::string& name, Vector2 position, Vector2 size, Color color) {
  SceneObject* o = engine.CreateObject(name);
  o->transform().SetPosition({position.x, position.y, 0});
  auto* s = o->AddComponent<ShapeRenderer>();
  s->shape = ShapeRenderer::SHAPE::BOX;
  s->size = size;
  s->color = color;
  return s;
}

// The colour of one pixel of a surface (a screenshot read back).
inline SDL_Color PixelOf(SDL_Surface* s, int x, int y) {
  SDL_Color c{0, 0, 0, 0};
  Uint32 p = 0;
  // Rows are pitch bytes apart, which can be more than width times pixel size because of padding.
  // Rows count from the top, and x and y must lie inside the surface.
  auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
  std::memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// Gives a path without creating the file. The process id keeps test processes running side by side
// apart; an unset or empty TMPDIR falls back to /tmp.
inline std::string TempFile(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/drovanel_test_" + std::to_string(::getpid()) + "_" + name;
}

}  // namespace dv::test
