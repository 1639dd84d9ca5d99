/*
 * Defines components for tests to fill and observe. Recorder turns engine callbacks into lines of
 * the shared hook log, while Linker offers fields to load, copy and override. TestNote and Bonus
 * supply the asset and the nested record that Linker's fields need.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace dv::test {

// Every hook a Recorder receives, as "label.Hook", in order.
std::vector<std::string>& HookLog();

// Each override passes its own name to Note, which puts the label in front. The label is read when
// the hook runs, so changing it later leaves earlier lines as they were.
class Recorder : public Component {
 public:
  std::string label;
  bool throwOnUpdate = false;

  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnStart() override { Note("OnStart"); }
  void OnUpdate() override {
    Note("OnUpdate");
    // The line is logged before the throw, so a failing update still shows in the log.
    if (throwOnUpdate) throw std::runtime_error("boom");
  }
  void OnFixedStep() override { Note("OnFixedStep"); }
  void OnLateUpdate() override { Note("OnLateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { HookLog().push_back(label + "." + hook); }
};

// A tiny asset type: a JSON file with one text.
struct TestNote : Asset {
  std::string text;
  static std::shared_ptr<TestNote> FromText(const std::string& text, const std::string& path) {
    auto note = std::make_shared<TestNote>();
    note->text = Json::parse(text).at("text").get<std::string>();
    return note;
  }
};

struct Bonus {
  int amount = 0;
  std::string reason;
  static void Describe(RecordBuilder<Bonus>& r) {
    r.Field("amount", &Bonus::amount);
    r.Field("reason", &Bonus::reason);
  }
};

// A component with one field of every kind the loader reads.
class Linker : public Component {
 public:
  // These values are repeated in the DV_ENUM table at the end of the header, so a new mode has to
  // be added in both places.
  enum class MODE : int32_t { SLOW = 0, FAST = 1, WILD = 2 };

  Ref<SceneObject> target;
  Ref<Recorder> recorder;
  Ref<Transform> trTarget;
  std::vector<Ref<SceneObject>> lstTargets;
  int count = 0;
  // A default other than zero lets a test tell a field left alone from one set to zero.
  float speed = 1.5f;
  bool flag = false;
  std::string text = "default";
  MODE mode = MODE::SLOW;
  Vector2 point;
  Vector3 place;
  Color tint;
  Color color;
  Bonus bonus;
  std::vector<Bonus> bonuses;
  std::vector<int> numbers;
  Template gInstantiate;
  AssetRef<TestNote> note;

  int calls = 0;
  void Poke() { ++calls; }
  void AddCount(int n) { count += n; }
};

}  // namespace dv::test

DV_ENUM(dv::test::Linker::MODE, {"SLOW", 0}, {"FAST", 1}, {"WILD", 2});
