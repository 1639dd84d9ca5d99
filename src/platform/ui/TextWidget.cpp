/*
 * Draws a label by laying its text out at the whole pixel size the canvas scale gives and painting
 * the result as a textured quad. Draw first calls Refresh, which updates block_ and key_ when an
 * input differs. Short texts then come as one texture, while long ones are only measured there and
 * ChooseBand picks the rows to draw. A longHeight_ above zero marks the long path.
 */
#include "platform/ui/TextWidget.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderResources.h"
#include "platform/ui/UiPainter.h"

namespace dv {

namespace {
// Texts this long are measured apart and drawn in bands of whole chunks of rows.
constexpr size_t kLongText = 4096;
constexpr int kBandChunk = 1024;
}  // namespace

DV_COMPONENT(TextWidget) {
  type.Base<Widget>()
      .Field("text", &TextWidget::text)
      .Field("fontSize", &TextWidget::fontSize)
      .Field("alignment", &TextWidget::alignment)
      .Field("richText", &TextWidget::richText)
      .Field("bold", &TextWidget::bold)
      .Field("lineSpacing", &TextWidget::lineSpacing)
      .Field("horizontalOverflow", &TextWidget::horizontalOverflow)
      .Field("verticalOverflow", &TextWidget::verticalOverflow);
}

void TextWidget::Refresh(float ppu, float rectWidth) {
  int pixels = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
  int wrap = horizontalOverflow == HorizontalOverflow::Wrap ? std::max(1, static_cast<int>(std::floor(rectWidth * ppu))) : 0;
  // Alpha stays out of the block and is applied when drawing, so a fading label keeps its key and
  // layout.
  Color rgb{color.r, color.g, color.b, 1};
  // block_ doubles as the record of the last inputs; anything new that affects the layout must be
  // compared here too.
  if (ready_ && block_.text == text && block_.fontSize == pixels && block_.wrapWidth == wrap && block_.color == rgb &&
      block_.richText == richText && block_.bold == bold && block_.alignment == alignment &&
      block_.lineSpacing == lineSpacing)
    return;
  bool textChanged = !ready_ || block_.text != text || block_.richText != richText;
  block_.text = text;
  block_.fontSize = pixels;
  block_.wrapWidth = wrap;
  block_.color = rgb;
  block_.richText = richText;
  block_.bold = bold;
  block_.alignment = alignment;
  block_.lineSpacing = lineSpacing;
  // The band belongs to the old layout; zero makes ChooseBand pick afresh for a long text.
  block_.bandTop = block_.bandHeight = 0;
  longWidth_ = longHeight_ = 0;
  if (text.size() >= kLongText) {
    TextLayout measured = LayoutText(block_);
    longWidth_ = measured.width;
    longHeight_ = measured.height;
  }
  key_ = "t" + block_.Key();
  ready_ = true;
  if (textChanged && richText) {
    // Tags that cannot be read are shown as they are; say so once per text.
    std::vector<std::string> problems;
    ParseRichText(text, &problems);
    for (const std::string& p : problems) Log::Warning(Path() + ": rich text: " + p + " (shown as plain text)");
  }
}

void TextWidget::Draw(UiPainter& painter, const UiRect& rect, const Affine2& world) {
  Color tint = DrawColor();
  if (text.empty() || fontSize <= 0 || tint.a <= 0) return;
  float ppu = world.ScaleY();
  if (ppu <= 0) return;
  Refresh(ppu, rect.size().x);
  // A zero x scale would divide by zero below, so the y scale stands in.
  float sx = world.ScaleX() > 0 ? world.ScaleX() : ppu;
  int w = 0, h = 0;
  SDL_Texture* texture = nullptr;
  if (longHeight_ == 0) {
    texture = painter.resources().Text(block_, key_, w, h);
    if (!texture) return;
  } else {
    w = longWidth_;
    h = longHeight_;
  }
  Vector2 size{w / sx, h / ppu};
  laidOutHeight_ = size.y;
  int ha = HorizontalOf(alignment), va = VerticalOf(alignment);
  float x = ha == 0 ? rect.min.x : ha == 1 ? rect.center().x - size.x * 0.5f : rect.max.x - size.x;
  float top = va == 0 ? rect.max.y : va == 1 ? rect.center().y + size.y * 0.5f : rect.min.y + size.y;
  // Whole pixels keep glyphs sharp when the label is not rotated.
  if (world.b == 0 && world.c == 0) {
    // Rounds in screen pixels, then maps back: with a = 1.5 and tx = 0, x = 15 lands on 22.5,
    // rounds to 23 and becomes 15.33.
    x = (std::round(world.Apply({x, 0}).x) - world.tx) / world.a;
    top = (std::round(world.Apply({0, top}).y) - world.ty) / world.d;
  }
  UiRect placed{{x, top - size.y}, {x + size.x, top}};
  // Half a unit of slack keeps rounding in the text height from causing a clip.
  bool clip = verticalOverflow == VerticalOverflow::Truncate && size.y > rect.size().y + 0.5f;
  if (clip) painter.PushClip(world, rect);
  if (longHeight_ > 0) {
    ChooseBand(painter, world, top);
    int bw = 0, bh = 0;
    texture = block_.bandHeight > 0 ? painter.resources().Text(block_, key_, bw, bh) : nullptr;
    if (texture) {
      float bandTop = top - block_.bandTop / ppu;
      painter.Quad(texture, world, {{x, bandTop - bh / ppu}, {x + bw / sx, bandTop}}, {{0, 0}, {1, 1}},
                   {255, 255, 255, ToByte(tint.a)});
    }
    // This early return needs its own pop to balance the push above.
    if (clip) painter.PopClip();
    return;
  }
  // Text colour is in the texture; only the alpha is applied here.
  painter.Quad(texture, world, placed, {{0, 0}, {1, 1}}, {255, 255, 255, ToByte(tint.a)});
  if (clip) painter.PopClip();
}

void TextWidget::ChooseBand(UiPainter& painter, const Affine2& world, float top) {
  // Rows of the text are screen pixels: row 0 is at the text's top.
  SDL_Rect visible = painter.clip();
  // The world has y up while rows count downwards, hence the subtraction from the screen height.
  float topPixel = painter.screenHeight() - world.Apply({0, top}).y;
  int from = static_cast<int>(std::floor(visible.y - topPixel)), to = from + visible.h;
  from = std::max(0, from);
  to = std::min(longHeight_, to);
  int bandTop = 0, bandHeight = 0;
  if (to > from) {
    // Whole chunks keep the key unchanged during small scrolls: rows 1500 to 2300 give top 1024
    // and height 2048. With no row in view both stay 0 and Draw paints nothing.
    bandTop = from / kBandChunk * kBandChunk;
    bandHeight = (to - bandTop + kBandChunk - 1) / kBandChunk * kBandChunk;
  }
  if (bandTop != block_.bandTop || bandHeight != block_.bandHeight) {
    block_.bandTop = bandTop;
    block_.bandHeight = bandHeight;
    key_ = "t" + block_.Key();
  }
}

}  // namespace dv
