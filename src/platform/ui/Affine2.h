#pragma once
#include <cmath>

#include "platform/engine/Vector.h"

namespace dv {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). UI objects map their
// local rect space to screen pixels (origin bottom-left, y up) with one of these.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scale(float s) { return {s, 0, 0, s, 0, 0}; }
  // Counter-clockwise degrees (y up), then scale.
  static Affine2 Pose(Vector2 position, float degrees, Vector2 scale) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
  }

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // False when the map squashes the plane (a zero scale): nothing can be hit then.
  bool Invert(Affine2& out) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    float id = 1.0f / det;
    out = {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    return true;
  }
  // Length of a local unit along y on screen: the pixel size of one canvas unit of text.
  float ScaleY() const { return std::sqrt(c * c + d * d); }
  float ScaleX() const { return std::sqrt(a * a + b * b); }
  // Counter-clockwise rotation of the local x axis, in degrees.
  float Rotation() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
  bool operator==(const Affine2&) const = default;
};

// An axis-aligned rectangle in some local space.
struct UiRect {
  Vector2 min, max;
  Vector2 size() const { return max - min; }
  Vector2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const UiRect&) const = default;
};

}  // namespace dv
