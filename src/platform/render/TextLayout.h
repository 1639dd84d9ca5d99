#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/engine/FieldTypes.h"
#include "platform/engine/Vector.h"
#include "platform/render/RichText.h"

typedef struct _TTF_Font TTF_Font;

namespace dv {

// Where a block of text sits relative to its anchor point, and how its lines align.
enum class TextAnchor : int32_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// 0 left, 1 centre, 2 right; 0 upper, 1 middle, 2 lower.
inline int HorizontalOf(TextAnchor a) { return static_cast<int>(a) % 3; }
inline int VerticalOf(TextAnchor a) { return static_cast<int>(a) / 3; }

// Everything that decides how a block of text looks, in pixels.
struct TextBlock {
  std::string text;
  bool richText = true;
  int fontSize = 32;  // pixels
  Color color{1, 1, 1, 1};  // alpha is applied when drawing, not baked in
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  int wrapWidth = 0;  // pixels; 0 keeps each line whole
  float lineSpacing = 1.0f;
  // Only rows [bandTop, bandTop + bandHeight) of the laid-out block are rendered
  // (pixels from its top; height 0: all), so a tall block needs no tall texture.
  int bandTop = 0;
  int bandHeight = 0;

  // Identifies the rendered look (the text cache's key).
  std::string Key() const;
};

// A laid-out block: pieces of one style each, placed in a width x height box.
struct TextLayout {
  struct Piece {
    std::string text;
    Color color;
    bool bold = false;
    int x = 0, y = 0, width = 0;
  };
  int width = 0, height = 0;
  std::vector<Piece> pieces;
};

// The shipped font family (DejaVu Sans, regular and bold), opened once per size.
// The folder is $DROVANEL_FONT_DIR, else the system's DejaVu folder.
class FontLibrary {
 public:
  // Null (the reason logged once) when the font cannot be opened.
  static TTF_Font* Get(bool bold, int pixelSize);
};

// Splits into lines (at newlines, and at spaces to fit wrapWidth) and measures.
// Tags that cannot be parsed are laid out as plain text.
TextLayout LayoutText(const TextBlock& block);
// Renders a laid-out block, or its band, into a new ARGB surface (null when empty or without a font).
SDL_Surface* RenderText(const TextBlock& block, const TextLayout& layout);

}  // namespace dv

DV_ENUM(dv::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
        {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});
