#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

namespace dv {

class SceneManager;
class TemplateLibrary;
class AssetLibrary;

struct EngineOptions {
  // Folder of the authoring data (scenes, templates, config).
  std::string assetsRoot;
  uint32_t seed = 1;
};

// One running game: its objects, the frame order, time, random draws, routines,
// scenes and templates. Components reach the running engine through Current().
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine created last that is still alive, or null.
  static Engine* Current();

  const std::string& assetsRoot() const { return options_.assetsRoot; }
  Clock& clock() { return clock_; }
  RandomGenerator& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }
  SceneManager& scenes() { return *scenes_; }
  TemplateLibrary& templates() { return *templates_; }
  AssetLibrary& assets() { return *assets_; }

  // --- objects
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // A whole copy of the source (a live object or a prototype) under parent, with its local pose.
  SceneObject* Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& source, Vector3 position, float rotation,
                           SceneObject* parent = nullptr);
  SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr);
  // Copies several sources at once: references among them are remapped, every creation
  // hook runs before every enable hook. Used by scene loads.
  std::vector<SceneObject*> InstantiateAll(const std::vector<const SceneObject*>& sources);
  // Marks for destruction at the end of the frame; the platform layers take it out of
  // play at once (it leaves the physics world), its hooks run until then.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(SceneObject* object);
  void DestroyImmediate(Component* component);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // A live object by path of names from the root ("Canvas/Panel/BtnNext").
  SceneObject* FindObject(std::string_view path) const;
  // The first component of type T in hierarchy order.
  template <class T>
  T* FindComponent(bool includeInactive = true) const {
    for (const auto& root : roots_)
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // --- the frame (see the frame order in the engine notes)
  void Frame(double realSeconds);
  // Where the frames' time went, measured as they run once asked to (for benchmarks
  // and --stats): the clock is read around every frame and fixed step then.
  struct FrameStats {
    long frames = 0;
    long fixedSteps = 0;
    double fixedStepSeconds = 0;  // fixed-step hooks, physics, contacts and pose write-back
    double solverSeconds = 0;     // of which the physics library's own steps
    double frameSeconds = 0;
    double worstFrameSeconds = 0;
    double worstPlayFrameSeconds = 0;  // frames that loaded no scene
    // Game times of the first frames (without scene loads) that took over 33 ms.
    std::vector<double> hitchesAt;
    // One line: frames, mean and worst frame (overall and without scene loads), fixed steps.
    std::string Summary() const;
  };
  const FrameStats& stats() const { return stats_; }
  // The frame running now finishes loading a scene (such a frame may take longer).
  bool loadingFrame() const { return loadingFrame_; }
  // Started, running components that hear visibility changes (kHookVisibility), in
  // the order they started; null entries are holes left by those that stopped.
  const std::vector<Component*>& visibilityListeners() const { return lists_[kVisibilityList]; }
  // Grows with every change to a watched transform (see Transform::Watch).
  uint32_t watchedMoves() const { return watchedMoves_; }
  void ResetStats() { stats_ = FrameStats{}; }
  void CollectStats(bool on) { collectStats_ = on; }
  bool collectingStats() const { return collectStats_; }
  void AddSolverSeconds(double seconds) { stats_.solverSeconds += seconds; }
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  // A platform layer owned by this engine (physics world, input, renderer), made on
  // first use with T(Engine&) and taking its turn in the frame from then on. It
  // outlives every object of the engine.
  template <class T>
  T& Extension() {
    static_assert(std::is_base_of_v<EngineSystem, T>);
    if (T* found = FindExtension<T>()) return *found;
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    extensions_.emplace_back(std::type_index(typeid(T)), std::move(made));
    AddSystem(&ref);
    return ref;
  }
  template <class T>
  T* FindExtension() const {
    for (const auto& [type, system] : extensions_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
    return nullptr;
  }
  void NotifyAppPause(bool paused);
  void NotifyAppFocus(bool focused);

  // Runs one hook; an exception is logged with the component's path and the frame goes on.
  template <class F>
  void Invoke(Component& component, const char* hook, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      ReportException(component, hook, e.what());
    } catch (...) {
      ReportException(component, hook, "unknown exception");
    }
  }
  static void ReportException(const Component& component, const char* hook, const char* what);

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Component;
  friend class SceneManager;

  enum List { kUpdateList, kFixedList, kLateList, kVisibilityList, kListCount };

  // Puts a prototype tree (a fresh copy) into the scene and delivers its hooks.
  void Adopt(std::vector<std::unique_ptr<SceneObject>> trees, SceneObject* parent,
             std::vector<SceneObject*>* adopted = nullptr);
  void SetEngine(SceneObject& object);
  // Hooks for objects that became active / inactive in the hierarchy, in hierarchy order.
  void Activate(const std::vector<SceneObject*>& objects);
  void Deactivate(const std::vector<SceneObject*>& objects);
  void ActivateComponent(Component& component);
  // Delivers enable / disable so that the component runs exactly when it should.
  void RefreshRunning(Component& component);
  void AddToLists(Component& component);
  void RemoveFromLists(Component& component);
  template <class Hook>
  void RunList(List list, Hook hook, const char* name);
  void CompactLists();
  void RunStarts();
  void FlushDestroyed();
  // A scene load destroys every root but the keep-alive ones; quitting destroys all.
  enum class Teardown { SceneLoad, Shutdown };
  // Destroys those roots and what their destroy hooks make; returns how many roots are
  // still left when the hooks would not stop making more.
  size_t DestroyRoots(Teardown teardown);
  void KillSubtree(SceneObject& object);
  std::unique_ptr<SceneObject> Detach(SceneObject& object);
  void Broadcast(void (Component::*hook)(bool), bool value, const char* name);
  // A failing platform layer is logged with its name; the frame goes on.
  template <class F>
  void RunSystem(EngineSystem& system, const char* phase, F&& call);
  void RunSystems(void (EngineSystem::*phase)(), const char* name);

  EngineOptions options_;
  Clock clock_;
  RandomGenerator random_;
  RoutineScheduler routines_;
  std::unique_ptr<AssetLibrary> assets_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  FrameStats stats_;
  bool collectStats_ = false;
  bool loadingFrame_ = false;
  uint32_t watchedMoves_ = 0;
  std::vector<Component*> lists_[kListCount];
  size_t holes_[kListCount] = {};
  int iterating_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> extensions_;
  Engine* previous_ = nullptr;
};

// Shorthands on the running engine, for components.
SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject& source, Vector3 position, float rotation, SceneObject* parent = nullptr);
void Destroy(SceneObject* object);
void Destroy(Component* component);

}  // namespace dv
