/*
 * Enters a renderer into the engine's render system while it is enabled and answers whether it is
 * in view.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace dv {

DV_COMPONENT(Renderer) {
  type.Field("sortingLayer", &Renderer::sortingLayer).Field("sortingOrder", &Renderer::sortingOrder);
}

namespace {
uint64_t nextSequence = 1;
}

Renderer::Renderer() : sequence_(nextSequence++) {}

void Renderer::OnEnable() {
  if (Engine* e = object().engine()) e->Extension<RenderSystem>().AddRenderer(this);
}

// A result from the last pass is reused; otherwise the bounds are compared now. Without a camera
// the last known state stands.
bool Renderer::isVisible() const {
  if (!system_) return false;
  if (system_->CheckedLastPass(*this)) return visible_;
  Camera* camera = system_->mainCamera();
  return camera ? bounds().Overlaps(camera->viewBounds()) : visible_;
}

void Renderer::OnDisable() {
  if (system_) system_->RemoveRenderer(this);
}

}  // namespace dv
