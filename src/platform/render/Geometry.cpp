/*
 * Turns a polygon outline into triangle indices and picks how many segments a circle is drawn
 * with. Triangulate uses the sign of SignedArea2 to put its index list in counter-clockwise order,
 * then clips corners that Cross finds convex and InTriangle finds empty. No state is kept between
 * calls.
 */
#include "platform/render/Geometry.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The three cross products share a sign when p is inside, whichever way the triangle winds. A
// point on an edge gives a zero and counts as inside, so a corner touching another vertex is not
// clipped.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}
}  // namespace

float SignedArea2(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

std::vector<int> Triangulate(const std::vector<Vector2>& polygon) {
  std::vector<int> out;
  int n = static_cast<int>(polygon.size());
  if (n < 3) return out;
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  if (SignedArea2(polygon) < 0) std::reverse(idx.begin(), idx.end());  // work counter-clockwise
  int guard = 0;
  // A pass removes one index or returns: a square takes one pass and leaves its second triangle
  // for after the loop.
  while (idx.size() > 3 && guard < 4 * n * n) {
    bool clipped = false;
    int m = static_cast<int>(idx.size());
    for (int i = 0; i < m; ++i) {
      int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      const Vector2 &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
      float turn = Cross(a, b, c);
      if (turn <= 1e-9f) {
        if (std::fabs(turn) <= 1e-9f) {  // a straight vertex adds nothing
          idx.erase(idx.begin() + i);
          clipped = true;
          break;
        }
        continue;  // reflex
      }
      bool ear = true;
      for (int j = 0; j < m && ear; ++j) {
        int ip = idx[j];
        if (ip == ia || ip == ib || ip == ic) continue;
        if (InTriangle(polygon[ip], a, b, c)) ear = false;
      }
      if (!ear) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    ++guard;
    if (!clipped) {
      // Not simple: fan out what is left rather than fail.
      for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
      return out;
    }
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

// A radius of 100 pixels gives 90 segments, 5 is raised to 12, and from about 142 it stays at 128.
int CircleSegments(float pixelRadius) {
  return std::clamp(static_cast<int>(std::ceil(pixelRadius * 0.9f)), 12, 128);
}

}  // namespace dv
