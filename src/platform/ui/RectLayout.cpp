/*
 * Turns anchors, pivot, offset and size into a rect around the pivot and a matrix to screen
 * pixels, both built on the parent's results, so a parent has to be computed before its children.
 * Unchanged inputs keep the last results.
 */
#include "platform/ui/RectLayout.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

namespace dv {

DV_COMPONENT(RectLayout) {
  type.Field("anchorMin", &RectLayout::anchorMin)
      .Field("anchorMax", &RectLayout::anchorMax)
      .Field("pivot", &RectLayout::pivot)
      .Field("anchoredPosition", &RectLayout::anchoredPosition)
      .Field("sizeDelta", &RectLayout::sizeDelta);
}

void RectLayout::Compute(const UiRect& parentRect, const Affine2& parentWorld, uint32_t parentRevision) {
  const Transform& t = transform();
  Inputs in{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, t.localRotation(), t.localScale().xy(),
            parentRect, parentWorld, parentRevision};
  // The parent's revision is among the inputs, so a recomputed parent makes its children recompute
  // too.
  if (computed_ && in == last_) return;
  last_ = in;
  computed_ = true;

  Vector2 ps = parentRect.size();
  Vector2 lo{parentRect.min.x + anchorMin.x * ps.x, parentRect.min.y + anchorMin.y * ps.y};
  Vector2 hi{parentRect.min.x + anchorMax.x * ps.x, parentRect.min.y + anchorMax.y * ps.y};
  Vector2 size = hi - lo + sizeDelta;
  // With the default anchors and pivot in a parent spanning x 0 to 720, lo and hi are both 360:
  // the pivot lands at 360 and rect_ runs from -50 to 50.
  Vector2 at{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x, lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
  rect_ = {{-pivot.x * size.x, -pivot.y * size.y}, {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}};
  world_ = parentWorld * Affine2::Pose(at, in.rotation, in.scale);
  ++revision_;
}

}  // namespace dv
