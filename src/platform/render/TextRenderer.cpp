/*
 * Turns a TextRenderer's fields into a pixel-sized text block, then measures or draws it. Both
 * uses go through Block, which converts world units at the density it is given. PreferredSize uses
 * a density fixed by the font size and caches the result, so bounds() does not depend on the view.
 * Draw uses the context's density times the object's vertical scale.
 */
#include "platform/render/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderResources.h"

namespace dv {

DV_COMPONENT(TextRenderer) {
  type.Base<Renderer>()
      .Field("text", &TextRenderer::text)
      .Field("fontSize", &TextRenderer::fontSize)
      .Field("color", &TextRenderer::color)
      .Field("alignment", &TextRenderer::alignment)
      .Field("width", &TextRenderer::width)
      .Field("richText", &TextRenderer::richText)
      .Field("bold", &TextRenderer::bold)
      .Field("lineSpacing", &TextRenderer::lineSpacing);
}

namespace {
// Bounds are measured at this many pixels per world unit of font size.
constexpr float kMeasurePixels = 64;
}

TextBlock TextRenderer::Block(float ppu) const {
  TextBlock b;
  b.text = text;
  b.richText = richText;
  // A tiny font still gets one pixel: 0.5 units at 100 pixels per unit is 50, while 0.001 would
  // round to 0.
  b.fontSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
  b.color = color;
  b.bold = bold;
  b.alignment = alignment;
  // Zero means no wrapping, so a positive width that rounds to zero is held at 1 instead of
  // turning wrapping off.
  b.wrapWidth = width > 0 ? std::max(1, static_cast<int>(std::lround(width * ppu))) : 0;
  b.lineSpacing = lineSpacing;
  return b;
}

Vector2 TextRenderer::PreferredSize() const {
  if (fontSize <= 0 || text.empty()) return {};
  // A fontSize of 0.5 gives 128 pixels per unit: the font measures at 64 pixels, and a layout 256
  // pixels wide is 2 units.
  float ppu = kMeasurePixels / fontSize;
  TextBlock b = Block(ppu);
  std::string key = b.Key();
  // The fields are public and change without notice, so the block's key decides whether the cached
  // size still holds.
  if (key != measuredKey_) {
    if (richText) {
      // Tags that cannot be read are shown as they are; say so once per text.
      std::vector<std::string> problems;
      ParseRichText(text, &problems);
      for (const std::string& p : problems) Log::Warning(Path() + ": rich text: " + p + " (shown as plain text)");
    }
    TextLayout layout = LayoutText(b);
    measured_ = {layout.width / ppu, layout.height / ppu};
    measuredKey_ = std::move(key);
  }
  return measured_;
}

Vector2 TextRenderer::Origin(Vector2 size) const {
  int h = HorizontalOf(alignment), v = VerticalOf(alignment);
  // Local y points up. With h and v both 1, a 4 by 2 block starts at (-2, 1).
  return {-size.x * 0.5f * h, size.y * 0.5f * v};
}

Bounds TextRenderer::bounds() const {
  const Transform& t = transform();
  Vector2 size = PreferredSize();
  Vector2 o = Origin(size);
  Bounds b = Bounds::Empty();
  // Each corner is transformed by itself, so the box also encloses a rotated block.
  for (Vector2 c : {o, o + Vector2{size.x, 0}, o + Vector2{size.x, -size.y}, o + Vector2{0, -size.y}})
    b.Encapsulate(t.TransformPoint(c).xy());
  return b;
}

void TextRenderer::Draw(DrawContext& context) {
  if (text.empty() || fontSize <= 0 || color.a <= 0) return;
  const Transform& t = transform();
  Vector3 scale = t.lossyScale();
  float ppu = context.pixelsPerUnit() * std::fabs(scale.y);
  int w = 0, h = 0;
  SDL_Texture* texture = context.resources().Text(Block(ppu), w, h);
  if (!texture) return;
  // The texture is already at its final height, so only the width needs correcting: a scale of (3,
  // 2) stretches it by 1.5. A zero y scale must not divide.
  float sx = std::fabs(scale.y) > 0 ? std::fabs(scale.x / scale.y) : 1;
  Vector2 size{w * sx, static_cast<float>(h)};
  // The anchor is the object's position; the block hangs from it by its alignment.
  int ha = HorizontalOf(alignment), va = VerticalOf(alignment);
  Vector2 anchorInBlock{size.x * 0.5f * ha, size.y * 0.5f * va};
  Vector2 at = context.ToPixel(t.position().xy());
  // The pivot is the anchor, so the text turns about the object's position. Block already carries
  // the colour, which leaves the tint white.
  context.DrawTexture(texture, at - anchorInBlock, size, -t.rotation(), anchorInBlock, SDL_FLIP_NONE,
                      {1, 1, 1, color.a});
}

}  // namespace dv
