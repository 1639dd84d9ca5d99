#pragma once
#include "platform/engine/Vector.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/UiElement.h"

namespace dv {

class UiPainter;

// Base of what a canvas draws (text, images). Drawn in hierarchy order: later
// siblings and children on top. A widget that is a raycast target catches the
// pointer for the nearest handler above it in the hierarchy, or blocks it.
class Widget : public UiElement {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  Widget* AsWidget() override { return this; }
  // Drawn with this rect (local space) and its map to the screen.
  virtual void Draw(UiPainter& painter, const UiRect& rect, const Affine2& world) = 0;

  // Set by the selectable that uses this widget as its look (pressed, disabled);
  // multiplies `color` when drawing, so the designer's colour is left alone.
  Color stateTint{1, 1, 1, 1};
  Color DrawColor() const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
  }
};

}  // namespace dv
