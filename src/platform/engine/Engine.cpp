/*
 * Runs a scene of objects and components: it owns the root objects, delivers their hooks and
 * drives each frame through a fixed series of phases. Creating, cloning and adopting objects lead
 * to RefreshRunning, which turns a component on or off to match its flags and puts it in the start
 * queue or the per-frame lists. Frame walks those lists and calls the registered systems between
 * them. Destroy only queues; the queues are emptied after rendering, so pointers held during the
 * frame stay usable. Hooks may create, disable or destroy anything, which is why loops here hold
 * Refs, go by index or swap a queue out before walking it.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/engine/AssetLibrary.h"
#include "platform/engine/ObjectCloner.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv {

namespace {
// The engine the free functions at the end answer for; not owned. Each engine keeps the one before
// it in previous_ and puts it back when destroyed, so engines that overlap must be destroyed in
// reverse order of their making.
Engine* current = nullptr;

// Makes an engine the current one for a scope, however the scope is left.
class CurrentScope {
 public:
  explicit CurrentScope(Engine* engine) : outer_(current) { current = engine; }
  ~CurrentScope() { current = outer_; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

 private:
  Engine* outer_;
};
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      routines_(clock_),
      assets_(std::make_unique<AssetLibrary>(options_.assetsRoot)),
      templates_(std::make_unique<TemplateLibrary>(*assets_)),
      scenes_(std::make_unique<SceneManager>(*this)),
      previous_(current) {
  current = this;
}

Engine::~Engine() {
  // Every object gets its disable and destroy hooks, as on quitting.
  if (size_t left = DestroyRoots(Teardown::Shutdown)) {
    Log::Warning("shutting down: destroy hooks kept making objects; the last " + std::to_string(left) +
                 " go without their hooks");
    roots_.clear();
  }
  // Runs after the objects are gone, so routines whose owners have just died are dropped while the
  // rest of the engine still exists. The system list is emptied next, before the extensions are
  // destroyed from the last made to the first.
  routines_.DropOrphans();
  systems_.clear();
  while (!extensions_.empty()) extensions_.pop_back();
  current = previous_;
}

Engine* Engine::Current() { return current; }

void Engine::ReportException(const Component& component, const char* hook, const char* what) {
  // The source of the message reads like "Root/Child (TypeName).OnUpdate".
  Log::Exception(what, component.Path() + "." + hook);
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
  if (parent) return parent->CreateChild(std::move(name));
  roots_.push_back(std::unique_ptr<SceneObject>(new SceneObject(this, std::move(name))));
  return roots_.back().get();
}

SceneObject* Engine::Instantiate(const SceneObject& source, SceneObject* parent) {
  std::vector<std::unique_ptr<SceneObject>> trees;
  trees.push_back(ObjectCloner::Clone(source));
  std::vector<SceneObject*> adopted;
  Adopt(std::move(trees), parent, &adopted);
  return adopted.empty() ? nullptr : adopted.front();
}

SceneObject* Engine::Instantiate(const SceneObject& source, Vector3 position, float rotation, SceneObject* parent) {
  std::vector<std::unique_ptr<SceneObject>> trees;
  trees.push_back(ObjectCloner::Clone(source));
  SceneObject& root = *trees.front();
  // Placed in world space before any hook sees it.
  Transform* parentTransform = parent ? &parent->transform() : nullptr;
  root.transform().SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(position) : position);
  // Position and rotation are given in world space but stored relative to the parent. A world
  // rotation of 90 under a parent turned by 30 is stored as 60.
  root.transform().SetLocalRotation(parentTransform ? rotation - parentTransform->rotation() : rotation);
  std::vector<SceneObject*> adopted;
  Adopt(std::move(trees), parent, &adopted);
  return adopted.empty() ? nullptr : adopted.front();
}

SceneObject* Engine::Instantiate(const Template& source, SceneObject* parent) {
  SceneObject* original = source.Get();
  if (!original) {
    Log::Error("Instantiate: the template " + (source.path().empty() ? std::string("reference") : source.path()) +
               " is not set");
    return nullptr;
  }
  return Instantiate(*original, parent);
}

std::vector<SceneObject*> Engine::InstantiateAll(const std::vector<const SceneObject*>& sources) {
  std::vector<SceneObject*> adopted;
  // All sources are cloned in one call and adopted in one batch, so every copy is in the hierarchy
  // before the first hook of any of them runs.
  Adopt(ObjectCloner::CloneAll(sources), nullptr, &adopted);
  return adopted;
}

// Must reach the whole subtree before Activate: RefreshRunning refuses to run a component whose
// object belongs to no engine or to another one.
void Engine::SetEngine(SceneObject& object) {
  object.engine_ = this;
  for (auto& child : object.children_) SetEngine(*child);
}

// Takes ownership of the trees, links them under the parent or the roots, and only then runs
// hooks, once for the whole batch. A creation hook can therefore find objects from any tree of the
// batch. `adopted` may be null; otherwise it gets the root of each tree in order.
void Engine::Adopt(std::vector<std::unique_ptr<SceneObject>> trees, SceneObject* parent,
                   std::vector<SceneObject*>* adopted) {
  std::vector<SceneObject*> activated;
  // A copy made under a dying object dies with it, never having run.
  const bool dying = parent && parent->dying_;
  for (auto& tree : trees) {
    SceneObject* root = tree.get();
    SetEngine(*root);
    root->parent_ = parent;
    // Starts inactive so that RefreshActive reports every object that is now active.
    std::vector<SceneObject*> pending{root};
    while (!pending.empty()) {
      SceneObject* o = pending.back();
      pending.pop_back();
      o->activeInHierarchy_ = false;
      o->dying_ = dying;
      for (auto& c : o->children_) pending.push_back(c.get());
    }
    if (parent)
      parent->children_.push_back(std::move(tree));
    else
      roots_.push_back(std::move(tree));
    root->transform().MarkDirty();
    root->RefreshActive(activated);
    if (adopted) adopted->push_back(root);
  }
  // RefreshActive walks depth first from each root, which is hierarchy order.
  Activate(activated);
}

// Works in two passes: every creation hook in the batch comes before the first enable hook, so
// OnEnable can count on its neighbours having been created. Objects are held by Ref because a hook
// may destroy one that is still to come. Components are walked by index because a hook may add one
// and make the vector reallocate.
void Engine::Activate(const std::vector<SceneObject*>& objects) {
  std::vector<Ref<SceneObject>> refs(objects.begin(), objects.end());
  for (auto& ref : refs) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Read again for each component: once a hook switches the object off, its remaining
      // components are not created now. Since created_ stays false, a later activation picks them
      // up.
      if (c.created_ || !o->activeInHierarchy_) continue;
      c.created_ = true;
      Invoke(c, "OnCreate", [&] { c.OnCreate(); });
    }
  }
  for (auto& ref : refs) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) RefreshRunning(*o->components_[i]);
  }
}

// Expects activeInHierarchy_ to be cleared already. RefreshRunning only compares flags, so for an
// object still marked active nothing would happen.
void Engine::Deactivate(const std::vector<SceneObject*>& objects) {
  std::vector<Ref<SceneObject>> refs(objects.begin(), objects.end());
  for (auto& ref : refs) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) RefreshRunning(*o->components_[i]);
  }
}

void Engine::ActivateComponent(Component& c) {
  if (!c.created_) {
    // Set before the hook runs, so that a nested activation from inside OnCreate does not deliver
    // it twice.
    c.created_ = true;
    Invoke(c, "OnCreate", [&] { c.OnCreate(); });
  }
  RefreshRunning(c);
}

// Compares what the flags ask for with what the component is doing, and acts only on a difference,
// so repeated calls are harmless. running_ changes before the hook is invoked; a nested call from
// the hook then sees the new state.
void Engine::RefreshRunning(Component& c) {
  SceneObject& o = *c.owner_;
  bool shouldRun = c.created_ && c.enabled_ && o.activeInHierarchy_ && o.engine_ == this;
  if (shouldRun == c.running_) return;
  c.running_ = shouldRun;
  if (shouldRun) {
    Invoke(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.running_) return;  // the hook turned it off again
    // A component that has not started goes to the start queue and joins the per-frame lists only
    // after OnStart, so it gets no update before that. One that started earlier and is enabled
    // again rejoins the lists at once. startQueued_ keeps it from being queued twice when it is
    // switched off and on before the queue runs.
    if (!c.started_) {
      if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
      }
    } else {
      AddToLists(c);
    }
  } else {
    RemoveFromLists(c);
    Invoke(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Engine::AddToLists(Component& c) {
  // The position in kBits is also the index into lists_ and slots_, so this order has to match the
  // list constants passed to RunList. A slot of -1 means not in that list, which makes a second
  // call for the same component do nothing.
  static constexpr uint32_t kBits[kListCount] = {kHookUpdate, kHookFixedStep, kHookLateUpdate, kHookVisibility};
  for (int l = 0; l < kListCount; ++l) {
    if (!(c.hooks_ & kBits[l]) || c.slots_[l] >= 0) continue;
    c.slots_[l] = static_cast<int32_t>(lists_[l].size());
    lists_[l].push_back(&c);
  }
}

void Engine::RemoveFromLists(Component& c) {
  for (int l = 0; l < kListCount; ++l) {
    if (c.slots_[l] < 0) continue;
    // A hole keeps the order of the others; holes are closed after the frame's passes.
    lists_[l][c.slots_[l]] = nullptr;
    c.slots_[l] = -1;
    ++holes_[l];
  }
}

void Engine::CompactLists() {
  // Closing holes moves entries, which would make a running pass skip components. iterating_ is a
  // counter rather than a flag because passes can nest.
  if (iterating_) return;
  for (int l = 0; l < kListCount; ++l) {
    if (!holes_[l]) continue;
    auto& list = lists_[l];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      // The slot must follow the entry to its new place, or a later removal would blank another
      // component. With [A, null, C], C moves from 2 to 1 and the list shrinks to two.
      list[i]->slots_[l] = static_cast<int32_t>(out);
      list[out++] = list[i];
    }
    list.resize(out);
    holes_[l] = 0;
  }
}

template <class Hook>
void Engine::RunList(List list, Hook hook, const char* name) {
  ++iterating_;
  // Components added during the pass wait for the next one.
  size_t count = lists_[list].size();
  // The list is indexed afresh each time because a hook may append to it and move its storage.
  // Entries never shift during the pass, and a component removed by an earlier hook is read as
  // null and skipped.
  for (size_t i = 0; i < count; ++i) {
    Component* c = lists_[list][i];
    if (c) Invoke(*c, name, [&] { (c->*hook)(); });
  }
  --iterating_;
}

void Engine::RunStarts() {
  // Components enabled by a first-frame hook start on the next frame.
  std::vector<Ref<Component>> queue;
  queue.swap(startQueue_);
  for (auto& ref : queue) {
    Component* c = ref.Get();
    if (!c) continue;
    c->startQueued_ = false;
    // A component disabled since it was queued is passed over without being marked as started. Its
    // startQueued_ flag is already clear, so the next enable queues it again.
    if (!c->running_ || c->started_) continue;
    c->started_ = true;
    Invoke(*c, "OnStart", [&] { c->OnStart(); });
    // OnStart may have disabled the component, hence the check. If the hook switched it off and on
    // again, RefreshRunning has listed it already, because started_ was set first, and this call
    // changes nothing.
    if (c->running_) AddToLists(*c);
  }
}

// Marks and queues the object; its hooks and its removal come with FlushDestroyed. Systems are
// told immediately, so they can react before the end of the frame. Null and repeated calls are
// ignored, and so is a prototype, which has no engine, apart from a logged error.
void Engine::Destroy(SceneObject* object) {
  if (!object || object->destroyQueued_) return;
  if (!object->engine_) {
    Log::Error("Destroy: " + object->Path() + " is a prototype and cannot be destroyed");
    return;
  }
  object->destroyQueued_ = true;
  destroyObjects_.emplace_back(object);
  for (size_t i = 0; i < systems_.size(); ++i) {
    EngineSystem* s = systems_[i];
    RunSystem(*s, "ObjectDestroyQueued", [&] { s->ObjectDestroyQueued(*object); });
  }
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyComponents_.emplace_back(component);
  for (size_t i = 0; i < systems_.size(); ++i) {
    EngineSystem* s = systems_[i];
    RunSystem(*s, "ComponentDestroyQueued", [&] { s->ComponentDestroyQueued(*component); });
  }
}

// Runs the closing hooks for a subtree but frees nothing; that is left to DestroyImmediate. All
// objects are marked as dying first, then every component is disabled, and only then do destroy
// hooks run. The dying mark makes DestroyImmediate return early for any of these objects, so a
// hook cannot free one in the middle of the walk.
void Engine::KillSubtree(SceneObject& root) {
  // The whole subtree is dying before any of its hooks runs.
  std::vector<Ref<SceneObject>> order;
  std::vector<SceneObject*> pending{&root};
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    o->dying_ = true;
    order.emplace_back(o);
    // Children are pushed in reverse so that they are popped in order: a root with children A and
    // B is visited as root, A, A's children, B.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) pending.push_back(it->get());
  }
  for (auto& ref : order) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    o->activeInHierarchy_ = false;
    for (size_t i = 0; i < o->components_.size(); ++i) RefreshRunning(*o->components_[i]);
  }
  for (auto& ref : order) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.created_) continue;
      // With created_ cleared, RefreshRunning can no longer enable the component either, whatever
      // its destroy hook does.
      c.created_ = false;  // once only
      Invoke(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
  }
}

std::unique_ptr<SceneObject> Engine::Detach(SceneObject& object) {
  auto& from = object.parent_ ? object.parent_->children_ : roots_;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == &object) {
      // Ownership is moved out before the entry is erased, so the object is destroyed by the
      // caller, when the list is whole again.
      std::unique_ptr<SceneObject> owned = std::move(*it);
      from.erase(it);
      return owned;
    }
  return nullptr;
}

void Engine::DestroyImmediate(SceneObject* object) {
  // A dying object goes with the destruction already under way.
  if (!object || object->engine_ != this || object->dying_) return;
  Ref<SceneObject> ref(object);
  KillSubtree(*object);
  // The hooks have just run; if the object is gone by now, there is nothing left to detach.
  if (!ref) return;
  std::unique_ptr<SceneObject> owned = Detach(*object);
  owned.reset();
}

void Engine::DestroyImmediate(Component* component) {
  if (!component) return;
  Ref<Component> ref(component);
  SceneObject& o = *component->owner_;
  // Does the disabling itself instead of calling RefreshRunning, which would see a component still
  // enabled on an active object and leave it running. The Ref is tested after each hook, since a
  // hook may have destroyed this component.
  if (component->running_) {
    component->running_ = false;
    RemoveFromLists(*component);
    Invoke(*component, "OnDisable", [&] { component->OnDisable(); });
  }
  if (ref && component->created_) {
    component->created_ = false;
    Invoke(*component, "OnDestroy", [&] { component->OnDestroy(); });
  }
  if (!ref) return;
  // A component started but disabled may still be queued; the queue holds Refs.
  for (auto it = o.components_.begin(); it != o.components_.end(); ++it)
    if (it->get() == component) {
      std::unique_ptr<Component> owned = std::move(*it);
      o.components_.erase(it);
      break;
    }
}

size_t Engine::DestroyRoots(Teardown teardown) {
  // Destroy hooks may make new objects; those go too, sweep after sweep. A few sweeps are
  // enough for hooks that leave an effect behind; more means hooks that never stop.
  constexpr int kMaxSweeps = 8;
  const bool load = teardown == Teardown::SceneLoad;
  std::vector<Ref<SceneObject>> doomed;
  for (int sweep = 0;; ++sweep) {
    // The roots are gathered anew on each sweep, which is how objects made by the previous sweep's
    // hooks are caught. A scene load spares roots marked keepAlive_; a shutdown takes them as
    // well.
    doomed.clear();
    for (const auto& root : roots_)
      if (!load || !root->keepAlive_) doomed.emplace_back(root.get());
    // Sweeps 0 to 7 destroy; when the counter reaches 8, whatever is still there is only counted
    // and returned. Zero means everything was removed.
    if (doomed.empty() || sweep == kMaxSweeps) return doomed.size();
    // A load goes in hierarchy order; quitting takes the last made first.
    if (!load) std::reverse(doomed.begin(), doomed.end());
    for (auto& ref : doomed) DestroyImmediate(ref.Get());
  }
}

void Engine::FlushDestroyed() {
  // Hooks may queue further destruction, so this repeats until both queues stay empty. Each queue
  // is swapped into a local first, so that new entries do not disturb the walk. Something queued
  // but already gone gives a null Ref, which DestroyImmediate ignores.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(destroyComponents_);
    for (auto& ref : components) DestroyImmediate(ref.Get());
    std::vector<Ref<SceneObject>> objects;
    objects.swap(destroyObjects_);
    for (auto& ref : objects) DestroyImmediate(ref.Get());
  }
  routines_.DropOrphans();
}

SceneObject* Engine::FindObject(std::string_view path) const {
  // For "A/B/C" the root name is "A" and the rest, "B/C", is searched below it. Roots may share a
  // name: when one lacks the rest of the path, the next one with that name is tried.
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// ---------------------------------------------------------------- the frame

void Engine::AddSystem(EngineSystem* system) {
  // Adding a system twice has no effect, so each gets every phase once. The list does not own its
  // systems.
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

template <class F>
void Engine::RunSystem(EngineSystem& system, const char* phase, F&& call) {
  // An exception is logged with the system's type and the phase and goes no further, so one
  // failing system does not keep the others or the rest of the frame from running.
  try {
    call();
  } catch (const std::exception& e) {
    Log::Exception(e.what(), TypeNameOf(typeid(system)) + "." + phase);
  } catch (...) {
    Log::Exception("unknown exception", TypeNameOf(typeid(system)) + "." + phase);
  }
}

void Engine::RunSystems(void (EngineSystem::*phase)(), const char* name) {
  // By index: a layer made during a phase joins the list without breaking the loop.
  for (size_t i = 0; i < systems_.size(); ++i) {
    EngineSystem* s = systems_[i];
    RunSystem(*s, name, [&] { (s->*phase)(); });
  }
}

namespace {
// Summary prints this limit as "33 ms"; change the two together.
constexpr double kHitchSeconds = 1.0 / 30;
}  // namespace

std::string Engine::FrameStats::Summary() const {
  char line[256];
  // The means are guarded against zero counts. For example, 120 frames taking 0.6 s in total print
  // a mean of 5.00 ms.
  std::snprintf(line, sizeof line,
                "%ld frames, mean %.2f ms, worst %.2f ms (%.2f ms without scene loads); %ld fixed steps, %.3f ms each",
                frames, frames ? frameSeconds / frames * 1e3 : 0.0, worstFrameSeconds * 1e3,
                worstPlayFrameSeconds * 1e3, fixedSteps, fixedSteps ? fixedStepSeconds / fixedSteps * 1e3 : 0.0);
  std::string text = line;
  if (!hitchesAt.empty()) {
    text += "; frames over 33 ms at";
    for (double t : hitchesAt) {
      std::snprintf(line, sizeof line, " %.2f s", t);
      text += line;
    }
  }
  return text;
}

void Engine::Frame(double realSeconds) {
  // During the frame, Time, Random and the free Instantiate and Destroy must reach this engine
  // even if another one was made later.
  CurrentScope scope(this);
  clock_.BeginFrame(realSeconds);
  using Timer = std::chrono::steady_clock;
  const bool timed = collectStats_;
  const Timer::time_point frameStart = timed ? Timer::now() : Timer::time_point();
  // Read before the load is finished below, so that a frame which pays for a load can be left out
  // of the play-frame worst and the hitch list.
  const bool loading = scenes_->loadPending();
  loadingFrame_ = loading;

  scenes_->FinishPendingLoad();  // (1)
  RunStarts();                   // (2)
  // Runs zero or more steps, depending on the time saved up. With a step of 0.02 s and an empty
  // accumulator, a frame of 0.05 s gives two steps and carries 0.01 s over. A stall of one second
  // is cut to a third of a second by the clock, which gives 16 steps.
  while (clock_.NextFixedStep()) {  // (3)
    const Timer::time_point stepStart = timed ? Timer::now() : Timer::time_point();
    RunList(kFixedList, &Component::OnFixedStep, "OnFixedStep");
    for (size_t i = 0; i < systems_.size(); ++i) {
      EngineSystem* s = systems_[i];
      RunSystem(*s, "FixedStep", [&] { s->FixedStep(clock_.fixedDeltaTime()); });
    }
    if (timed) stats_.fixedStepSeconds += std::chrono::duration<double>(Timer::now() - stepStart).count();
    ++stats_.fixedSteps;
  }
  clock_.EndFixedSteps();
  RunSystems(&EngineSystem::SampleInput, "SampleInput");         // (4)
  RunList(kUpdateList, &Component::OnUpdate, "OnUpdate");        // (5)
  RunSystems(&EngineSystem::Update, "Update");
  routines_.ResumeDue();                                          // (6)
  RunList(kLateList, &Component::OnLateUpdate, "OnLateUpdate");  // (7)
  RunSystems(&EngineSystem::UpdateVisibility, "UpdateVisibility");  // (8)
  RunSystems(&EngineSystem::Render, "Render");                   // (9)
  // Comes after rendering, so what was queued during the frame still exists in every phase above.
  // Compacting follows it because disabling the destroyed components leaves further holes.
  FlushDestroyed();                                               // (10)
  CompactLists();
  ++stats_.frames;
  if (!timed) return;
  double spent = std::chrono::duration<double>(Timer::now() - frameStart).count();
  stats_.frameSeconds += spent;
  stats_.worstFrameSeconds = std::max(stats_.worstFrameSeconds, spent);
  if (!loading) {
    stats_.worstPlayFrameSeconds = std::max(stats_.worstPlayFrameSeconds, spent);
    // At most 16 hitches are kept. Their times are scaled game time, not wall time.
    if (spent > kHitchSeconds && stats_.hitchesAt.size() < 16) stats_.hitchesAt.push_back(clock_.time());
  }
}

void Engine::Broadcast(void (Component::*hook)(bool), bool value, const char* name) {
  // Targets are collected before any hook runs, since a hook may change the tree being walked. The
  // stack takes the last root and last child first, so delivery does not follow hierarchy order.
  std::vector<Ref<Component>> targets;
  std::vector<SceneObject*> pending;
  for (auto& root : roots_) pending.push_back(root.get());
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    for (auto& c : o->components_)
      if (c->running_) targets.emplace_back(c.get());
    for (auto& child : o->children_) pending.push_back(child.get());
  }
  for (auto& ref : targets)
    if (Component* c = ref.Get()) Invoke(*c, name, [&] { (c->*hook)(value); });
}

void Engine::NotifyAppPause(bool paused) { Broadcast(&Component::OnAppPause, paused, "OnAppPause"); }
void Engine::NotifyAppFocus(bool focused) { Broadcast(&Component::OnAppFocus, focused, "OnAppFocus"); }

// ---------------------------------------------------------------- shorthands

namespace {
// Turns the lack of an engine into an exception for all the shorthands below, instead of a null
// dereference.
Engine& Running() {
  Engine* e = Engine::Current();
  if (!e) throw std::logic_error("no engine is running");
  return *e;
}
}  // namespace

SceneObject* Instantiate(const Template& source, SceneObject* parent) { return Running().Instantiate(source, parent); }
SceneObject* Instantiate(const SceneObject& source, SceneObject* parent) {
  return Running().Instantiate(source, parent);
}
SceneObject* Instantiate(const SceneObject& source, Vector3 position, float rotation, SceneObject* parent) {
  return Running().Instantiate(source, position, rotation, parent);
}
void Destroy(SceneObject* object) { Running().Destroy(object); }
void Destroy(Component* component) { Running().Destroy(component); }

// Inside a fixed step, time and deltaTime give the values of that step, because the clock switches
// them; the same component code works in both kinds of hook.
double Time::time() { return Running().clock().time(); }
float Time::deltaTime() { return Running().clock().deltaTime(); }
float Time::unscaledDeltaTime() { return Running().clock().unscaledDeltaTime(); }
float Time::fixedDeltaTime() { return Running().clock().fixedDeltaTime(); }
float Time::timeScale() { return Running().clock().timeScale(); }
void Time::SetTimeScale(float scale) { Running().clock().SetTimeScale(scale); }
int Time::targetFrameRate() { return Running().clock().targetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { Running().clock().SetTargetFrameRate(fps); }
uint64_t Time::frameCount() { return Running().clock().frameCount(); }

int Random::Range(int min, int max) { return Running().random().Range(min, max); }
float Random::Range(float min, float max) { return Running().random().Range(min, max); }
int Random::Percent() { return Running().random().Percent(); }

}  // namespace dv
