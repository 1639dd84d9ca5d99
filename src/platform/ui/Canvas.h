#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/Affine2.h"

namespace dv {

// The root of a UI: its objects are laid out in canvas units against a reference
// resolution (720x1280, portrait) scaled to fit the play field, and drawn after
// the world in hierarchy order. Canvases draw by sortingOrder (higher on top),
// then in the order they were enabled. A canvas under another canvas is part of it.
class Canvas : public Component {
 public:
  Vector2 referenceResolution{720, 1280};
  int sortingOrder = 0;
  // Drawn and pressed above the platform's full-screen ads (developer tools), after every other canvas.
  bool aboveAds = false;

  void OnEnable() override;
  void OnDisable() override;

  // Fits the reference resolution into a screen of this many pixels.
  void Fit(Vector2 screen);
  // Screen pixels per canvas unit.
  float scaleFactor() const { return scale_; }
  // The canvas in its own units (origin bottom-left).
  const UiRect& rect() const { return rect_; }
  // Canvas units to screen pixels.
  const Affine2& world() const { return world_; }

 private:
  float scale_ = 1;
  UiRect rect_{{0, 0}, {720, 1280}};
  Affine2 world_{};
  bool registered_ = false;
};

}  // namespace dv
