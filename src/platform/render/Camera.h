#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Vector.h"
#include "platform/render/Bounds.h"

namespace dv {

class Engine;

// An orthographic camera looking down -z at the xy plane. Its view is
// 2 * orthographicSize world units high, centred on the object's position, and
// as wide as the screen's aspect makes it. Cameras do not rotate.
//
// Screen points are pixels of the play field, origin at the bottom-left corner,
// y up (as Input::mousePosition). The z of a screen point is a depth in front of
// the camera: the world point's z is the camera's z plus that depth.
class Camera : public Component {
 public:
  static constexpr float kDefaultSize = 5;
  float orthographicSize = kDefaultSize;
  Color backgroundColor{0.114f, 0.169f, 0.290f, 1};

  // The main camera of the running engine: the first enabled camera tagged
  // "MainCamera", else the first enabled camera; null when there is none.
  static Camera* main();
  // The main camera's conversion of a world point in an engine; a scene without
  // a camera converts as a default camera at the origin would (scripted input).
  static Vector3 MainWorldToScreen(Engine& engine, Vector3 world);

  // The play field in pixels (720x1280 headless, the letterboxed window live).
  Vector2 screenSize() const;
  float aspect() const;
  // The world rectangle in view.
  Bounds viewBounds() const;
  Bounds ViewBoundsFor(Vector2 screenSize) const;

  Vector3 ScreenToWorldPoint(Vector3 screen) const { return ScreenToWorldPoint(screen, screenSize()); }
  Vector3 WorldToScreenPoint(Vector3 world) const { return WorldToScreenPoint(world, screenSize()); }
  static Vector3 ScreenToWorld(Vector3 screen, Vector2 screenSize, Vector3 cameraPosition, float orthographicSize);
  static Vector3 WorldToScreen(Vector3 world, Vector2 screenSize, Vector3 cameraPosition, float orthographicSize);
  Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const;
  Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
  // Viewport points run from (0, 0) bottom-left to (1, 1) top-right.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;

  void OnEnable() override;
  void OnDisable() override;
};

// The play field of the running engine, in pixels.
struct Screen {
  static int width();
  static int height();
};

}  // namespace dv
