#pragma once
#include <string>
#include <vector>

#include "platform/engine/Vector.h"

namespace dv::shape {

// Geometry of collider outlines, in plain vectors: checks that name what is wrong with
// an outline, and the split of a simple outline into convex pieces.

// The most corners one convex piece may have.
inline constexpr int kMaxPieceVertices = 8;

// The outline without repeated points (consecutive, or the last equal to the first)
// and without corners that lie on a straight line between their neighbours.
std::vector<Vector2> CleanOutline(const std::vector<Vector2>& points);
// Why the points cannot be a polygon collider's outline, or empty when they can:
// fewer than 3 distinct points not all on a line, a crossing of two edges, no area.
std::string OutlineProblem(const std::vector<Vector2>& points);
// Why the points cannot be an edge chain, or empty: fewer than 2 distinct points
// (3 for a closed chain), or a point that is not a number.
std::string ChainProblem(const std::vector<Vector2>& points, bool closed);
// Signed area (positive when counter-clockwise).
float SignedArea(const std::vector<Vector2>& points);
// Convex pieces of at most kMaxPieceVertices counter-clockwise corners that together
// cover a simple outline (ear clipping, then merging neighbours while they stay convex).
std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& outline);
// The convex hull of the points with corners closer than `weld` merged, counter-clockwise,
// as the physics engine will build it; false when it has fewer than 3 corners or no area.
bool ConvexHull(const std::vector<Vector2>& points, float weld, std::vector<Vector2>& hull);

}  // namespace dv::shape
