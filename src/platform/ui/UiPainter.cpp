#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawContext.h"
#include "platform/render/RenderResources.h"
#include "platform/render/Geometry.h"

namespace dv {

namespace {
constexpr size_t kBatchVertices = 6 * 512;

// An opaque fill is a plain fill; the software renderer blends pixel by pixel.
SDL_BlendMode FillBlend(SDL_Color color) { return color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }
}  // namespace

void UiPainter::Begin(DrawContext& context) {
  context_ = &context;
  Bounds view = context.view();
  screenWidth_ = view.max.x - view.min.x;
  screenHeight_ = view.max.y - view.min.y;
  texture_ = nullptr;
  batch_.clear();
  if (batch_.capacity() < kBatchVertices) batch_.reserve(kBatchVertices);
  clips_.clear();
}

void UiPainter::End() {
  Flush();
  context_->Flush();
  if (!clips_.empty()) {
    clips_.clear();
    ApplyClip();
  }
  context_ = nullptr;
}

RenderResources& UiPainter::resources() { return context_->resources(); }

void UiPainter::Flush() {
  if (batch_.empty()) return;
  SDL_RenderGeometry(context_->renderer(), texture_, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
  batch_.clear();
}

void UiPainter::Use(SDL_Texture* texture) {
  // The world context batches separately: keep drawing order across both.
  context_->Flush();
  if (texture != texture_) {
    Flush();
    texture_ = texture;
  }
  if (batch_.size() + 6 * 16 > kBatchVertices) Flush();
}

void UiPainter::Quad(SDL_Texture* texture, const Affine2& world, const UiRect& local, const UiRect& uv,
                     SDL_Color color) {
  if (color.a == 0) return;
  Use(texture);
  SDL_FPoint p[4] = {Pixel(world.Apply(local.min)), Pixel(world.Apply({local.max.x, local.min.y})),
                     Pixel(world.Apply(local.max)), Pixel(world.Apply({local.min.x, local.max.y}))};
  // Upright quads (most of a HUD) are copied rather than filled as triangles, which
  // the software renderer does pixel by pixel at several times the cost.
  if (world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0) {
    Copy(texture, p[3], p[1], uv, color);
    return;
  }
  SDL_FPoint t[4] = {{uv.min.x, 1 - uv.min.y}, {uv.max.x, 1 - uv.min.y}, {uv.max.x, 1 - uv.max.y},
                     {uv.min.x, 1 - uv.max.y}};
  for (int i : {0, 1, 2, 0, 2, 3}) batch_.push_back({p[i], color, t[i]});
}

void UiPainter::Copy(SDL_Texture* texture, SDL_FPoint topLeft, SDL_FPoint bottomRight, const UiRect& uv,
                     SDL_Color color) {
  Flush();
  SDL_Renderer* renderer = context_->renderer();
  // Edges on whole pixels, outwards: slices of one picture meet at edges computed
  // apart, and rounding each on its own can leave a hairline gap between them.
  float left = std::floor(topLeft.x + 0.01f), top = std::floor(topLeft.y + 0.01f);
  SDL_FRect dst{left, top, std::ceil(bottomRight.x - 0.01f) - left, std::ceil(bottomRight.y - 0.01f) - top};
  if (dst.w <= 0 || dst.h <= 0) return;
  if (!texture) {
    SDL_SetRenderDrawBlendMode(renderer, FillBlend(color));
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer, &dst);
    return;
  }
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  // Texture rows run downwards while the quad's v runs upwards.
  int x0 = static_cast<int>(std::lround(uv.min.x * w)), x1 = static_cast<int>(std::lround(uv.max.x * w));
  int y0 = static_cast<int>(std::lround((1 - uv.max.y) * h)), y1 = static_cast<int>(std::lround((1 - uv.min.y) * h));
  // A stretched middle slice can be thinner than a texel: it still takes one.
  if (x1 <= x0) x1 = std::min(w, x0 + 1), x0 = x1 - 1;
  if (y1 <= y0) y1 = std::min(h, y0 + 1), y0 = y1 - 1;
  SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
  if (src.w <= 0 || src.h <= 0) return;
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyF(renderer, texture, &src, &dst);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

void UiPainter::Fan(SDL_Texture* texture, const Affine2& world, const Vector2* points, int count,
                    const UiRect& bounds, const UiRect& uv, SDL_Color color) {
  if (count < 3 || color.a == 0) return;
  Use(texture);
  Vector2 size = bounds.size();
  auto vertex = [&](Vector2 local) {
    float fx = size.x != 0 ? (local.x - bounds.min.x) / size.x : 0;
    float fy = size.y != 0 ? (local.y - bounds.min.y) / size.y : 0;
    SDL_FPoint tc{uv.min.x + fx * (uv.max.x - uv.min.x), 1 - (uv.min.y + fy * (uv.max.y - uv.min.y))};
    return SDL_Vertex{Pixel(world.Apply(local)), color, tc};
  };
  for (int i = 1; i + 1 < count; ++i) {
    if (batch_.size() + 3 > kBatchVertices) Flush();
    batch_.push_back(vertex(points[0]));
    batch_.push_back(vertex(points[i]));
    batch_.push_back(vertex(points[i + 1]));
  }
}

void UiPainter::RoundedRect(const Affine2& world, const UiRect& r, float radius, SDL_Color color) {
  if (color.a == 0) return;
  Flush();
  Vector2 size = r.size();
  radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
  float pixelRadius = radius * world.ScaleY();
  int perCorner = radius > 0 ? std::max(2, CircleSegments(pixelRadius) / 4) : 1;
  // Upright (cards, buttons, badges): rectangles blitted, and only the corners filled
  // as triangles; one fan over the whole card is filled pixel by pixel by the software
  // renderer at many times the cost.
  if (world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0) {
    SDL_FPoint tl = Pixel(world.Apply({r.min.x, r.max.y})), br = Pixel(world.Apply({r.max.x, r.min.y}));
    float pr = pixelRadius;
    context_->Flush();
    SDL_Renderer* renderer = context_->renderer();
    SDL_SetRenderDrawBlendMode(renderer, FillBlend(color));
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    // Three columns that do not overlap, so a translucent card blends once.
    SDL_FRect columns[3] = {{tl.x + pr, tl.y, br.x - tl.x - 2 * pr, br.y - tl.y},
                            {tl.x, tl.y + pr, pr, br.y - tl.y - 2 * pr},
                            {br.x - pr, tl.y + pr, pr, br.y - tl.y - 2 * pr}};
    for (const SDL_FRect& c : columns)
      if (c.w > 0 && c.h > 0) SDL_RenderFillRectF(renderer, &c);
    if (pr < 0.5f) return;
    const Vector2 centres[4] = {{br.x - pr, tl.y + pr}, {tl.x + pr, tl.y + pr}, {tl.x + pr, br.y - pr},
                                {br.x - pr, br.y - pr}};
    for (int corner = 0; corner < 4; ++corner) {
      outline_.clear();
      outline_.push_back(centres[corner]);
      for (int i = 0; i <= perCorner; ++i) {
        float a = (corner * 90.0f + 90.0f * i / perCorner) * 3.14159265f / 180.0f;
        outline_.push_back(centres[corner] + Vector2{std::cos(a), -std::sin(a)} * pr);
      }
      FillFan(color);
    }
    return;
  }
  outline_.clear();
  const Vector2 centres[4] = {{r.max.x - radius, r.max.y - radius}, {r.min.x + radius, r.max.y - radius},
                              {r.min.x + radius, r.min.y + radius}, {r.max.x - radius, r.min.y + radius}};
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= perCorner; ++i) {
      float a = (corner * 90.0f + 90.0f * i / perCorner) * 3.14159265f / 180.0f;
      Vector2 local = centres[corner] + Vector2{std::cos(a), std::sin(a)} * radius;
      SDL_FPoint px = Pixel(world.Apply(local));
      outline_.push_back({px.x, px.y});
    }
  FillFan(color);
}

// The convex outline in outline_, filled as a fan from its first point.
void UiPainter::FillFan(SDL_Color color) {
  triangles_.clear();
  for (int i = 1; i + 1 < static_cast<int>(outline_.size()); ++i) {
    triangles_.push_back(0);
    triangles_.push_back(i);
    triangles_.push_back(i + 1);
  }
  context_->FillPolygon(outline_, triangles_, color);
}

void UiPainter::PushClip(const Affine2& world, const UiRect& local) {
  Vector2 c[4] = {world.Apply(local.min), world.Apply({local.max.x, local.min.y}), world.Apply(local.max),
                  world.Apply({local.min.x, local.max.y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  SDL_Rect rect{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(screenHeight_ - y1)),
                static_cast<int>(std::ceil(x1) - std::floor(x0)), static_cast<int>(std::ceil(y1) - std::floor(y0))};
  SDL_Rect within = clips_.empty() ? SDL_Rect{0, 0, static_cast<int>(screenWidth_), static_cast<int>(screenHeight_)}
                                   : clips_.back();
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&rect, &within, &out)) out = {0, 0, 0, 0};
  Flush();
  context_->Flush();
  clips_.push_back(out);
  ApplyClip();
}

void UiPainter::PopClip() {
  if (clips_.empty()) return;
  Flush();
  context_->Flush();
  clips_.pop_back();
  ApplyClip();
}

SDL_Rect UiPainter::clip() const {
  return clips_.empty() ? SDL_Rect{0, 0, static_cast<int>(screenWidth_), static_cast<int>(screenHeight_)}
                        : clips_.back();
}

void UiPainter::ApplyClip() {
  SDL_Rect all{0, 0, static_cast<int>(screenWidth_), static_cast<int>(screenHeight_)};
  SDL_Rect r = clips_.empty() ? all : clips_.back();
  // An empty clip rectangle would mean "no clipping" to SDL: clip to a point off screen instead.
  if (r.w <= 0 || r.h <= 0) r = {-1, -1, 1, 1};
  SDL_RenderSetClipRect(context_->renderer(), &r);
}

}  // namespace dv
