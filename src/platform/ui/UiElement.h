#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/Affine2.h"

namespace dv {

class Widget;
class PointerHandler;

// Base of the components a canvas visits each frame: what draws (widgets) and
// what takes the pointer (buttons, sliders, toggles, scroll views).
class UiElement : public Component {
 public:
  // Applies fields that game code wrote directly (clamping, moving parts), once per
  // UI pass, before layout.
  virtual void Sync() {}
  virtual Widget* AsWidget() { return nullptr; }
  virtual PointerHandler* AsHandler() { return nullptr; }
  // What is under this object is drawn and hit only inside its rect.
  virtual bool ClipsChildren() const { return false; }
  // The object's rect is known and its children are about to be laid out.
  virtual void BeforeChildLayout(const UiRect& rect) {}
};

}  // namespace dv
