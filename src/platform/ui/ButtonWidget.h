#pragma once
#include "platform/engine/EventList.h"
#include "platform/ui/Selectable.h"

namespace dv {

// A press released over the button is a click: the calls bound in the scene file
// run (by method name), then the listeners added in code. A button that is not
// interactable still catches presses, so nothing below it gets them.
class ButtonWidget : public Selectable {
 public:
  EventList onClick;

  void OnPointerUp(const PointerEvent& event, bool inside) override;
};

}  // namespace dv
