/*
 * Keeps a drop's membership in a LiquidSystem group in step with its enabled state and its look,
 * and leaves the drawing to that group. A look set or swapped after OnEnable is noticed at the
 * next Draw, while OnDisable and the destructor both leave the group whenever liquids_ is set.
 */
#include "platform/render/LiquidDrop.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Reflection.h"
#include "platform/render/LiquidSystem.h"

namespace dv {

DV_COMPONENT(LiquidDrop) {
  type.Base<Renderer>().Field("liquid", &LiquidDrop::liquid).Field("radius", &LiquidDrop::radius);
}

LiquidDrop::~LiquidDrop() {
  if (liquids_) liquids_->Leave(*this);
}

float LiquidDrop::DrawnRadius() const {
  // Written as !(radius > 0) so that a NaN radius counts as nothing too.
  if (!liquid || !(radius > 0)) return 0;
  Vector3 s = transform().lossyScale();
  // The larger axis decides, whatever its sign: scale (-2, 1) doubles the radius.
  return radius * liquid->blob * std::max(std::fabs(s.x), std::fabs(s.y));
}

Bounds LiquidDrop::bounds() const {
  // Neighbours swell the body a little past a lone drop's edge.
  Bounds b = Bounds::At(transform().position().xy());
  b.Expand(DrawnRadius() * 1.5f);
  return b;
}

void LiquidDrop::OnEnable() {
  Renderer::OnEnable();
  if (Engine* e = object().engine(); e && liquid) e->Extension<LiquidSystem>().Join(*this);
}

void LiquidDrop::OnDisable() {
  if (liquids_) liquids_->Leave(*this);
  Renderer::OnDisable();
}

void LiquidDrop::Draw(DrawContext& context) {
  // A look given or changed while enabled takes effect here.
  if (liquid.Get() != joined_) {
    if (liquids_) liquids_->Leave(*this);
    if (Engine* e = object().engine(); e && liquid) e->Extension<LiquidSystem>().Join(*this);
  }
  if (liquids_) liquids_->DrawGroup(*this, context);
}

}  // namespace dv
