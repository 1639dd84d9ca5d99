/*
 * Plays timed pulls as pointer presses and releases on the input system. Pull queues the steps in
 * time order, and each SampleInput call does at most one thing: the release still owed, or the
 * next step that is due. Two pulls due at once therefore follow each other.
 */
#include "app/ScriptedPulls.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace dv {

namespace {
SceneObject* FindByName(const SceneObject& o, const std::string& name) {
  if (o.name() == name && o.activeInHierarchy()) return const_cast<SceneObject*>(&o);
  for (const auto& child : o.children())
    if (SceneObject* found = FindByName(*child, name)) return found;
  return nullptr;
}
}  // namespace

void ScriptedPulls::Pull(double time, std::string name) {
  Step step{time, std::move(name)};
  // Only steps not yet played are searched, so a late addition cannot land behind next_ and be
  // missed. Equal times keep the order they were added in.
  auto at = std::upper_bound(steps_.begin() + static_cast<long>(next_), steps_.end(), time,
                             [](double t, const Step& s) { return t < s.time; });
  steps_.insert(at, std::move(step));
}

void ScriptedPulls::SampleInput() {
  InputSystem* input = engine_.FindExtension<InputSystem>();
  if (!input) return;
  if (releasePending_) {
    input->PushPointerUp(0, releaseAt_);
    releasePending_ = false;
    return;
  }
  // The tolerance lets a step fire on the frame whose summed clock falls a rounding error short of
  // its time.
  if (next_ >= steps_.size() || steps_[next_].time > engine_.clock().time() + 1e-9) return;
  // Counted as played before the lookup, so a missing object is warned about once and not tried
  // again.
  const Step& step = steps_[next_++];
  SceneObject* target = engine_.FindObject(step.name);
  for (size_t i = 0; !target && i < engine_.roots().size(); ++i) target = FindByName(*engine_.roots()[i], step.name);
  if (!target) {
    Log::Warning("pull " + step.name + ": no active object of that name");
    return;
  }
  Vector2 centre = target->transform().position().xy();
  if (auto* collider = target->GetComponent<Collider>(); collider && collider->inWorld())
    centre = (collider->boundsMin() + collider->boundsMax()) * 0.5f;
  Vector2 at = Camera::MainWorldToScreen(engine_, {centre.x, centre.y, 0}).xy();
  input->PushPointerDown(0, at);
  releasePending_ = true;
  // The release uses the pressed point even if the object has moved since.
  releaseAt_ = at;
}

}  // namespace dv
