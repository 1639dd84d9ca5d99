#pragma once
#include "platform/engine/Vector.h"
#include "platform/ui/UiElement.h"

namespace dv {

// One press of the primary pointer as a handler sees it, in screen pixels of the
// play field (origin bottom-left, y up); handlers map them into their own rect.
struct PointerEvent {
  Vector2 position;
  Vector2 pressPosition;
  Vector2 delta;  // since the last event of this press
};

// Something that takes presses: the pointer router gives it the press that begins
// on it (or on a widget under it), the moves while held, and the release.
class PointerHandler : public UiElement {
 public:
  PointerHandler* AsHandler() override { return this; }
  // A handler that does not accept presses still keeps them from what is below.
  virtual bool AcceptsPointer() const { return true; }
  // Sliders and scroll views take the moves of their press; others let a scroll
  // view above them take over a press that turns into a drag.
  virtual bool TakesDrag() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  // `inside`: released over this handler (a click for a button).
  virtual void OnPointerUp(const PointerEvent&, bool inside) {}
  // The press went elsewhere (a scroll view took it, the object went inactive).
  virtual void OnPointerCancel() {}
};

}  // namespace dv
