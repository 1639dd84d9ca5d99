/*
 * Scrolls by moving the content's anchoredPosition.y. Drags change only normalizedPosition, Sync
 * keeps it within 0 to 1, and BeforeChildLayout turns it into an offset using the scrollable
 * height it has just measured, which later drags divide by.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/ui/RectLayout.h"

namespace dv {

DV_COMPONENT(ScrollView) {
  type.Field("content", &ScrollView::content).Field("normalizedPosition", &ScrollView::normalizedPosition);
}

void ScrollView::Sync() {
  if (!(normalizedPosition == normalizedPosition)) normalizedPosition = 1;
  normalizedPosition = std::clamp(normalizedPosition, 0.0f, 1.0f);
}

void ScrollView::BeforeChildLayout(const UiRect& view) {
  RectLayout* c = content.Get();
  // Content that points at the view's own object is ignored, or the view would move itself.
  if (!c || &c->object() == &object()) return;
  // Where the content's top would be without an offset, in the view's space.
  float viewHeight = view.size().y;
  float lo = view.min.y + c->anchorMin.y * viewHeight, hi = view.min.y + c->anchorMax.y * viewHeight;
  float height = hi - lo + c->sizeDelta.y;
  float top = lo + (hi - lo) * c->pivot.y + (1 - c->pivot.y) * height;
  scrollable_ = std::max(0.0f, height - viewHeight);
  // A view 400 high with content 1000 high can scroll 600; at 0.5 the content's top sits 300 above
  // the view's top. Shorter content scrolls 0 and stays aligned to the top.
  float wantedTop = view.max.y + (1 - normalizedPosition) * scrollable_;
  float y = wantedTop - top;
  if (c->anchoredPosition.y != y) c->anchoredPosition.y = y;
}

void ScrollView::OnPointerDrag(const PointerEvent& event) {
  auto* layout = GetComponent<RectLayout>();
  Affine2 inverse;
  if (!layout || scrollable_ <= 0 || !layout->world().Invert(inverse)) return;
  float dy = inverse.b * event.delta.x + inverse.d * event.delta.y;  // linear part only
  // Dragging up moves towards the bottom: 60 units up over a scrollable 600 lowers the position by
  // 0.1.
  normalizedPosition = std::clamp(normalizedPosition - dy / scrollable_, 0.0f, 1.0f);
}

}  // namespace dv
