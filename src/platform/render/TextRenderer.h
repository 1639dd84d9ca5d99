#pragma once
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"

namespace dv {

// Text placed in the world (labels of the demo and tools; the UI's text widget
// uses the same text machinery). Sizes are world units: fontSize is the font's
// pixel size at one world unit per pixel, width the wrapping width (0: none).
// `alignment` says where the block sits against the object's position and how
// its lines align.
class TextRenderer : public Renderer {
 public:
  std::string text;
  float fontSize = 0.5f;
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  float width = 0;
  bool richText = true;
  bool bold = false;
  float lineSpacing = 1;

  Bounds bounds() const override;
  // The block's world size (measured once per change of text or style).
  Vector2 PreferredSize() const;

 protected:
  void Draw(DrawContext& context) override;

 private:
  TextBlock Block(float pixelsPerUnit) const;
  // Top-left corner of the block in world units for a block of the given world size.
  Vector2 Origin(Vector2 size) const;

  mutable std::string measuredKey_;
  mutable Vector2 measured_{};
};

}  // namespace dv
