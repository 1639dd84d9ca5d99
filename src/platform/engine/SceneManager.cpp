/*
 * Splits a scene load in two. A request checks the name and parses the file, but only notes the
 * name as pending, so the caller goes on in the old scene. FinishPendingLoad makes the swap later:
 * it destroys the old roots, instantiates the new ones, then tells the listeners. A second request
 * before the swap replaces the first.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv {

namespace {
// With '/' and '.' refused, a name stays a single file name: "Level 1" passes, "../x" and "a.b" do
// not.
bool ValidName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
  return true;
}
}  // namespace

std::string SceneManager::Check(const std::string& name) {
  if (!ValidName(name)) return "scene \"" + name + "\": not a scene name";
  if (!engine_.templates().Exists(PathOf(name))) return "scene \"" + name + "\" not found (" + PathOf(name) + ")";
  try {
    // The parsed roots stay in the library, so the later swap reuses them unless the library is
    // cleared in between.
    engine_.templates().LoadFile(PathOf(name));
  } catch (const LoadError& e) {
    return std::string("scene \"") + name + "\": " + e.what();
  }
  return {};
}

bool SceneManager::LoadScene(const std::string& name) {
  std::string error = Check(name);
  if (!error.empty()) {
    Log::Error(error);
    return false;
  }
  pending_ = name;
  return true;
}

bool SceneManager::Load(const std::string& name) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Error("LoadScene(\"" + name + "\"): no engine is running");
    return false;
  }
  return engine->scenes().LoadScene(name);
}

int SceneManager::AddLoadedListener(Listener listener) {
  listeners_.emplace_back(nextHandle_, std::move(listener));
  return nextHandle_++;
}

void SceneManager::RemoveLoadedListener(int handle) {
  std::erase_if(listeners_, [handle](const auto& l) { return l.first == handle; });
}

void SceneManager::FinishPendingLoad() {
  if (pending_.empty()) return;
  // Taken out before any hook runs, so a LoadScene made by a destroy hook or a listener is kept
  // for the next call instead of being wiped here.
  std::string name = std::move(pending_);
  pending_.clear();

  if (size_t left = engine_.DestroyRoots(Engine::Teardown::SceneLoad))
    Log::Warning("scene \"" + name + "\": destroy hooks kept making objects; the last " + std::to_string(left) +
                 " are kept");
  engine_.routines().DropOrphans();

  std::vector<const SceneObject*> sources;
  try {
    for (const auto& root : engine_.templates().LoadFile(PathOf(name))) sources.push_back(root.get());
  } catch (const LoadError& e) {
    Log::Error(std::string("scene \"") + name + "\": " + e.what());
  }
  active_ = name;
  engine_.InstantiateAll(sources);

  // A failing listener is logged; the others and the frame go on.
  auto listeners = listeners_;
  // Going over a copy lets a listener add or remove listeners. One removed during the loop is
  // still called this time; one added waits for the next load.
  for (auto& [handle, listener] : listeners) {
    try {
      listener(name);
    } catch (const std::exception& e) {
      Log::Exception("scene \"" + name + "\" loaded, a listener failed: " + e.what());
    } catch (...) {
      Log::Exception("scene \"" + name + "\" loaded, a listener failed: unknown exception");
    }
  }
}

}  // namespace dv
