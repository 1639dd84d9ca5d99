#pragma once
#include <functional>
#include <string>
#include <vector>

namespace dv {

class Engine;

// Scenes are files under scenes/ in the assets folder. A load by name completes at
// the start of the next frame: every object not kept alive is destroyed, then the
// scene's objects are created.
class SceneManager {
 public:
  using Listener = std::function<void(const std::string& scene)>;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  // False, with the reason logged, when the scene is unknown or cannot be read.
  bool LoadScene(const std::string& name);
  // The same on the running engine.
  static bool Load(const std::string& name);
  // Parses the scene now, without loading it; the reason when it cannot be read, else empty.
  std::string Check(const std::string& name);
  static std::string PathOf(const std::string& name) { return "scenes/" + name + ".json"; }

  const std::string& activeScene() const { return active_; }
  bool loadPending() const { return !pending_.empty(); }
  int AddLoadedListener(Listener listener);
  void RemoveLoadedListener(int handle);

  // Frame step 1.
  void FinishPendingLoad();

 private:
  Engine& engine_;
  std::string active_;
  std::string pending_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextHandle_ = 1;
};

}  // namespace dv
