/*
 * Checks authored outlines and chains, and turns outlines into small convex polygons. An outline
 * is cleaned before it is judged or split: near-duplicate and collinear corners go, so later tests
 * see only real turns. The split then puts it in counter-clockwise order, cuts it into triangles
 * and merges these back into larger convex pieces. It expects an outline that has passed the
 * problem check, since it tests neither crossings nor finite values itself. The hull builder
 * stands apart, taking loose points and reporting failure by its result.
 */
#include "platform/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace dv::shape {

namespace {

// Points closer than this in an authored outline count as one.
constexpr double kSamePoint = 1e-5;

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a, as
// (0,0), (1,0), (0,1) gives 1. Doubles keep the small differences between large float coordinates.
double Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

double Distance(Vector2 a, Vector2 b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

bool Finite(const std::vector<Vector2>& points) {
  for (Vector2 p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

bool WithinWorld(const std::vector<Vector2>& points) {
  for (Vector2 p : points)
    if (std::fabs(p.x) > kWorldBound || std::fabs(p.y) > kWorldBound) return false;
  return true;
}

// b lies on a straight line from a to c (either way along it).
bool Collinear(Vector2 a, Vector2 b, Vector2 c) {
  double lab = Distance(a, b), lbc = Distance(b, c);
  // Cross over the two lengths is the sine of the turn, so the limit holds at any scale; a
  // zero-length edge gives 0 <= 0 and counts as collinear.
  return std::fabs(Cross(a, b, c)) <= 1e-6 * lab * lbc;
}

// Segments ab and cd share a point.
bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  double scale = std::max({Distance(a, b), Distance(c, d), 1e-9});
  // Cross products grow with the square of the lengths, so the tolerance does too: edges of length
  // 10 give 1e-7.
  double eps = 1e-9 * scale * scale;
  double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
  auto sign = [eps](double v) { return v > eps ? 1 : v < -eps ? -1 : 0; };
  int s1 = sign(d1), s2 = sign(d2), s3 = sign(d3), s4 = sign(d4);
  if (s1 * s2 < 0 && s3 * s4 < 0) return true;
  auto onSegment = [](Vector2 p, Vector2 q, Vector2 r) {  // r on pq, given collinear
    return std::min(p.x, q.x) - 1e-7 <= r.x && r.x <= std::max(p.x, q.x) + 1e-7 && std::min(p.y, q.y) - 1e-7 <= r.y &&
           r.y <= std::max(p.y, q.y) + 1e-7;
  };
  if (s1 == 0 && onSegment(a, b, c)) return true;
  if (s2 == 0 && onSegment(a, b, d)) return true;
  if (s3 == 0 && onSegment(c, d, a)) return true;
  if (s4 == 0 && onSegment(c, d, b)) return true;
  return false;
}

bool InTriangleOrOnEdge(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // a, b, c counter-clockwise.
  double eps = 1e-12;
  // A corner on the edge counts as inside, which keeps an ear from being cut along another corner.
  return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

bool StrictlyConvex(const std::vector<Vector2>& poly) {
  size_t n = poly.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = poly[i], b = poly[(i + 1) % n], c = poly[(i + 2) % n];
    if (Cross(a, b, c) <= 0) return false;
  }
  return true;
}

}  // namespace

// Shoelace sum, positive for counter-clockwise order: the unit square gives 1, reversed -1. Fewer
// than three points give 0.
float SignedArea(const std::vector<Vector2>& points) {
  double area = 0;
  size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = points[i], b = points[(i + 1) % n];
    area += double(a.x) * b.y - double(b.x) * a.y;
  }
  return static_cast<float>(area * 0.5);
}

std::vector<Vector2> CleanOutline(const std::vector<Vector2>& points) {
  std::vector<Vector2> out;
  for (Vector2 p : points)
    if (out.empty() || Distance(out.back(), p) > kSamePoint) out.push_back(p);
  while (out.size() > 1 && Distance(out.front(), out.back()) <= kSamePoint) out.pop_back();
  // Dropping a corner can make its neighbour collinear, so repeat until none is left.
  bool changed = true;
  while (changed && out.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
      size_t n = out.size();
      Vector2 a = out[(i + n - 1) % n], b = out[i], c = out[(i + 1) % n];
      if (Collinear(a, b, c)) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        // The next corner has moved into slot i, so the index steps back; at 0 it wraps round and
        // the loop's ++i brings it to 0 again.
        --i;
      }
    }
  }
  return out;
}

std::string OutlineProblem(const std::vector<Vector2>& points) {
  // Finite values are checked first because comparisons with NaN are false and would let it
  // through the bounds test.
  if (!Finite(points)) return "the outline has a point that is not a number";
  if (!WithinWorld(points)) return "the outline has a point beyond " + std::to_string(int(kWorldBound)) + " world units";
  std::vector<Vector2> outline = CleanOutline(points);
  if (outline.size() < 3)
    return "the outline needs at least 3 distinct points not all on one line (has " + std::to_string(outline.size()) +
           ")";
  size_t n = outline.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      // Neighbouring edges share a corner and would always seem to cross; the first and last edge
      // are neighbours too.
      bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
      if (adjacent) continue;
      if (SegmentsMeet(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n]))
        return "the outline crosses itself (edges " + std::to_string(i) + " and " + std::to_string(j) + ")";
    }
  if (std::fabs(SignedArea(outline)) < 1e-8f) return "the outline encloses no area";
  return {};
}

// Unlike an outline, a chain may cross itself or run straight; only the number of points left
// after dropping consecutive repeats counts. A closed chain also loses a last point that repeats
// the first, so a triangle written with four points counts three.
std::string ChainProblem(const std::vector<Vector2>& points, bool closed) {
  if (!Finite(points)) return "the chain has a point that is not a number";
  if (!WithinWorld(points)) return "the chain has a point beyond " + std::to_string(int(kWorldBound)) + " world units";
  std::vector<Vector2> distinct;
  for (Vector2 p : points)
    if (distinct.empty() || Distance(distinct.back(), p) > kSamePoint) distinct.push_back(p);
  if (closed && distinct.size() > 1 && Distance(distinct.front(), distinct.back()) <= kSamePoint) distinct.pop_back();
  size_t need = closed ? 3 : 2;
  if (distinct.size() < need)
    return std::string(closed ? "a closed" : "an open") + " chain needs at least " + std::to_string(need) +
           " distinct points (has " + std::to_string(distinct.size()) + ")";
  return {};
}

std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& points) {
  std::vector<Vector2> outline = CleanOutline(points);
  std::vector<std::vector<Vector2>> pieces;
  if (outline.size() < 3) return pieces;
  // Everything below takes a positive cross as a convex corner, which holds only for
  // counter-clockwise order.
  if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  if (StrictlyConvex(outline) && outline.size() <= static_cast<size_t>(kMaxPieceVertices)) {
    pieces.push_back(outline);
    return pieces;
  }

  // Ear clipping: a corner whose triangle holds no other corner is cut off.
  std::vector<size_t> left(outline.size());
  for (size_t i = 0; i < left.size(); ++i) left[i] = i;
  while (left.size() > 3) {
    size_t m = left.size();
    size_t ear = m;
    double bestCross = -1;
    size_t best = 0;
    for (size_t i = 0; i < m && ear == m; ++i) {
      Vector2 a = outline[left[(i + m - 1) % m]], b = outline[left[i]], c = outline[left[(i + 1) % m]];
      double cr = Cross(a, b, c);
      if (cr > bestCross) {
        bestCross = cr;
        best = i;
      }
      if (cr <= 0) continue;
      bool empty = true;
      for (size_t k = 0; k < m && empty; ++k) {
        if (k == i || k == (i + m - 1) % m || k == (i + 1) % m) continue;
        if (InTriangleOrOnEdge(outline[left[k]], a, b, c)) empty = false;
      }
      if (empty) ear = i;
    }
    // Rounding can leave no clean ear on a nearly degenerate outline; the most convex corner goes.
    if (ear == m) ear = best;
    Vector2 a = outline[left[(ear + m - 1) % m]], b = outline[left[ear]], c = outline[left[(ear + 1) % m]];
    // A flat triangle is not kept, but its corner is still removed, so each pass shortens the list
    // and the loop ends. An L of 6 corners gives 4 triangles.
    if (Cross(a, b, c) > 0) pieces.push_back({a, b, c});
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  {
    Vector2 a = outline[left[0]], b = outline[left[1]], c = outline[left[2]];
    if (Cross(a, b, c) > 0) pieces.push_back({a, b, c});
  }

  // Neighbours that share an edge merge while the union stays convex and small enough.
  auto same = [](Vector2 p, Vector2 q) { return p.x == q.x && p.y == q.y; };
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        const auto& P = pieces[i];
        const auto& Q = pieces[j];
        for (size_t e = 0; e < P.size() && !merged; ++e) {
          Vector2 a = P[e], b = P[(e + 1) % P.size()];
          for (size_t f = 0; f < Q.size(); ++f) {
            // Both pieces run counter-clockwise, so a shared edge appears in opposite directions:
            // a to b in P, b to a in Q. Exact comparison works because the corners are unchanged
            // copies.
            if (!same(Q[f], b) || !same(Q[(f + 1) % Q.size()], a)) continue;
            // P from b round to a, then Q from a round to b, without the shared edge twice.
            std::vector<Vector2> u;
            for (size_t k = 0; k < P.size(); ++k) u.push_back(P[(e + 1 + k) % P.size()]);
            // The first two corners of Q from f, b and a, are already in u: two triangles give 3 +
            // 1 = 4 corners.
            for (size_t k = 2; k < Q.size(); ++k) u.push_back(Q[(f + k) % Q.size()]);
            // Cleaning drops corners that became straight at the ends of the removed edge, which
            // lowers the count before the limit is tested.
            std::vector<Vector2> cleaned = CleanOutline(u);
            if (cleaned.size() <= static_cast<size_t>(kMaxPieceVertices) && StrictlyConvex(cleaned)) {
              pieces[i] = std::move(cleaned);
              pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
              // Erasing shifts the pieces after j, so the flag ends the loops and the search
              // starts over.
              merged = true;
            }
            break;
          }
        }
      }
    }
  }
  return pieces;
}

bool ConvexHull(const std::vector<Vector2>& points, float weld, std::vector<Vector2>& hull) {
  hull.clear();
  // The same welding and gift wrapping the physics engine applies, so that what passes
  // here never trips its own checks.
  std::vector<Vector2> ps;
  for (Vector2 v : points) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    bool unique = true;
    for (Vector2 q : ps)
      if ((v - q).SqrMagnitude() < weld * weld) {
        unique = false;
        break;
      }
    if (unique) ps.push_back(v);
    if (ps.size() == static_cast<size_t>(kMaxPieceVertices)) break;
  }
  int n = static_cast<int>(ps.size());
  if (n < 3) return false;
  // The rightmost point, the lowest on a tie, is surely on the hull, so wrapping can start and end
  // there.
  int i0 = 0;
  float x0 = ps[0].x;
  for (int i = 1; i < n; ++i) {
    float x = ps[i].x;
    if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
      i0 = i;
      x0 = x;
    }
  }
  int hullIndex[kMaxPieceVertices];
  int m = 0, ih = i0;
  for (;;) {
    if (m >= kMaxPieceVertices) return false;
    hullIndex[m] = ih;
    int ie = 0;
    for (int j = 1; j < n; ++j) {
      if (ie == ih) {
        ie = j;
        continue;
      }
      Vector2 r = ps[ie] - ps[hullIndex[m]];
      Vector2 v = ps[j] - ps[hullIndex[m]];
      float c = r.x * v.y - r.y * v.x;
      // A candidate to the right of the current edge replaces it, which leaves the rest on the
      // left and the hull counter-clockwise.
      if (c < 0.0f) ie = j;
      if (c == 0.0f && v.SqrMagnitude() > r.SqrMagnitude()) ie = j;
    }
    ++m;
    ih = ie;
    if (ie == i0) break;
  }
  if (m < 3) return false;
  // From here on hull is filled even if a later check fails, so only a true result makes it
  // usable.
  for (int i = 0; i < m; ++i) hull.push_back(ps[hullIndex[i]]);
  // Every edge must have a length, and the piece an area, for its mass and normals.
  for (int i = 0; i < m; ++i) {
    Vector2 e = hull[(i + 1) % m] - hull[i];
    if (e.SqrMagnitude() <= 1.2e-7f * 1.2e-7f) return false;
  }
  if (SignedArea(hull) <= 1e-6f) return false;
  return true;
}

}  // namespace dv::shape
