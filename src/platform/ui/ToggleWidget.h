#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueEvent.h"

namespace dv {

// An on/off switch: a click flips isOn and tells the value-changed listeners;
// `graphic` (the check mark) shows only while on.
class ToggleWidget : public Selectable {
 public:
  bool isOn = false;
  Ref<Widget> graphic;
  ValueEvent<bool> onValueChanged;

  // Tells the listeners when the state changed.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }

  void OnPointerUp(const PointerEvent& event, bool inside) override;
  void Sync() override;
};

}  // namespace dv
