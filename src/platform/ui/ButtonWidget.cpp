/*
 * Turns a press released over the button into a run of its onClick calls, made through the engine.
 */
#include "platform/ui/ButtonWidget.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

namespace dv {

DV_COMPONENT(ButtonWidget) { type.Base<Selectable>().Field("onClick", &ButtonWidget::onClick); }

void ButtonWidget::OnPointerUp(const PointerEvent& event, bool inside) {
  // Read before the base handler runs, as that may reset it.
  bool wasPressed = pressed_;
  Selectable::OnPointerUp(event, inside);
  if (!wasPressed || !inside || !interactable || !isActiveAndEnabled()) return;
  if (Engine* e = object().engine()) e->Invoke(*this, "onClick", [&] { onClick.Invoke(); });
}

}  // namespace dv
