#pragma once
#include <vector>

#include "platform/engine/Vector.h"

namespace dv {

// Twice the signed area (positive when counter-clockwise with y up).
float SignedArea2(const std::vector<Vector2>& polygon);
// Splits a simple polygon (convex or concave, either winding) into triangles by
// ear clipping; indices into the polygon, three per triangle. A polygon that is
// not simple still yields triangles for most of its area, never a failure.
std::vector<int> Triangulate(const std::vector<Vector2>& polygon);
// Points of a circle, counter-clockwise, enough to look round at the given pixel radius.
int CircleSegments(float pixelRadius);

}  // namespace dv
