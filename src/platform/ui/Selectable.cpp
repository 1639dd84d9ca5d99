/*
 * Keeps a target widget's tint and sprite in step with the pressed and interactable state. Pointer
 * events only set the pressed flag; Sync turns it into a look, which ApplyLook writes to the
 * target.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ImageWidget.h"

namespace dv {

DV_COMPONENT(Selectable) {
  type.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Field("pressedSprite", &Selectable::pressedSprite);
}

void Selectable::OnEnable() {
  if (!targetGraphic) targetGraphic = GetComponent<ImageWidget>();
  Sync();
}

void Selectable::OnStart() {
  // An image added after the selectable in code is found on the first frame.
  if (!targetGraphic) targetGraphic = GetComponent<ImageWidget>();
}

// A press does not survive disabling, and the target is left with the normal look even when
// interactable is false.
void Selectable::OnDisable() {
  pressed_ = false;
  ApplyLook(false, true);
}

void Selectable::Sync() { ApplyLook(pressed_ && interactable, interactable); }

void Selectable::ApplyLook(bool pressedLook, bool enabledLook) {
  Widget* target = targetGraphic.Get();
  if (!target) return;
  // The cast to an image is repeated only when the target changes.
  if (target != resolvedFor_) {
    resolvedFor_ = target;
    image_ = dynamic_cast<ImageWidget*>(target);
  }
  target->stateTint = !enabledLook ? disabledColor : pressedLook ? pressedColor : normalColor;
  // Without a pressed look or a pressed sprite the override is set to an empty Sprite, which
  // clears the one from an earlier press.
  if (image_) image_->overrideSprite = pressedLook && pressedSprite ? pressedSprite : Sprite();
}

}  // namespace dv
