/*
 * Places a sprite's texture on screen and reports the world box it covers. LocalRect lays the art
 * out around its pivot; bounds turns that rectangle into a world box and caches it, while Draw
 * works out size, mirroring and pivot afresh in pixels.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderResources.h"

namespace dv {

DV_COMPONENT(SpriteRenderer) {
  type.Base<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("pixelExact", &SpriteRenderer::pixelExact)
      .Field("upright", &SpriteRenderer::upright);
}

void SpriteRenderer::LocalRect(Vector2& min, Vector2& max) const {
  Vector2 s = sprite.size();
  // Flipping mirrors about the pivot, so the pivot moves to the other side of the art. With pivot
  // x 0.25 and width 2 the rectangle spans -0.5 to 1.5; flipped, it spans -1.5 to 0.5.
  Vector2 p{flipX ? 1 - sprite.pivot.x : sprite.pivot.x, flipY ? 1 - sprite.pivot.y : sprite.pivot.y};
  min = {-p.x * s.x, -p.y * s.y};
  max = {(1 - p.x) * s.x, (1 - p.y) * s.y};
}

Bounds SpriteRenderer::bounds() const {
  const Transform& t = transform();
  if (!sprite) return Bounds::At(t.position().xy());
  Vector2 min, max;
  LocalRect(min, max);
  // Asked every frame; most sprites have not moved since.
  if (cached_.valid && cached_.version == t.version() && cached_.min == min && cached_.max == max) return cached_.bounds;
  // The box around the turned rectangle: its centre plus the reach of both half axes.
  Vector2 half = (max - min) * 0.5f;
  Vector2 center = t.TransformPoint({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, 0}).xy();
  Vector2 ax = t.TransformDirection({half.x, 0}), ay = t.TransformDirection({0, half.y});
  // At scale 1, a 2x1 rectangle turned by 90 degrees has half axes (0, 1) and (-0.5, 0), so it
  // reaches 0.5 sideways and 1 up.
  Vector2 reach{std::fabs(ax.x) + std::fabs(ay.x), std::fabs(ax.y) + std::fabs(ay.y)};
  cached_ = {true, t.version(), min, max, {center - reach, center + reach}};
  return cached_.bounds;
}

void SpriteRenderer::Draw(DrawContext& context) {
  const ArtAsset* art = sprite.art();
  if (!art || color.a <= 0) return;
  const Transform& t = transform();
  Vector3 scale = t.lossyScale();
  Vector2 world = sprite.size();
  float ppu = context.pixelsPerUnit();
  Vector2 size{std::fabs(world.x * scale.x) * ppu, std::fabs(world.y * scale.y) * ppu};
  // Anything thinner than half a pixel is dropped before a texture is requested for it.
  if (size.x < 0.5f || size.y < 0.5f) return;
  SDL_Texture* texture = context.resources().Art(*art, size.x, size.y, pixelExact);
  if (!texture) return;
  // A negative scale mirrors like a flip does; the two cancel out.
  bool mirrorX = flipX != (scale.x < 0), mirrorY = flipY != (scale.y < 0);
  // Pixels count down from the top while the pivot counts up from the bottom, hence 1 - y when not
  // mirrored: pivot y 0.25 in a 100 pixel high sprite lies 75 below its top.
  Vector2 pivotFromTopLeft{(mirrorX ? 1 - sprite.pivot.x : sprite.pivot.x) * size.x,
                           (mirrorY ? sprite.pivot.y : 1 - sprite.pivot.y) * size.y};
  Vector2 at = context.ToPixel(t.position().xy());
  int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
  context.DrawTexture(texture, at - pivotFromTopLeft, size, upright ? 0.0f : -t.rotation(), pivotFromTopLeft,
                      static_cast<SDL_RendererFlip>(flip), color);
}

}  // namespace dv
