/*
 * Passes a component's requests on to its owner and the owner's engine, which decides which hooks
 * run and drives its routines.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeInfo.h"

namespace dv {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Without an owner or engine only the flag changes; RefreshRunning reads enabled_ when the
  // component is later activated, so the setting still counts.
  if (owner_ && owner_->engine()) owner_->engine()->RefreshRunning(*this);
}

std::string Component::TypeName() const { return type_ ? type_->name : TypeNameOf(typeid(*this)); }

std::string Component::Path() const { return (owner_ ? owner_->Path() : std::string("?")) + " (" + TypeName() + ")"; }

void Component::StartRoutine(Routine routine) {
  Engine* engine = owner_ ? owner_->engine() : nullptr;
  if (!engine) {
    Log::Error(Path() + ": a routine can only run on an object of a running scene");
    return;
  }
  engine->routines().Start(*this, std::move(routine));
}

}  // namespace dv
