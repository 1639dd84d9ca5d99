/*
 * Draws a sprite, or a plain colour when there is none, as a whole, in nine slices or partly
 * filled. Draw settles the colour, the fitted rect and the texture, then hands over to a plain
 * quad, DrawSliced or DrawRadial. Rects stay in local units and the world map takes them to the
 * screen; it is also used to choose the size at which the art is rasterised.
 */
#include "platform/ui/ImageWidget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderResources.h"
#include "platform/ui/UiPainter.h"

namespace dv {

DV_COMPONENT(ImageWidget) {
  type.Base<Widget>()
      .Field("sprite", &ImageWidget::sprite)
      .Field("imageType", &ImageWidget::imageType)
      .Field("preserveAspect", &ImageWidget::preserveAspect)
      .Field("sliceBorder", &ImageWidget::sliceBorder)
      .Field("fillMethod", &ImageWidget::fillMethod)
      .Field("fillOrigin", &ImageWidget::fillOrigin)
      .Field("fillClockwise", &ImageWidget::fillClockwise)
      .Field("fillAmount", &ImageWidget::fillAmount);
}

namespace {
constexpr float kPi = 3.14159265358979f;
// Art pixels per canvas unit of a sprite at its reference density.
constexpr float kReferencePixelsPerUnit = 100;
}  // namespace

float ImageWidget::FillAmount() const {
  // Only NaN differs from itself. It needs its own test because std::clamp would pass it through.
  if (!(fillAmount == fillAmount)) return 0;
  return std::clamp(fillAmount, 0.0f, 1.0f);
}

void ImageWidget::Sync() {
  float clamped = FillAmount();
  // NaN compares unequal to everything, so it is replaced by 0 here as well.
  if (clamped != fillAmount) fillAmount = clamped;
}

UiRect ImageWidget::Fitted(const UiRect& rect) const {
  const Sprite& s = Shown();
  if (!preserveAspect || !s || s.art()->width <= 0 || s.art()->height <= 0) return rect;
  Vector2 size = rect.size();
  float aspect = static_cast<float>(s.art()->width) / static_cast<float>(s.art()->height);
  // Compares the shapes to find which side limits the art: square art in a 300x100 rect has 3 > 1,
  // so the height limits it and it becomes 100x100, centred. An empty rect stays empty and Draw
  // then drops it.
  Vector2 fit = size.x / size.y > aspect ? Vector2{size.y * aspect, size.y} : Vector2{size.x, size.x / aspect};
  Vector2 c = rect.center();
  return {c - fit * 0.5f, c + fit * 0.5f};
}

void ImageWidget::Draw(UiPainter& painter, const UiRect& area, const Affine2& world) {
  Color tint = DrawColor();
  if (tint.a <= 0) return;
  SDL_Color color = ToSdlColor(tint);
  UiRect rect = Fitted(area);
  Vector2 size = rect.size();
  if (size.x <= 0 || size.y <= 0) return;
  const Sprite& s = Shown();
  SDL_Texture* texture = nullptr;
  if (s) {
    float scale = world.ScaleY();
    if (sliceBorder > 0 && imageType != Type::Simple) {
      // Rasterised so that one art pixel of the corners is drawn 1:1 with the canvas.
      float k = scale * kReferencePixelsPerUnit / s.pixelsPerUnit;
      // At scale 1.5, a sprite of 200 pixels per unit gives k = 0.75, so art 64 pixels wide is
      // rasterised at 48. The size of the rect plays no part, because the slices are stretched
      // later.
      texture = painter.resources().Art(*s.art(), s.art()->width * k, s.art()->height * k);
    } else {
      texture = painter.resources().Art(*s.art(), size.x * world.ScaleX(), size.y * scale);
    }
    // A null texture means plain colour from here on, so art that failed must stop here or it
    // would appear as a solid block.
    if (!texture) return;  // the art could not be drawn (logged once)
  }
  bool sliced = s && sliceBorder > 0 && imageType != Type::Simple;
  if (imageType != Type::Filled)
    return sliced ? DrawSliced(painter, texture, rect, rect, world, color)
                  : painter.Quad(texture, world, rect, {{0, 0}, {1, 1}}, color);

  float amount = FillAmount();
  if (amount <= 0) return;
  // Tested before the sliced case, so a radial fill ignores the border and stretches the art
  // whole.
  if (fillMethod == FillMethod::Radial360) return DrawRadial(painter, texture, rect, world, color, amount);
  UiRect part = rect;
  UiRect uv{{0, 0}, {1, 1}};
  // Any origin other than 1 counts as the near side, left or bottom.
  bool fromFar = fillOrigin == 1;
  if (fillMethod == FillMethod::Horizontal) {
    // The rect and its texture coordinates are cut by the same share, so the art is uncovered and
    // not squeezed. At 0.25 from the right, a 200-unit bar keeps its last 50 units and samples
    // from 0.75 to 1.
    if (fromFar) part.min.x = rect.max.x - size.x * amount, uv.min.x = 1 - amount;
    else part.max.x = rect.min.x + size.x * amount, uv.max.x = amount;
  } else {
    if (fromFar) part.min.y = rect.max.y - size.y * amount, uv.min.y = 1 - amount;
    else part.max.y = rect.min.y + size.y * amount, uv.max.y = amount;
  }
  if (sliced) return DrawSliced(painter, texture, rect, part, world, color);
  painter.Quad(texture, world, part, uv, color);
}

void ImageWidget::DrawSliced(UiPainter& painter, SDL_Texture* texture, const UiRect& r, const UiRect& keep,
                             const Affine2& world, SDL_Color color) {
  const ArtAsset& art = *Shown().art();
  // Converts art pixels to canvas units: a border of 20 at 200 pixels per unit is 10 units wide.
  float border = sliceBorder * kReferencePixelsPerUnit / Shown().pixelsPerUnit;
  Vector2 size = r.size();
  // Half the size is the limit, so opposite corners never overlap. A rect narrower than two
  // borders gets narrower corners and a middle column of no width.
  float bx = std::min(border, size.x * 0.5f), by = std::min(border, size.y * 0.5f);
  float ux = std::clamp(sliceBorder / std::max(1, art.width), 0.0f, 0.5f);
  float uy = std::clamp(sliceBorder / std::max(1, art.height), 0.0f, 0.5f);
  const float xs[4] = {r.min.x, r.min.x + bx, r.max.x - bx, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + by, r.max.y - by, r.max.y};
  const float us[4] = {0, ux, 1 - ux, 1};
  const float vs[4] = {0, uy, 1 - uy, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      UiRect cell{{std::max(xs[i], keep.min.x), std::max(ys[j], keep.min.y)},
                  {std::min(xs[i + 1], keep.max.x), std::min(ys[j + 1], keep.max.y)}};
      // Besides skipping what lies outside the filled part, this drops slices of no width or
      // height, over which u and v would divide by zero.
      if (cell.max.x <= cell.min.x || cell.max.y <= cell.min.y) continue;
      // Texture coordinates follow the trimmed cell within the slice.
      auto u = [&](float x) { return us[i] + (us[i + 1] - us[i]) * (x - xs[i]) / (xs[i + 1] - xs[i]); };
      auto v = [&](float y) { return vs[j] + (vs[j + 1] - vs[j]) * (y - ys[j]) / (ys[j + 1] - ys[j]); };
      painter.Quad(texture, world, cell, {{u(cell.min.x), v(cell.min.y)}, {u(cell.max.x), v(cell.max.y)}}, color);
    }
}

void ImageWidget::DrawRadial(UiPainter& painter, SDL_Texture* texture, const UiRect& r, const Affine2& world,
                             SDL_Color color, float amount) {
  if (amount >= 1) return painter.Quad(texture, world, r, {{0, 0}, {1, 1}}, color);
  Vector2 c = r.center();
  Vector2 half = r.size() * 0.5f;
  // Start angles in degrees for origins bottom, right, top and left, counter-clockwise from the
  // right.
  static constexpr float kStart[4] = {270, 0, 90, 180};
  float start = kStart[std::clamp(fillOrigin, 0, 3)];
  float dir = fillClockwise ? -1.0f : 1.0f;  // y up: clockwise is decreasing angle
  float sweep = amount * 360.0f;
  auto onEdge = [&](float degrees) {
    float a = degrees * kPi / 180.0f;
    Vector2 d{std::cos(a), std::sin(a)};
    // Distances along the ray to the vertical and horizontal sides; the nearer one is where it
    // leaves the rect. A ray parallel to a side gets a huge distance, so the other side decides.
    float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  // The swept part is star-shaped about the centre: a fan from it covers it exactly.
  Vector2 points[7];
  int n = 0;
  // Centre, start, up to four corners and the end fill at most the seven slots.
  points[n++] = c;
  points[n++] = onEdge(start);
  float cornerAt[4];
  Vector2 corners[4] = {r.max, {r.min.x, r.max.y}, r.min, {r.max.x, r.min.y}};
  for (int i = 0; i < 4; ++i) {
    float a = std::atan2(corners[i].y - c.y, corners[i].x - c.x) * 180.0f / kPi;
    // Adding 720 keeps the value positive before fmod. Clockwise from the top, the upper right
    // corner of a square is (45 - 90) * -1 = 45 degrees along; with a quarter filled the sweep is
    // 90, so the fan runs centre, top middle, that corner, right middle.
    cornerAt[i] = std::fmod(((a - start) * dir) + 720.0f, 360.0f);  // distance along the sweep
  }
  int order[4] = {0, 1, 2, 3};
  // The corners must follow the sweep, or the fan's outline would cross itself.
  std::sort(order, order + 4, [&](int x, int y) { return cornerAt[x] < cornerAt[y]; });
  for (int i : order)
    if (cornerAt[i] > 0 && cornerAt[i] < sweep) points[n++] = corners[i];
  points[n++] = onEdge(start + dir * sweep);
  painter.Fan(texture, world, points, n, r, {{0, 0}, {1, 1}}, color);
}

}  // namespace dv
