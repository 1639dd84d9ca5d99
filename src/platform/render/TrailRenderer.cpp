/*
 * Records where an object has been and draws those points as a tapering ribbon. Simulate ages out
 * old points, adds new ones and stores the game time; Draw has no clock of its own and computes
 * ages from that stored time. Points are kept oldest first, so expiry works from the front and the
 * head of the ribbon is at the back.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/render/DrawContext.h"

namespace dv {

DV_COMPONENT(TrailRenderer) {
  type.Base<Renderer>()
      .Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("color", &TrailRenderer::color)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("numCapVertices", &TrailRenderer::numCapVertices)
      .Field("emitting", &TrailRenderer::emitting);
}

void TrailRenderer::SetTime(float seconds) {
  time = seconds;
  if (time < 0) Clear();
}

// Points expire even when emitting is off, so a trail that has stopped emitting still fades away.
void TrailRenderer::Simulate(float, double now) {
  now_ = now;
  if (time < 0) {
    Clear();
    return;
  }
  while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
  if (!emitting) return;
  Vector2 p = transform().position().xy();
  // Distance is taken from last_, not from the newest point, because points_ may have emptied
  // while the object stood still.
  if (!hasLast_ || Vector2::Distance(last_, p) >= minVertexDistance) {
    points_.push_back({p, now});
    last_ = p;
    hasLast_ = true;
  }
}

Bounds TrailRenderer::bounds() const {
  Bounds b = Bounds::At(transform().position().xy());
  for (const Point& p : points_) b.Encapsulate(p.position);
  // Points lie on the centre line, so the box grows by half of the wider end.
  b.Expand(std::max(std::fabs(startWidth), std::fabs(endWidth)) * 0.5f);
  return b;
}

void TrailRenderer::Draw(DrawContext& context) {
  size_t n = points_.size();
  // A ribbon needs two points, and the age below divides by time.
  if (n < 2 || time <= 0) return;
  float ppu = context.pixelsPerUnit();
  left_.resize(n);
  right_.resize(n);
  std::vector<SDL_Color> colours(n);
  for (size_t i = 0; i < n; ++i) {
    // Age 0 is the head (start values), age 1 the tail (end values).
    float age = std::clamp(static_cast<float>((now_ - points_[i].born) / time), 0.0f, 1.0f);
    float half = (startWidth + (endWidth - startWidth) * age) * 0.5f * ppu;
    colours[i] = ToSdlColor(Color::Lerp(color, endColor, age));
    Vector2 p = context.ToPixel(points_[i].position);
    // At either end the point stands in for its missing neighbour, so the direction comes from the
    // one segment there.
    Vector2 prev = context.ToPixel(points_[i ? i - 1 : 0].position);
    Vector2 next = context.ToPixel(points_[i + 1 < n ? i + 1 : n - 1].position);
    Vector2 d = (next - prev).Normalized();
    Vector2 normal{-d.y, d.x};
    left_[i] = p + normal * half;
    right_[i] = p - normal * half;
  }
  // Neighbouring segments share their corner points, so the ribbon has no gaps at bends. Each
  // segment is two triangles split from left_[i] to right_[i + 1].
  for (size_t i = 0; i + 1 < n; ++i) {
    context.Triangle(left_[i], left_[i + 1], right_[i + 1], colours[i], colours[i + 1], colours[i + 1]);
    context.Triangle(left_[i], right_[i + 1], right_[i], colours[i], colours[i + 1], colours[i]);
  }
  if (numCapVertices > 0) {
    Vector2 head = context.ToPixel(points_.back().position);
    context.FillCircle(head, startWidth * 0.5f * ppu, colours.back());
  }
}

}  // namespace dv
