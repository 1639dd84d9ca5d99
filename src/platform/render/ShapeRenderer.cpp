/*
 * Draws a filled polygon, box or circle with an optional stroke. Polygons and boxes share one
 * path: LocalOutline gives the corners in local space, Draw turns them into pixels and fills them
 * by triangle indices. Circles skip the outline and work from a centre and a world radius. bounds
 * uses the same geometry, widened for the stroke.
 */
#include "platform/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Geometry.h"

namespace dv {

DV_COMPONENT(ShapeRenderer) {
  type.Base<Renderer>()
      .Field("shape", &ShapeRenderer::shape)
      .Field("points", &ShapeRenderer::points)
      .Field("size", &ShapeRenderer::size)
      .Field("radius", &ShapeRenderer::radius)
      .Field("offset", &ShapeRenderer::offset)
      .Field("color", &ShapeRenderer::color)
      .Field("strokeColor", &ShapeRenderer::strokeColor)
      .Field("strokeWidth", &ShapeRenderer::strokeWidth);
}

namespace {
// A circle stays a circle under uneven scale, taking the larger axis: radius 0.5 at scale (2, -3)
// gives 1.5.
float WorldRadius(const Transform& t, float r) {
  Vector3 s = t.lossyScale();
  return r * std::max(std::fabs(s.x), std::fabs(s.y));
}
}  // namespace

// Box corners run from bottom-left counter-clockwise, the order that kBox in Draw indexes. A
// circle leaves the list empty.
void ShapeRenderer::LocalOutline(std::vector<Vector2>& out) const {
  out.clear();
  if (shape == SHAPE::BOX) {
    Vector2 h = size * 0.5f;
    out = {offset + Vector2{-h.x, -h.y}, offset + Vector2{h.x, -h.y}, offset + Vector2{h.x, h.y},
           offset + Vector2{-h.x, h.y}};
  } else if (shape == SHAPE::POLYGON) {
    out.reserve(points.size());
    for (Vector2 p : points) out.push_back(p + offset);
  }
}

const std::vector<int>& ShapeRenderer::Triangles() {
  // points can be changed directly, so the cache is checked by comparing contents. The offset is
  // left out, since shifting an outline does not change its triangles.
  if (triangulated_ != points) {
    triangulated_ = points;
    triangles_ = Triangulate(points);
  }
  return triangles_;
}

Bounds ShapeRenderer::bounds() const {
  const Transform& t = transform();
  Bounds b = Bounds::Empty();
  if (shape == SHAPE::CIRCLE) {
    Vector2 c = t.TransformPoint(offset).xy();
    float r = WorldRadius(t, radius);
    b = {{c.x - r, c.y - r}, {c.x + r, c.y + r}};
  } else {
    std::vector<Vector2> outline;
    LocalOutline(outline);
    for (Vector2 p : outline) b.Encapsulate(t.TransformPoint(p).xy());
    if (b.empty()) b = Bounds::At(t.position().xy());
  }
  // The stroke is centred on the outline, so half of its width lies outside.
  if (strokeWidth > 0) b.Expand(strokeWidth * 0.5f);
  return b;
}

void ShapeRenderer::Draw(DrawContext& context) {
  const Transform& t = transform();
  float ppu = context.pixelsPerUnit();
  SDL_Color fill = ToSdlColor(color), stroke = ToSdlColor(strokeColor);
  float strokePx = strokeWidth * ppu;
  if (shape == SHAPE::CIRCLE) {
    Vector2 c = context.ToPixel(t.TransformPoint(offset).xy());
    float r = WorldRadius(t, radius) * ppu;
    // With a translucent fill the larger disc would show through, so that case takes the slower
    // route below and strokes a polygon around the circle.
    if (strokePx > 0 && fill.a == 255 && stroke.a == 255) {
      // Opaque: a stroke-coloured disc under a smaller fill disc is the ring.
      context.FillCircle(c, r + strokePx / 2, stroke);
      context.FillCircle(c, std::max(0.0f, r - strokePx / 2), fill);
      return;
    }
    context.FillCircle(c, r, fill);
    if (strokePx > 0) {
      int n = CircleSegments(r);
      scratch_.resize(n);
      for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * i / n;
        scratch_[i] = c + Vector2{std::cos(a), -std::sin(a)} * r;
      }
      context.StrokeOutline(scratch_, strokePx, stroke);
    }
    return;
  }
  LocalOutline(scratch_);
  if (scratch_.size() < 3) return;
  for (Vector2& p : scratch_) p = context.ToPixel(t.TransformPoint(p).xy());
  if (shape == SHAPE::BOX) {
    static const std::vector<int> kBox{0, 1, 2, 0, 2, 3};
    context.FillPolygon(scratch_, kBox, fill);
  } else {
    // The indices were made from the local points but fit scratch_, which holds the same corners
    // in the same order.
    context.FillPolygon(scratch_, Triangles(), fill);
  }
  if (strokePx > 0) context.StrokeOutline(scratch_, strokePx, stroke);
}

}  // namespace dv
