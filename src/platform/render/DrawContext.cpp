/*
 * Draws filled polygons, circles, outlines and textures through an SDL renderer, in pixels with y
 * down. Shapes become coloured triangles collected in batch_, which Flush sends in one call; this
 * happens when the batch is full and before a texture is drawn, so the drawing order holds.
 * Triangles still in the batch stay invisible until the next Flush. Soft edges are thin strips
 * that fade to zero alpha. The scratch vectors are reused between calls, so their contents last
 * only until the next shape.
 */
#include "platform/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Geometry.h"
#include "platform/render/RenderResources.h"

namespace dv {

namespace {
constexpr float kFringe = 1.0f;  // pixels of soft edge
// A multiple of three, so a full batch ends on a whole triangle.
constexpr size_t kBatchVertices = 3 * 4096;

// Keeps the colour and clears only alpha, so an edge fades out without shifting towards black.
SDL_Color Transparent(SDL_Color c) { return {c.r, c.g, c.b, 0}; }
}  // namespace

SDL_Color ToSdlColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

DrawContext::DrawContext(SDL_Renderer* renderer, RenderResources& resources, Bounds view, Vector2 fieldPixels)
    : renderer_(renderer), resources_(resources), view_(view) {
  float h = view.max.y - view.min.y;
  // Pixels per world unit: 1280 pixels over a view 10 units high give 128. A view without height
  // falls back to 1.
  ppu_ = h > 0 ? fieldPixels.y / h : 1;
  batch_.reserve(kBatchVertices);
}

void DrawContext::Triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color ca, SDL_Color cb, SDL_Color cc) {
  if (batch_.size() + 3 > kBatchVertices) Flush();
  batch_.push_back({{a.x, a.y}, ca, {0, 0}});
  batch_.push_back({{b.x, b.y}, cb, {0, 0}});
  batch_.push_back({{c.x, c.y}, cc, {0, 0}});
}

void DrawContext::Flush() {
  if (batch_.empty()) return;
  SDL_RenderGeometry(renderer_, nullptr, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
  batch_.clear();
}

// Gives each corner the offset that moves both its edges outward by `distance`; subtracting it
// moves them inward. At a right angle with normals (1, 0) and (0, 1), the unit diagonal has a
// cosine of about 0.707 to each, so distance 1 gives the offset (1, 1).
void DrawContext::CornerOffsets(const std::vector<Vector2>& p, float distance, std::vector<Vector2>& out) const {
  size_t n = p.size();
  out.resize(n);
  // Outward for either winding: the sign of the area says which side is outside.
  float side = SignedArea2(p) >= 0 ? 1.0f : -1.0f;
  auto normal = [&](Vector2 a, Vector2 b) {
    Vector2 d = (b - a).Normalized();
    return Vector2{d.y * side, -d.x * side};
  };
  for (size_t i = 0; i < n; ++i) {
    Vector2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
    Vector2 n0 = normal(prev, cur), n1 = normal(cur, next);
    Vector2 m = (n0 + n1).Normalized();
    // The normals cancel where the outline doubles straight back; the next edge's normal then
    // stands in.
    if (m.SqrMagnitude() == 0) m = n1;
    // The floor limits the offset to distance / 0.35, about 2.86 times the distance.
    float cosHalf = std::max(Vector2::Dot(m, n1), 0.35f);  // a very sharp corner is cut short
    out[i] = m * (distance / cosHalf);
  }
}

// Both rings must have the same number of points, paired by index. Each edge becomes two
// triangles, and the modulo joins the last point to the first.
void DrawContext::Fringe(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer, SDL_Color color) {
  SDL_Color clear = Transparent(color);
  for (size_t i = 0, n = inner.size(); i < n; ++i) {
    size_t j = (i + 1) % n;
    Triangle(inner[i], inner[j], outer[j], color, color, clear);
    Triangle(inner[i], outer[j], outer[i], color, clear, clear);
  }
}

// The indices come in threes and fill the inside, while the points, taken in order, form the
// outline that gets the fringe. The fringe lies outside the shape, so the fill keeps its full
// size; an incomplete last triple is ignored.
void DrawContext::FillPolygon(const std::vector<Vector2>& points, const std::vector<int>& triangles, SDL_Color color) {
  if (points.size() < 3 || color.a == 0) return;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    Triangle(points[triangles[t]], points[triangles[t + 1]], points[triangles[t + 2]], color);
  CornerOffsets(points, kFringe, scratchA_);
  scratchB_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) scratchB_[i] = points[i] + scratchA_[i];
  Fringe(points, scratchB_, color);
}

void DrawContext::FillCircle(Vector2 c, float r, SDL_Color color) {
  if (r <= 0 || color.a == 0) return;
  // The diameter is rounded to whole pixels, and so is the corner below, to keep the disc on the
  // pixel grid: radius 7.3 gives 15, and a centre at 100 puts the corner at round(92.5) = 93.
  int d = static_cast<int>(std::lround(2 * r));
  if (d >= 2 && d <= RenderResources::kMaxCircle) {
    if (SDL_Texture* disc = resources_.Circle(d, color)) {
      float h = d / 2.0f;
      DrawTexture(disc, {std::round(c.x - h), std::round(c.y - h)}, {static_cast<float>(d), static_cast<float>(d)}, 0,
                  {h, h}, SDL_FLIP_NONE, {1, 1, 1, 1});
      return;
    }
  }
  if (r < 1.5f) {  // a dot: a small square reads better than a fan
    Triangle({c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, color);
    Triangle({c.x - r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}, color);
    return;
  }
  int n = CircleSegments(r);
  SDL_Color clear = Transparent(color);
  float step = 2 * std::numbers::pi_v<float> / n;
  // Starts at angle 0, where the last step ends after a full turn, so the ring closes.
  Vector2 prevIn{c.x + r, c.y}, prevOut{c.x + r + kFringe, c.y};
  for (int i = 1; i <= n; ++i) {
    float a = step * i;
    // The sine is negated because pixel y grows downwards.
    Vector2 dir{std::cos(a), -std::sin(a)};
    Vector2 in = c + dir * r, out = c + dir * (r + kFringe);
    Triangle(c, prevIn, in, color);
    Triangle(prevIn, in, out, color, color, clear);
    Triangle(prevIn, out, prevOut, color, clear, clear);
    prevIn = in;
    prevOut = out;
  }
}

// Draws a closed band centred on the points: width 4 reaches 2 pixels to either side of an edge,
// and the fringe one more.
void DrawContext::StrokeOutline(const std::vector<Vector2>& points, float width, SDL_Color color) {
  size_t n = points.size();
  if (n < 2 || width <= 0 || color.a == 0) return;
  float half = width / 2;
  // Unit offsets can be scaled for the band's half width and again for its fringe without working
  // out the corners twice.
  CornerOffsets(points, 1.0f, scratchA_);  // unit miter offsets
  scratchB_.resize(n);
  scratchC_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    scratchB_[i] = points[i] + scratchA_[i] * half;  // outer edge
    scratchC_[i] = points[i] - scratchA_[i] * half;  // inner edge
  }
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    Triangle(scratchB_[i], scratchB_[j], scratchC_[j], color);
    Triangle(scratchB_[i], scratchC_[j], scratchC_[i], color);
  }
  // Soft edges on both sides of the band.
  std::vector<Vector2> outerFringe(n), innerFringe(n);
  for (size_t i = 0; i < n; ++i) {
    outerFringe[i] = scratchB_[i] + scratchA_[i] * kFringe;
    innerFringe[i] = scratchC_[i] - scratchA_[i] * kFringe;
  }
  Fringe(scratchB_, outerFringe, color);
  Fringe(scratchC_, innerFringe, color);
}

void DrawContext::DrawTexture(SDL_Texture* texture, Vector2 topLeft, Vector2 size, float angle, Vector2 pivot,
                              SDL_RendererFlip flip, Color tint) {
  if (!texture || size.x <= 0 || size.y <= 0) return;
  // Sends the waiting triangles first, or shapes drawn earlier would land on top of this texture.
  Flush();
  // SDL keeps these values on the texture, so they are set for each draw, lest the last tint carry
  // over.
  SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
  SDL_FRect dst{topLeft.x, topLeft.y, size.x, size.y};
  SDL_FPoint centre{pivot.x, pivot.y};
  // The pivot, relative to the top left corner, matters only for a turn, so an upright, unflipped
  // picture takes the plain copy.
  if (angle == 0 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  else
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, &centre, flip);
}

}  // namespace dv
