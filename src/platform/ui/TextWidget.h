#pragma once
#include <string>

#include "platform/render/TextLayout.h"
#include "platform/ui/Widget.h"

namespace dv {

// A label in its rect: rich text (colour and bold tags), font size in canvas
// units, alignment within the rect. Horizontal overflow wraps at the rect's width
// or lets lines run; vertical overflow truncates at the rect or lets text spill.
// The laid-out block is kept until a look-deciding field or the canvas scale changes.
class TextWidget : public Widget {
 public:
  enum class HorizontalOverflow : int32_t { Wrap, Overflow };
  enum class VerticalOverflow : int32_t { Truncate, Overflow };

  std::string text;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool bold = false;
  float lineSpacing = 1;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;

  TextWidget() { raycastTarget = false; }
  void Draw(UiPainter& painter, const UiRect& rect, const Affine2& world) override;
  // The height of the text as last drawn, in canvas units (0 before it is drawn).
  float laidOutHeight() const { return laidOutHeight_; }

 private:
  // Brings the cached block in line with the fields at this pixel scale.
  void Refresh(float pixelsPerUnit, float rectWidth);

  // Picks the rows of a long block that the current clip can show.
  void ChooseBand(UiPainter& painter, const Affine2& world, float top);

  TextBlock block_;
  std::string key_;
  bool ready_ = false;
  float laidOutHeight_ = 0;
  // Long texts are measured once per change and drawn in bands (pixels; 0: drawn whole).
  int longWidth_ = 0, longHeight_ = 0;
};

}  // namespace dv

DV_ENUM(dv::TextWidget::HorizontalOverflow, {"Wrap", 0}, {"Overflow", 1});
DV_ENUM(dv::TextWidget::VerticalOverflow, {"Truncate", 0}, {"Overflow", 1});
