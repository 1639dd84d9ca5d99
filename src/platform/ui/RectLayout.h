#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/ui/Affine2.h"

namespace dv {

// Where a UI object sits within its parent's rect. Anchors are fractions of the
// parent rect (min == max: a fixed point, apart: stretching with the parent);
// `sizeDelta` is the size beyond the anchors' span, `anchoredPosition` moves the
// pivot from its anchor point, and the object's transform gives rotation (about
// the pivot) and scale. Units are canvas units (720x1280 reference).
class RectLayout : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};

  // Recomputes from the parent's result only when an input changed.
  void Compute(const UiRect& parentRect, const Affine2& parentWorld, uint32_t parentRevision);

  // The rect in the object's own space (the pivot at the origin).
  const UiRect& rect() const { return rect_; }
  // Local rect space to screen pixels (origin bottom-left, y up).
  const Affine2& world() const { return world_; }
  // Grows whenever rect or world changed; children compare it.
  uint32_t revision() const { return revision_; }

  // Makes the object fill its parent exactly.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }

 private:
  struct Inputs {
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    float rotation = 0;
    Vector2 scale;
    UiRect parentRect;
    Affine2 parentWorld;
    uint32_t parentRevision = 0;
    bool operator==(const Inputs&) const = default;
  };
  Inputs last_{};
  bool computed_ = false;
  UiRect rect_{};
  Affine2 world_{};
  uint32_t revision_ = 0;
};

}  // namespace dv
