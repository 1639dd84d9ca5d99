#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "persistence/DataController.h"
#include "persistence/Utils.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "screens/MenuController.h"

namespace dv::test {

// The shipped menu scene, headless, on a store in memory. Load() opens it past its
// open-app cover; what a test stores or asks for before that is there at its start.
struct ShippedMenu {
  std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
  Engine engine{EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
  MenuController* menu = nullptr;

  ShippedMenu() {
    DataController::instance = nullptr;
    MenuController::instance = nullptr;
  }
  ~ShippedMenu() {
    // The statics outlive the scene; later tests start from the app's own values.
    MenuController::Once = once_;
    MenuController::openAchievement = MenuController::openCastle = false;
    Utils::isSoundOn = sound_;
  }
  void Load() {
    MenuController::Once = true;  // the cover would hold every press for two seconds
    EXPECT_TRUE(engine.scenes().LoadScene("MainMenu"));
    Frames(3);
    menu = MenuController::instance.Get();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame) + 1); }
  // Presses and releases the named button where it shows, as a player would.
  bool Click(const std::string& name) {
    Vector2 at;
    if (!engine.Extension<UiSystem>().FindButtonPoint(name, at)) return false;
    auto& input = engine.Extension<InputSystem>();
    input.PushPointerDown(0, at);
    Frames(1);
    input.PushPointerUp(0, at);
    Frames(1);
    return true;
  }
  SceneObject* Named(const std::string& name) {
    for (const auto& root : engine.roots()) {
      std::vector<SceneObject*> all{root.get()};
      for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->name() == name) return all[i];
        for (const auto& c : all[i]->children()) all.push_back(c.get());
      }
    }
    return nullptr;
  }

 private:
  bool once_ = MenuController::Once;
  bool sound_ = Utils::isSoundOn;
};

}  // namespace dv::test
