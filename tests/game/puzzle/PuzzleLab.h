/*
 * Builds a complete small level from JSON text and drives it frame by frame, so that tests can
 * touch pins and ropes and look at the outcome. The constructor splices the caller's objects into
 * a scene, creates it and runs two frames, after which game and map are ready for use. Input
 * helpers take world points and turn them into screen points through the main camera. Pushed
 * events are acted on when frames run, so a test follows them with Frames or Seconds.
 */
#pragma once
#include <string>
#include <vector>

#include "game/levelplay/GameManager.h"
#include "game/puzzle/StickBarrier.h"
#include "persistence/Utils.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace dv::test {

// A small level over the shipped templates: a camera of size 5 at the origin (view
// x ±2.81, y ±5), a playing test-mode controller, the sound player and touch input.
// `level` lists the map's children as scene-file objects.
struct PuzzleLab {
  Engine engine{EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
  GameManager* game = nullptr;
  MapLevelManager* map = nullptr;

  // `mapFields` is pasted behind the map component's type, so it must bring its own leading comma.
  // `level` is pasted between the brackets of the child list, so its objects need commas only
  // between them.
  explicit PuzzleLab(const std::string& level, const std::string& mapFields = "") {
    Utils::isSoundOn = true;
    std::string text = R"({ "objects": [
      { "id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [ { "type": "Camera", "orthographicSize": 5 } ] },
      { "template": "templates/managers/SoundManager.json" },
      { "id": 2, "name": "GameManager", "components": [ { "type": "GameManager", "isTest": true } ] },
      { "id": 3, "name": "TouchManager", "components": [ { "type": "TouchManager", "lmTouch": [8, 10] } ] },
      { "id": 4, "name": "Level", "components": [ { "type": "MapLevelManager" )" +
                       mapFields + R"( } ], "children": [ )" + level + R"( ] } ] })";
    std::vector<const SceneObject*> roots;
    for (const auto& r : engine.templates().LoadText("lab.json", text)) roots.push_back(r.get());
    // Done before the objects are created, so the input system is there when they wake.
    engine.Extension<InputSystem>();
    engine.InstantiateAll(roots);
    // Both instances can only be read after InstantiateAll, which creates the objects behind them.
    game = GameManager::Instance.Get();
    map = MapLevelManager::Instance.Get();
    Frames(2);  // the map's first frame sets PLAYING
  }
  void Frames(int n) {
    // A fixed step keeps runs independent of the machine's speed.
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  // Adding 0.5 rounds to the nearest frame: 0.4 s gives 24 frames even if the product falls just
  // under 24.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  StickBarrier* Pin(const std::string& name) {
    SceneObject* o = engine.FindObject("Level/" + name);
    // Null when no such child of Level exists or it carries no StickBarrier.
    return o ? o->GetComponent<StickBarrier>() : nullptr;
  }
  Vector2 Screen(Vector2 world) { return Camera::MainWorldToScreen(engine, {world.x, world.y, 0}).xy(); }
  InputSystem& input() { return engine.Extension<InputSystem>(); }
  void Press(Vector2 world) { input().PushPointerDown(0, Screen(world)); }
  void Move(Vector2 world) { input().PushPointerMove(Screen(world)); }
  void Release(Vector2 world) { input().PushPointerUp(0, Screen(world)); }
  int Played(const std::string& clip) {
    int n = 0;
    // Counts since the level was built, not since the last call.
    for (const auto& p : engine.Extension<AudioSystem>().plays()) n += p.clip == clip;
    return n;
  }
};

// A directional pin from the shipped template, with its StickBarrier fields.
inline std::string PinAt(int id, const std::string& name, Vector2 at, const std::string& fields = "",
                         bool mirrored = false) {
  // Unlike `mapFields`, `fields` comes without a leading comma; it is added below when there is
  // something to add. Mirroring is done with a negative x scale.
  return R"({ "id": )" + std::to_string(id) + R"(, "template": "templates/puzzle/pin.json", "name": ")" + name +
         R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]" +
         (mirrored ? R"(, "scale": [-0.8, 0.8, 1])" : "") + R"(, "components": [ { "type": "StickBarrier")" +
         (fields.empty() ? "" : ", " + fields) + " } ] }";
}

}  // namespace dv::test
