#pragma once
#include <vector>

#include "game/levelplay/MapLevelManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"

namespace dv {
class RigidBody;
class Collider;
class Renderer;
class SpriteRenderer;
}  // namespace dv

// One small body of loose matter: water, lava, stone, gem or gas. Water and lava
// harden into stone when the reactions ask for it.
class Unit : public dv::Component {
 public:
  std::vector<dv::Sprite> spriteGem;
  MapLevelManager::SPAWNTYPE _spawnType = MapLevelManager::SPAWNTYPE::WATER;
  dv::Ref<dv::SceneObject> effect;
  dv::Ref<dv::SceneObject> effect2;
  // The unit's own picture: a sprite, or a drop of its liquid for water, lava and gas.
  dv::Ref<dv::Renderer> sp;
  dv::Ref<dv::RigidBody> rid;
  bool activeChangeStone = false;
  dv::Ref<dv::SceneObject> stone;
  dv::Ref<dv::SceneObject> check;
  dv::Ref<dv::Collider> colliderBegin;
  float speedMove = 0;
  bool isGravity = false;
  float timeFly = 0;
  float ranGas = 1;

  // Petrifies once: layer 9 and the stone surface at once, the stone look 0.1 s later.
  virtual void ChangeStone();
  // The drive of a gas unit, called by its spawner every frame (not an engine hook:
  // units have none per frame).
  virtual void Drive(float deltaTime) {}
  // Designers' steps while filling a spawner.
  void BeginCreateGas();
  void DisableSprite();

 protected:
  dv::Routine DelayChangeStone();
};
