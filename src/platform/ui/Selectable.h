#pragma once
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/PointerHandler.h"

namespace dv {

class ImageWidget;
class Widget;

// Base of the widgets the player presses (button, slider, toggle): the
// interactable flag and the normal / pressed / disabled look, shown as a tint
// (and optionally a pressed sprite) on a target widget, by default the image on
// the same object.
class Selectable : public PointerHandler {
 public:
  bool interactable = true;
  Ref<Widget> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.8f, 0.8f, 0.8f, 1};
  Color disabledColor{0.75f, 0.75f, 0.75f, 0.55f};
  Sprite pressedSprite;

  bool pressed() const { return pressed_; }

  bool AcceptsPointer() const override { return interactable; }
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void Sync() override;
  void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
  void OnPointerUp(const PointerEvent&, bool) override { pressed_ = false; }
  void OnPointerCancel() override { pressed_ = false; }

 protected:
  bool pressed_ = false;

 private:
  void ApplyLook(bool pressedLook, bool enabledLook);
  ImageWidget* image_ = nullptr;  // the target when it is an image (for the pressed sprite)
  Widget* resolvedFor_ = nullptr;
};

}  // namespace dv
