#pragma once
#include <algorithm>

#include "platform/engine/Vector.h"

namespace dv {

// An axis-aligned rectangle in world units (z is ignored: the game is 2D).
struct Bounds {
  Vector2 min{0, 0}, max{0, 0};

  static Bounds Empty() { return {{1e30f, 1e30f}, {-1e30f, -1e30f}}; }
  static Bounds At(Vector2 p) { return {p, p}; }
  bool empty() const { return min.x > max.x || min.y > max.y; }
  Vector2 center() const { return (min + max) * 0.5f; }
  Vector2 size() const { return empty() ? Vector2{} : max - min; }
  void Encapsulate(Vector2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  void Expand(float amount) {
    min -= Vector2{amount, amount};
    max += Vector2{amount, amount};
  }
  // Touching edges count as overlapping, as a renderer on the edge of the view is still drawn.
  bool Overlaps(const Bounds& o) const {
    return !empty() && !o.empty() && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace dv
