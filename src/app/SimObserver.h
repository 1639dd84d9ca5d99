#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Ref.h"

class StickBarrier;
class RopeNode;

namespace dv {

class Engine;
class SceneObject;

// What a headless run sees change between frames, as report events: the game
// state, pins started and retired, the last key pin gone, ropes cut, panels opened. The game does nothing for it.
class SimObserver {
 public:
  explicit SimObserver(nlohmann::ordered_json& events) : events_(events) {}
  void AfterFrame(Engine& engine);

  // The first outcome panel shown: "win", "lose" or "none", and when.
  const std::string& outcome() const { return outcome_; }
  double outcomeAt() const { return outcomeAt_; }
  bool anyPanel() const { return anyPanel_; }

 private:
  struct Pin {
    Ref<StickBarrier> pin;
    bool moving = false;
    bool active = true;
  };
  struct Rope {
    Ref<SceneObject> parent;
    bool cut = false;
  };
  void Add(Engine& engine, const char* type, const std::string& name);
  void Watch(Engine& engine);
  void WatchPanels(Engine& engine);
  void Panel(Engine& engine, const char* kind);

  nlohmann::ordered_json& events_;
  int state_ = -1;
  const void* map_ = nullptr;
  std::vector<Pin> pins_;
  std::vector<Rope> ropes_;
  const void* game_ = nullptr;
  bool outcomePanel_ = false;
  bool noVideoPanel_ = false;
  std::string outcome_ = "none";
  double outcomeAt_ = -1;
  bool anyPanel_ = false;
  size_t keysLeft_ = 0;
};

}  // namespace dv
