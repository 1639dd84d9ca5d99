#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace dv {

class Engine;

// A node of a scene: name, tag, layer, active flag, transform, children and components.
// Objects of an engine are live and get hooks; objects without one are prototypes
// (parsed templates) that only serve as copy sources.
class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  // A detached prototype object, owned by the caller.
  static std::unique_ptr<SceneObject> CreatePrototype(std::string name);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  // Moves the object under another parent (null: to the root), keeping its world pose by default.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  // Moves the object after its siblings: a UI object then draws, and takes presses, above them.
  void SetAsLastSibling();
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // A new empty child, live or prototype like this object.
  SceneObject* CreateChild(std::string name);
  // Appends a detached tree (a prototype being built) as the last child of this prototype.
  void AdoptChild(std::unique_ptr<SceneObject> child);
  // A descendant by relative path of names ("Panel/BtnNext"), or null.
  SceneObject* Find(std::string_view path) const;
  // Names from the root down, joined by '/'.
  std::string Path() const;
  SceneObject* Root();

  // Survives every later scene load (moves the object to the root first).
  void KeepAlive();
  bool keepAlive() const { return keepAlive_; }
  bool isPrototype() const { return engine_ == nullptr; }
  bool destroyQueued() const { return destroyQueued_; }
  // Its disable and destroy hooks are running: it can no longer move, come back or take others in.
  bool dying() const { return dying_; }
  Engine* engine() const { return engine_; }

  template <class T>
  T* AddComponent() {
    auto component = std::make_unique<T>();
    T* raw = component.get();
    Attach(std::move(component), Component::HooksOf<T>(), std::type_index(typeid(T)));
    return raw;
  }
  // Adds a component made elsewhere (the registry's factory).
  Component* AddComponent(std::unique_ptr<Component> component, uint32_t hooks, std::type_index type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get())) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  SceneObject(Engine* engine, std::string name);
  // Components by type; interfaces that are not components take the plain cast.
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return ComponentCast<T>(c);
    else return dynamic_cast<T*>(c);
  }
  Component* Attach(std::unique_ptr<Component> component, uint32_t hooks, std::type_index type);
  // Recomputes activeInHierarchy for this subtree; collects the objects whose value changed.
  void RefreshActive(std::vector<SceneObject*>& changed);
  // After a change of the active flag or the parent: delivers the hooks it causes.
  void ApplyActiveChange();

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool keepAlive_ = false;
  bool destroyQueued_ = false;
  bool dying_ = false;
  SceneObject* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace dv
