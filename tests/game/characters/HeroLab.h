/*
 * Builds a small level with one pin, a floor and a hand-written hero, and gives tests short ways
 * to drive and watch him. HeroLevel produces the level's objects as JSON text; the HeroLab
 * constructor passes that text to PuzzleLab with a pin list naming pin 10, then takes the hero
 * from PlayerManager::Instance. Tests empty the pin list to let him go, hand made-up colliders to
 * trigger handlers, and count frames until the outcome panel opens.
 */
#pragma once
#include <string>

#include "game/characters/PlayerManager.h"
#include "game/puzzle/PuzzleLab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/ImageWidget.h"

namespace dv::test {

// A hero (layer 11) standing on a floor (layer 9) at x = -2, facing right, with his
// probe points and head; his blockers are on layer 13. `more` adds objects to the level.
inline std::string HeroLevel(const std::string& more = "", const std::string& heroFields = "") {
  // The floor's top is at -4.5 + 0.2 = -4.3 and the hero's feet are at -3.79 - 0.5 = -4.29, so he
  // starts a hundredth above it. Both `more` and `heroFields` are spliced in after a finished JSON
  // element, so text passed in either must begin with a comma.
  return PinAt(10, "Pin_A", {2.0f, 3.0f}, R"("key": true)") + R"(,
    { "id": 60, "name": "Floor", "layer": 9, "position": [0, -4.5],
      "components": [ { "type": "BoxCollider", "size": [12, 0.4] } ] },
    { "id": 50, "name": "Hero", "tag": "BodyPlayer", "layer": 11, "position": [-2, -3.79],
      "components": [
        { "type": "RigidBody", "bodyType": "dynamic", "mass": 1, "constraints": "freezeRotation" },
        { "type": "BoxCollider", "size": [0.5, 1], "material": "physics/hero.json" },
        { "type": "PlayerManager", "_rig2D": 50, "moveSpeed": 1.5, "lmColl": [13], "lmMapObject": [9],
          "body": 51, "ground": 52, "leftCheckStick": 53, "rightCheckStick": 54, "leftJump": 55, "rightJump": 56,
          "saPlayer": 57, "str_idle": "idle", "str_Move": "walk", "str_MoveWithSword": "walk_sword", "str_Blink": "blink",
          "str_Win": "win", "str_Win2": "win2", "str_Lose": "die", "str_Att": "attack",
          "str_OpenWithoutSword": "open", "str_OpenWithSword": "open_sword")" +
         heroFields + R"( } ],
      "children": [
        { "id": 51, "name": "body", "position": [0, 0] },
        { "id": 52, "name": "ground", "position": [0, -0.45] },
        { "id": 53, "name": "leftCheckStick", "position": [-0.5, 0] },
        { "id": 54, "name": "rightCheckStick", "position": [0.5, 0] },
        { "id": 55, "name": "leftJump", "position": [-0.45, -0.45] },
        { "id": 56, "name": "rightJump", "position": [0.45, -0.45] },
        { "id": 57, "name": "Skeleton", "position": [0, -0.5],
          "components": [ { "type": "SkeletonAnimation", "skeletonDataAsset": "anim/hero.json" } ] },
        { "id": 58, "name": "Head", "layer": 2, "position": [0, 0.55],
          "components": [ { "type": "BoxCollider", "size": [0.3, 0.16], "isTrigger": true },
                          { "type": "HeadPlayer", "pPlayer": 50 } ] } ] } )" +
         more;
}

struct HeroLab : PuzzleLab {
  PlayerManager* hero = nullptr;
  // `mapFields` lands after the pin list in the JSON, so it needs a leading comma as well.
  explicit HeroLab(const std::string& more = "", const std::string& heroFields = "", const std::string& mapFields = "")
      : PuzzleLab(HeroLevel(more, heroFields), R"(, "lstAllStick": [10])" + mapFields) {
    hero = PlayerManager::Instance.Get();
  }
  // Empties the list the map holds; the pin object itself stays in the level.
  void LastPinGone() { map->lstAllStick.clear(); }
  // The outcome panel, to see when a report arrives: it opens 0.5 s after one.
  dv::SceneObject* Panel() {
    dv::SceneObject* panel = engine.CreateObject("PanelWin");
    game->gPanelWin = panel->AddComponent<dv::ImageWidget>();
    panel->SetActive(false);
    return panel;
  }
  dv::Collider& Thing(const char* name, const char* tag) {
    dv::SceneObject* o = engine.CreateObject(name);
    o->SetTag(tag);
    return *o->AddComponent<dv::BoxCollider>();
  }
  // Frames until the panel opens, or -1.
  int FramesUntilOpen(dv::SceneObject* panel, int limit) {
    // Frames are counted from 1, so 36 means the panel was open after the 36th frame, 0.6 s at 60
    // frames a second.
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (panel->activeSelf()) return i;
    }
    return -1;
  }
  dv::Vector2 velocity() { return hero->_rig2D->velocity(); }
};

}  // namespace dv::test
