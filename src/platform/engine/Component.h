#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace dv {

class SceneObject;
class Transform;
class Engine;
struct TypeInfo;
class Collider;
struct Collision;

// Hooks a component type implements that the engine calls every frame or step;
// only components that override them are visited.
enum HookBits : uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedStep = 1u << 1,
  kHookLateUpdate = 1u << 2,
  // Hears when a renderer of its object enters or leaves the view: only such objects'
  // renderers are checked against the view every frame.
  kHookVisibility = 1u << 3,
};

// Base of every behaviour. All hooks run on the main thread; an inactive
// object's components get none. Destruction is deferred to the end of the frame.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, on an object that is active in the hierarchy, and running its hooks.
  bool isActiveAndEnabled() const { return running_; }
  // Marked for destruction at the end of the frame.
  bool destroyQueued() const { return destroyQueued_; }
  // The registered type (null for a type that was never registered).
  const TypeInfo* typeInfo() const { return type_; }
  std::string TypeName() const;
  // "Root/Child (TypeName)", for log lines.
  std::string Path() const;

  template <class T>
  T* GetComponent() const;

  // Starts a timed routine owned by this component; it runs at once up to its first wait.
  void StartRoutine(Routine routine);

  // Hooks, all optional.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnFixedStep() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnAppFocus(bool focused) {}
  virtual void OnAppPause(bool paused) {}
  // The owner's layer changed (physics rebuilds its fixtures).
  virtual void OnLayerChanged() {}

  // Per-frame hooks a type overrides, found at compile time: a hook is overridden when
  // the nullary overload that name lookup finds in T is declared below Component. Other
  // overloads of a hook's name are told apart; hiding the hook itself is refused, since
  // whether a base overrides it could then not be seen.
  template <class T>
  static constexpr uint32_t HooksOf() {
    static_assert(requires { HookOwner(&T::OnUpdate); } && requires { HookOwner(&T::OnFixedStep); } &&
                      requires { HookOwner(&T::OnLateUpdate); } && requires { HookOwner(&T::OnBecameVisible); } &&
                      requires { HookOwner(&T::OnBecameInvisible); },
                  "a component type hides a per-frame hook behind an overload of its name; "
                  "bring the hook back with a using-declaration");
    using Base = Component*;
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(HookOwner(&T::OnUpdate)), Base>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(HookOwner(&T::OnFixedStep)), Base>) m |= kHookFixedStep;
    if constexpr (!std::is_same_v<decltype(HookOwner(&T::OnLateUpdate)), Base>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(HookOwner(&T::OnBecameVisible)), Base> ||
                  !std::is_same_v<decltype(HookOwner(&T::OnBecameInvisible)), Base>)
      m |= kHookVisibility;
    return m;
  }

 private:
  friend class Engine;
  friend class SceneObject;

  // The class declaring the nullary overload in an overload set: deduction tries each
  // member and keeps the one that fits.
  template <class C>
  static C* HookOwner(void (C::*)());

  SceneObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;   // creation hook delivered
  bool running_ = false;   // enable hook delivered, disable not yet
  bool started_ = false;   // first-frame hook delivered
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  int32_t slots_[4] = {-1, -1, -1, -1};  // places in the engine's per-frame lists
};

}  // namespace dv
