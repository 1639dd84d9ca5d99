/*
 * Flips a stored boolean when a press is released inside, mirrors it in the graphic's alpha and
 * then notifies the listeners.
 */
#include "platform/ui/ToggleWidget.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/Widget.h"

namespace dv {

DV_COMPONENT(ToggleWidget) {
  type.Base<Selectable>()
      .Field("isOn", &ToggleWidget::isOn)
      .Field("graphic", &ToggleWidget::graphic)
      .Field("onValueChanged", &ToggleWidget::onValueChanged);
}

void ToggleWidget::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  // Runs before the listeners, so they find the graphic already matching isOn.
  Sync();
  if (Engine* e = object().engine()) e->Invoke(*this, "onValueChanged", [&] { onValueChanged.Invoke(isOn); });
}

void ToggleWidget::OnPointerUp(const PointerEvent& event, bool inside) {
  // Read before the base handler, which may change it.
  bool wasPressed = pressed_;
  Selectable::OnPointerUp(event, inside);
  if (wasPressed && inside && interactable && isActiveAndEnabled()) SetIsOn(!isOn);
}

// Also picks up an isOn that was written without SetIsOn.
void ToggleWidget::Sync() {
  Selectable::Sync();
  if (Widget* g = graphic.Get()) g->stateTint.a = isOn ? 1.0f : 0.0f;
}

}  // namespace dv
