/*
 * Maps a pointer position along the slider's rect to a value, and the value back to the anchors of
 * the fill and handle. Presses and drags go through SetFromPointer to SetValue, which notifies
 * listeners of a change, while Sync corrects a directly written value without notifying and then
 * places the fill and handle.
 */
#include "platform/ui/SliderWidget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/RectLayout.h"

namespace dv {

DV_COMPONENT(SliderWidget) {
  type.Base<Selectable>()
      .Field("minValue", &SliderWidget::minValue)
      .Field("maxValue", &SliderWidget::maxValue)
      .Field("value", &SliderWidget::value)
      .Field("wholeNumbers", &SliderWidget::wholeNumbers)
      .Field("direction", &SliderWidget::direction)
      .Field("fillRect", &SliderWidget::fillRect)
      .Field("handleRect", &SliderWidget::handleRect)
      .Field("onValueChanged", &SliderWidget::onValueChanged);
}

float SliderWidget::Clamped(float v) const {
  // The limits may be given in either order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!(v == v)) v = lo;  // not a number
  v = std::clamp(v, lo, hi);
  // Rounding can step outside a fractional range, hence the second clamp: with limits 0 and 2.5, a
  // value of 2.5 rounds to 3 and is brought back to 2.
  if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

void SliderWidget::SetValue(float v) {
  float next = Clamped(v);
  if (next == value) return;
  value = next;
  // The value is stored first, so listeners that read the slider see the new one; a slider whose
  // object has no engine changes without notifying.
  if (Engine* e = object().engine()) e->Invoke(*this, "onValueChanged", [&] { onValueChanged.Invoke(value); });
}

float SliderWidget::normalizedValue() const {
  // Equal limits would divide by zero below.
  if (maxValue == minValue) return 0;
  return std::clamp((Clamped(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void SliderWidget::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

void SliderWidget::SetFromPointer(Vector2 screen) {
  // Checked on drags as well, so a slider made non-interactable during a press stops following the
  // pointer.
  if (!interactable) return;
  auto* layout = GetComponent<RectLayout>();
  Affine2 inverse;
  if (!layout || !layout->world().Invert(inverse)) return;
  Vector2 local = inverse.Apply(screen);
  const UiRect& r = layout->rect();
  // In a rect from -50 to 50, a local x of 25 gives 0.75, or 0.25 once reversed. A rect with no
  // length gives 0.
  float along = vertical() ? (r.size().y > 0 ? (local.y - r.min.y) / r.size().y : 0)
                           : (r.size().x > 0 ? (local.x - r.min.x) / r.size().x : 0);
  along = std::clamp(along, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - along : along);
}

void SliderWidget::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  SetFromPointer(event.position);
}

void SliderWidget::OnPointerDrag(const PointerEvent& event) { SetFromPointer(event.position); }

void SliderWidget::Sync() {
  Selectable::Sync();
  float clamped = Clamped(value);
  if (clamped != value) value = clamped;
  float t = normalizedValue();
  int axis = vertical() ? 1 : 0;
  // Only the anchors along the slider's axis are written; those across it keep their setting.
  auto set = [axis](Vector2& v, float x) { (axis ? v.y : v.x) = x; };
  if (RectLayout* fill = fillRect.Get()) {
    set(fill->anchorMin, reversed() ? 1 - t : 0);
    set(fill->anchorMax, reversed() ? 1 : t);
  }
  if (RectLayout* handle = handleRect.Get()) {
    float at = reversed() ? 1 - t : t;
    set(handle->anchorMin, at);
    set(handle->anchorMax, at);
  }
}

}  // namespace dv
