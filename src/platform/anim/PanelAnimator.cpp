/*
 * Drives keyed properties and timed method calls for the named states of a panel. Play picks a
 * state, and Bind turns its track targets, field names and event methods into direct references.
 * From then on OnUpdate advances the time, has Apply write the sampled values and has FireUpTo
 * call the event methods. A handler may itself call Play, so a serial number tells the running
 * code that its clip and bindings were replaced.
 */
#include "platform/anim/PanelAnimator.h"

#include <algorithm>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

namespace dv {

namespace {

void Sample(const std::vector<PanelClip::Key>& keys, float t, float* out) {
  if (t <= keys.front().time) {
    std::copy(keys.front().value, keys.front().value + 4, out);
    return;
  }
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const PanelClip::Key& k) { return v < k.time; });
  if (next == keys.end()) {
    std::copy(keys.back().value, keys.back().value + 4, out);
    return;
  }
  const auto& prev = *(next - 1);
  float span = next->time - prev.time;
  float f = span > 0 ? (t - prev.time) / span : 1;
  for (int i = 0; i < 4; ++i) out[i] = prev.value[i] + (next->value[i] - prev.value[i]) * f;
}

}  // namespace

void PanelAnimator::Play(const std::string& stateName) {
  const PanelState* state = nullptr;
  // The search does not stop at a match, so the last of several states with the same name is used.
  for (const PanelState& s : states)
    if (s.name == stateName) state = &s;
  if (!state || !state->clip) {
    Log::Warning(Path() + ": no state \"" + stateName + "\"");
    return;
  }
  ++serial_;
  clip_ = state->clip.Get();
  current_ = stateName;
  time_ = 0;
  nextEvent_ = 0;
  playing_ = true;
  Bind(stateName);
  // Shows the first pose at once; events at time 0 wait for the next OnUpdate.
  Apply(0);
}

void PanelAnimator::Bind(const std::string& stateName) {
  // Names are resolved once per play, never per frame.
  bindings_.clear();
  receivers_.clear();
  auto warn = [&](const std::string& what) { Log::Warning(Path() + ": state \"" + stateName + "\": " + what); };
  for (const PanelClip::Track& track : clip_->tracks) {
    SceneObject* target = track.target.empty() ? &object() : object().Find(track.target);
    if (!target) {
      warn("no child \"" + track.target + "\"");
      continue;
    }
    Binding b{&track, target, nullptr, nullptr, Kind::Position};
    const std::string& p = track.property;
    if (p == "position") b.kind = Kind::Position;
    else if (p == "scale") b.kind = Kind::Scale;
    else if (p == "rotation") b.kind = Kind::Rotation;
    else if (p == "active") b.kind = Kind::Active;
    else {
      // "alpha", or "Type.field": a field of a component found through the registry.
      std::string typeName = p == "alpha" ? "" : p.substr(0, p.find('.'));
      std::string fieldName = p == "alpha" ? "color" : p.substr(p.find('.') + 1);
      // For "alpha" the type name is empty, so the first component with a colour field called
      // "color" is taken.
      for (const auto& c : target->components()) {
        const TypeInfo* type = c->typeInfo();
        if (!type || (!typeName.empty() && type->name != typeName)) continue;
        const FieldInfo* f = type->FindField(fieldName);
        if (!f) continue;
        std::string kind = f->type->Name();
        if (p == "alpha" && kind != "color") continue;
        b.component = c.get();
        b.field = f->access(c.get());
        b.kind = p == "alpha"            ? Kind::Alpha
                 : kind == "float"       ? Kind::Float
                 : kind == "int"         ? Kind::Int
                 : kind == "bool"        ? Kind::Bool
                 : kind == "vector2"     ? Kind::Vector2
                 : kind == "vector3"     ? Kind::Vector3
                 : kind == "color"       ? Kind::Color
                                         : Kind::Active;
        // The final Active above is a filler: a field of another kind loses its pointer here, so
        // it is reported below and not bound.
        if (kind != "float" && kind != "int" && kind != "bool" && kind != "vector2" && kind != "vector3" &&
            kind != "color")
          b.field = nullptr;
        break;
      }
      if (!b.field) {
        warn(target->name() + " has no animatable " + (p == "alpha" ? std::string("colour") : p));
        continue;
      }
    }
    bindings_.push_back(b);
  }
  // Every component on the object that has the method becomes a receiver, so one event may call
  // several of them.
  for (size_t i = 0; i < clip_->events.size(); ++i) {
    bool found = false;
    for (const auto& c : object().components()) {
      const TypeInfo* type = c->typeInfo();
      if (const MethodInfo* m = type ? type->FindMethod(clip_->events[i].method) : nullptr) {
        receivers_.push_back({i, c.get(), m});
        found = true;
      }
    }
    if (!found) warn("nothing on " + object().name() + " answers \"" + clip_->events[i].method + "\"");
  }
}

void PanelAnimator::Apply(float t) {
  float v[4];
  for (Binding& b : bindings_) {
    SceneObject* o = b.object.Get();
    // A field pointer leads into the component's memory, so it may be written only while that
    // component lives. Transform and active bindings have no field and need just the object.
    if (!o || (b.component.Get() == nullptr && b.field)) continue;
    Sample(b.track->keys, t, v);
    Transform& tr = o->transform();
    switch (b.kind) {
      case Kind::Position: tr.SetLocalPosition({v[0], v[1], v[2]}); break;
      case Kind::Scale: tr.SetLocalScale({v[0], v[1], v[2]}); break;
      case Kind::Rotation: tr.SetLocalRotation(v[0]); break;
      // The value is interpolated, so keys of 0 at 0 s and 1 at 1 s switch the object on at 0.5 s.
      case Kind::Active: o->SetActive(v[0] >= 0.5f); break;
      case Kind::Alpha: static_cast<Color*>(b.field)->a = v[0]; break;
      case Kind::Float: *static_cast<float*>(b.field) = v[0]; break;
      case Kind::Int: *static_cast<int*>(b.field) = static_cast<int>(v[0]); break;
      case Kind::Bool: *static_cast<bool*>(b.field) = v[0] >= 0.5f; break;
      case Kind::Vector2: *static_cast<Vector2*>(b.field) = {v[0], v[1]}; break;
      case Kind::Vector3: *static_cast<Vector3*>(b.field) = {v[0], v[1], v[2]}; break;
      case Kind::Color: *static_cast<Color*>(b.field) = {v[0], v[1], v[2], v[3]}; break;
    }
  }
}

bool PanelAnimator::FireUpTo(float t) {
  unsigned serial = serial_;
  while (nextEvent_ < clip_->events.size() && clip_->events[nextEvent_].time <= t) {
    size_t index = nextEvent_++;
    for (const Receiver& r : receivers_) {
      if (r.event != index) continue;
      Component* c = r.component.Get();
      if (!c) continue;
      Engine* engine = object().engine();
      if (engine)
        engine->Invoke(*c, r.method->name.c_str(), [&] { r.method->call(*c, clip_->events[index].arg); });
      // Play rebuilds receivers_ and resets the cursor, so the loop must be left before it touches
      // them again. Disabling the component also stops the remaining calls.
      if (serial != serial_ || !isActiveAndEnabled()) return false;
    }
  }
  return true;
}

void PanelAnimator::OnEnable() {
  // Without a default state, a clip that was playing goes on from the time at which it was
  // disabled.
  if (!defaultState.empty()) Play(defaultState);
}

void PanelAnimator::OnUpdate() {
  if (!playing_ || !clip_) return;
  float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  time_ += dt;
  const float d = clip_->duration;
  if (clip_->loop && d > 0) {
    // With a duration of 1 and time going from 0.9 to 1.2, events up to 1 fire, time becomes 0.2
    // and the cursor starts over. If a handler replaced the state, time_ already belongs to the
    // new clip and must not be reduced.
    while (time_ >= d) {
      if (!FireUpTo(d)) return;
      time_ -= d;
      nextEvent_ = 0;
    }
  } else if (time_ >= d) {
    time_ = d;
    // Cleared before the last events fire, so that a Play called by one of their handlers is not
    // switched off again.
    playing_ = false;  // holds its last pose
  }
  Apply(time_);
  FireUpTo(time_);
}

DV_COMPONENT(PanelAnimator) {
  type.Field("states", &PanelAnimator::states);
  type.Field("defaultState", &PanelAnimator::defaultState);
  type.Field("unscaledTime", &PanelAnimator::unscaledTime);
  type.Method("Play", &PanelAnimator::Play);
}

}  // namespace dv
