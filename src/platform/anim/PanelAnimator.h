#pragma once
#include <string>
#include <vector>

#include "platform/anim/PanelClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"

namespace dv {

struct PanelState {
  std::string name;
  AssetRef<PanelClip> clip;
  static void Describe(RecordBuilder<PanelState>& r) {
    r.Field("name", &PanelState::name);
    r.Field("clip", &PanelState::clip);
  }
};

// Plays named states, each a clip of keyed properties over the object and its
// children, with events that call methods by name on the object's components.
// A disabled controller holds its pose and fires nothing.
class PanelAnimator : public Component {
 public:
  std::vector<PanelState> states;
  std::string defaultState;  // played whenever the controller is enabled
  bool unscaledTime = false;  // popups keep moving while the game is paused

  // An unknown state is a warning and changes nothing.
  void Play(const std::string& state);
  const std::string& currentState() const { return current_; }
  float time() const { return time_; }
  bool isPlaying() const { return playing_; }

  void OnEnable() override;
  void OnUpdate() override;

 private:
  enum class Kind { Position, Scale, Rotation, Active, Alpha, Float, Int, Bool, Vector2, Vector3, Color };
  struct Binding {
    const PanelClip::Track* track;
    Ref<SceneObject> object;
    Ref<Component> component;  // owner of `field`
    void* field = nullptr;
    Kind kind;
  };
  struct Receiver {
    size_t event;
    Ref<Component> component;
    const MethodInfo* method;
  };
  void Bind(const std::string& stateName);
  void Apply(float t);
  // Fires events up to t; false when a handler started another state.
  bool FireUpTo(float t);

  const PanelClip* clip_ = nullptr;
  std::string current_;
  float time_ = 0;
  size_t nextEvent_ = 0;
  bool playing_ = false;
  unsigned serial_ = 0;
  std::vector<Binding> bindings_;
  std::vector<Receiver> receivers_;
};

}  // namespace dv
