/*
 * Registers outermost canvases with the UI system while enabled and fits their reference
 * resolution to the screen.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/UiSystem.h"

namespace dv {

DV_COMPONENT(Canvas) {
  type.Field("referenceResolution", &Canvas::referenceResolution).Field("sortingOrder", &Canvas::sortingOrder)
      .Field("aboveAds", &Canvas::aboveAds);
}

void Canvas::OnEnable() {
  SceneObject* parent = object().parent();
  if (parent && parent->GetComponentInParent<Canvas>()) return;  // drawn by the outer canvas
  if (Engine* e = object().engine()) {
    e->Extension<UiSystem>().AddCanvas(this);
    registered_ = true;
  }
}

void Canvas::OnDisable() {
  // Nested canvases never registered, so they have nothing to remove.
  if (!registered_) return;
  registered_ = false;
  if (Engine* e = object().engine())
    if (UiSystem* ui = e->FindExtension<UiSystem>()) ui->RemoveCanvas(this);
}

void Canvas::Fit(Vector2 screen) {
  Vector2 ref{std::max(1.0f, referenceResolution.x), std::max(1.0f, referenceResolution.y)};
  // The smaller ratio keeps the whole reference visible: 1080x2400 gives min(1.5, 1.875) = 1.5 and
  // a 720x1600 rect.
  float scale = std::min(screen.x / ref.x, screen.y / ref.y);
  // The negated test also catches NaN, and a zero-sized screen must not divide by zero below.
  if (!(scale > 0)) scale = 1;
  scale_ = scale;
  rect_ = {{0, 0}, {screen.x / scale, screen.y / scale}};
  world_ = Affine2::Scale(scale);
}

}  // namespace dv
