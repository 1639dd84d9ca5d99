#pragma once
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

// Told when Instance() finds no live instance (through the developers' log).
void WarnNoSingletonYet(const std::string& typeName);

// A scene component of which one instance is reached through Instance(). A later
// copy removes its own object at creation; asking before any exists finds one in
// the scene or makes one on an object named after the type.
template <class T>
class Singleton : public dv::Component {
 public:
  static T* Instance() {
    if (T* live = _instance.Get()) return live;
    std::string name = TypeName();
    WarnNoSingletonYet(name);
    dv::Engine* engine = dv::Engine::Current();
    if (!engine) return nullptr;
    if (T* found = engine->FindComponent<T>(false)) {
      _instance = found;
      return found;
    }
    T* made = engine->CreateObject(name)->template AddComponent<T>();
    _instance = made;
    return made;
  }
  static bool HasInstance() { return _instance.Get() != nullptr; }
  // The live instance, or null; never looks for or makes one.
  static T* Existing() { return _instance.Get(); }

  // The creation step; derived types that override it run this first.
  void OnCreate() override {
    if (T* live = _instance.Get(); live && live != this) {
      duplicate_ = true;
      dv::Destroy(&object());
      return;
    }
    _instance = static_cast<T*>(this);
    if (keepAlive_) object().KeepAlive();
  }

 protected:
  explicit Singleton(bool keepAlive = false) : keepAlive_(keepAlive) {}
  // Set on a copy that found another instance and removes itself.
  bool duplicate_ = false;

  static inline dv::Ref<T> _instance;

 private:
  static std::string TypeName() {
    const dv::TypeInfo* type = dv::TypeRegistry::Instance().Find(std::type_index(typeid(T)));
    return type ? type->name : dv::TypeNameOf(typeid(T));
  }
  bool keepAlive_;
};

// The same, surviving every scene load.
template <class T>
class SingletonDontDestroy : public Singleton<T> {
 protected:
  SingletonDontDestroy() : Singleton<T>(true) {}
};
