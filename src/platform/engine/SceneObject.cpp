/*
 * Keeps the object tree consistent while objects move, switch on or off and gain components. Each
 * parent owns its children and the engine owns the live roots, so a move hands ownership from one
 * list to another. The effective active state is derived from the parent's, and a change of flag
 * or parent goes through ApplyActiveChange, which first updates the whole subtree and only then
 * lets the engine run hooks. Prototypes take the same paths but have no engine, so no hooks run
 * for them.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace dv {

SceneObject::SceneObject(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Children and components go first, so their references read null before ours does.
  children_.clear();
  components_.clear();
}

std::unique_ptr<SceneObject> SceneObject::CreatePrototype(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(nullptr, std::move(name)));
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning(Path() + ": layer " + std::to_string(layer) + " is outside 0..31; kept " + std::to_string(layer_));
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  if (!engine_) return;
  // Goes by index and reads the size each time, because a hook may add a component and make the
  // vector reallocate. Components not yet created are skipped.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.created_) engine_->Invoke(c, "OnLayerChanged", [&] { c.OnLayerChanged(); });
  }
}

// Children depend on this object only through activeInHierarchy_, so an unchanged value ends the
// walk here. Example: under a parent being switched on, a child with activeSelf_ false stays false
// and its subtree is not visited. Parents are listed before their children.
void SceneObject::RefreshActive(std::vector<SceneObject*>& changed) {
  bool now = !dying_ && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  changed.push_back(this);
  for (auto& child : children_) child->RefreshActive(changed);
}

void SceneObject::ApplyActiveChange() {
  std::vector<SceneObject*> changed;
  RefreshActive(changed);
  if (!engine_ || changed.empty()) return;
  // One test covers the whole list: an object can be active only under an active parent, so
  // everything that changed went the same way as this object.
  if (activeInHierarchy_)
    engine_->Activate(changed);
  else
    engine_->Deactivate(changed);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  ApplyActiveChange();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // A dying object's destroy hooks would let a child escape half destroyed, or take in
  // an object that would then go without its own hooks.
  if (dying_ || (parent && parent->dying_)) {
    Log::Error(Path() + ": cannot move " + (parent ? "under " + parent->Path() : std::string("to the root")) +
               " while " + (dying_ ? "it" : parent->Path()) + " is being destroyed");
    return;
  }
  // Walks up from the new parent; meeting this object means the move would close a loop and cut
  // the subtree off from its root.
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Error(Path() + ": cannot become a child of its own descendant " + parent->Path());
      return;
    }
  if (parent && parent->engine_ != engine_) {
    Log::Error(Path() + ": cannot move under " + parent->Path() + " of another scene");
    return;
  }
  // Without a parent, the list to leave is the engine's roots, and a prototype root has no engine.
  if (!engine_ && !parent_) {
    Log::Error(Path() + ": a prototype root is owned by its library and cannot move");
    return;
  }
  // Read before parent_ changes, since the world pose is worked out through the current parent.
  Vector3 worldPos = transform_.position();
  float worldRot = transform_.rotation();
  Vector3 worldScale = transform_.lossyScale();

  std::unique_ptr<SceneObject> self;
  auto& from = parent_ ? parent_->children_ : engine_->roots_;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      // Ownership is taken out first, so erase drops an empty pointer and not the object itself.
      self = std::move(*it);
      from.erase(it);
      break;
    }
  parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(self));
  else
    engine_->roots_.push_back(std::move(self));

  if (keepWorldPose) {
    // The local scale is the old world scale over the new parent's: 6 under a parent of scale 2
    // becomes 3. An axis where the parent's scale is 0 has no quotient and takes the world value
    // as it is.
    Vector3 ps = parent ? parent->transform_.lossyScale() : Vector3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    transform_.MarkDirty();
    transform_.SetRotation(worldRot);
    transform_.SetPosition(worldPos);
  } else {
    transform_.MarkDirty();
  }

  // Comes last, so the hooks see the new parent and pose.
  ApplyActiveChange();
}

void SceneObject::SetAsLastSibling() {
  if (!parent_ && !engine_) return;
  auto& siblings = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
  // Shifts the later siblings down by one and keeps their order: moving A in A, B, C gives B, C,
  // A.
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

SceneObject* SceneObject::CreateChild(std::string name) {
  auto child = std::unique_ptr<SceneObject>(new SceneObject(engine_, std::move(name)));
  child->parent_ = this;
  // Made under a dying object, it dies with it, never having run.
  child->dying_ = dying_;
  // Set directly, without ApplyActiveChange: the new child has no components yet, so there are no
  // hooks to deliver.
  child->activeInHierarchy_ = activeInHierarchy_ && !dying_;
  children_.push_back(std::move(child));
  return children_.back().get();
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
  if (engine_ || !child || child->engine_ || child->parent_) {
    Log::Error(Path() + ": only a detached tree can join a prototype");
    return;
  }
  child->parent_ = this;
  std::vector<SceneObject*> changed;
  // Needs parent_ set first, as it reads the parent's state. The collected list is dropped because
  // prototypes get no hooks.
  child->RefreshActive(changed);
  child->transform_.MarkDirty();
  children_.push_back(std::move(child));
}

// Takes one name per round: "Panel/BtnNext" looks for Panel among the children, then for BtnNext
// among Panel's. An empty path gives this object. Among siblings of the same name only the first
// is followed, even if the rest of the path exists only under another.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void SceneObject::KeepAlive() {
  if (parent_) SetParent(nullptr, true);
  // Checked again because SetParent can refuse, for example while the object is dying; the flag is
  // then left unset.
  if (!parent_) keepAlive_ = true;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component, uint32_t hooks,
                                     std::type_index type) {
  return Attach(std::move(component), hooks, type);
}

// The owner, hooks and type are filled in and the component is stored before activation, so its
// first hooks can already reach the object and find the component on it. The type is null when it
// was not registered. In an inactive object or a prototype the component is only stored.
Component* SceneObject::Attach(std::unique_ptr<Component> component, uint32_t hooks, std::type_index type) {
  Component* raw = component.get();
  raw->owner_ = this;
  raw->hooks_ = hooks;
  raw->type_ = TypeRegistry::Instance().Find(type);
  components_.push_back(std::move(component));
  if (engine_ && activeInHierarchy_) engine_->ActivateComponent(*raw);
  return raw;
}

}  // namespace dv
