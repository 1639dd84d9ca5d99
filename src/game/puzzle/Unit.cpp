/*
 * Turns a unit of loose matter into stone and prepares units for a spawner. ChangeStone switches
 * layer and surface material immediately, then starts DelayChangeStone, which swaps the visible
 * objects after a short wait and sometimes adds steam from a pool. BeginCreateGas and
 * DisableSprite stand apart from that path and only randomise how a unit looks and moves.
 * References are tested before use, so a unit lacking a part still goes through the remaining
 * steps.
 */
#include "game/puzzle/Unit.h"

#include "game/levelplay/GameManager.h"
#include "game/puzzle/ObjectPooler.h"
#include "game/puzzle/ObjectPoolerManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SpriteRenderer.h"

namespace {
constexpr int kStoneLayer = 9;
}

void Unit::ChangeStone() {
  // Nothing here clears the flag, so a second contact, even during the wait, cannot start another
  // routine.
  if (activeChangeStone) return;
  GameManager* game = GameManager::Instance.Get();
  // Without a GameManager the material stays an empty reference, yet the layer change and the
  // routine still go ahead.
  dv::AssetRef<dv::PhysicsMaterial> material = game ? game->matStone : dv::AssetRef<dv::PhysicsMaterial>();
  if (dv::Collider* collider = colliderBegin.Get()) {
    collider->object().SetLayer(kStoneLayer);
    collider->SetMaterial(material);
  }
  if (dv::RigidBody* body = rid.Get()) body->SetMaterial(material);
  activeChangeStone = true;
  StartRoutine(DelayChangeStone());
}

dv::Routine Unit::DelayChangeStone() {
  co_await dv::Wait(0.1);
  if (dv::SceneObject* c = check.Get()) c->SetActive(false);
  if (dv::SceneObject* s = stone.Get()) s->SetActive(true);
  if (dv::Renderer* picture = sp.Get()) picture->object().SetActive(false);
  if (dv::SceneObject* e = effect.Get()) e->SetActive(false);
  if (dv::SceneObject* e = effect2.Get()) e->SetActive(false);
  // One time in ten the hardening hisses and steams.
  if (dv::Random::Percent() <= 9) {
    ObjectPoolerManager* pools = ObjectPoolerManager::Instance.Get();
    // The sound depends on the pool too: without a steam pool the unit hardens silently.
    if (pools && pools->effectWaterFirePooler) {
      if (GameManager* game = GameManager::Instance.Get()) game->PlaySoundLavaOnWater();
      if (dv::SceneObject* steam = pools->effectWaterFirePooler->GetPooledObject()) {
        // Positioned before it is activated, so the pooled steam does not show up where it was
        // last used.
        steam->transform().SetPosition(transform().position());
        steam->SetActive(true);
      }
    }
  }
}

void Unit::BeginCreateGas() {
  ranGas = dv::Random::Range(0.5f, 1.0f);
  // With isGravity set the gas gets no gravity at all; otherwise a tenth of the normal pull.
  if (dv::RigidBody* body = rid.Get()) body->SetGravityScale(isGravity ? 0.0f : 0.1f);
  transform().SetLocalScale({ranGas, ranGas, ranGas});
  speedMove = dv::Random::Range(1.0f, 1.5f);
}

// Hides nothing: it gives the unit a random picture from spriteGem. A unit whose renderer is not a
// SpriteRenderer, such as a liquid drop, keeps its look.
void Unit::DisableSprite() {
  if (spriteGem.empty()) return;
  int index = dv::Random::Range(0, static_cast<int>(spriteGem.size()));
  if (auto* picture = dynamic_cast<dv::SpriteRenderer*>(sp.Get())) picture->sprite = spriteGem[index];
}

DV_COMPONENT(Unit) {
  type.Field("spriteGem", &Unit::spriteGem);
  type.Field("_spawnType", &Unit::_spawnType);
  type.Field("effect", &Unit::effect);
  type.Field("effect2", &Unit::effect2);
  type.Field("sp", &Unit::sp);
  type.Field("rid", &Unit::rid);
  type.Field("activeChangeStone", &Unit::activeChangeStone);
  type.Field("stone", &Unit::stone);
  type.Field("check", &Unit::check);
  type.Field("colliderBegin", &Unit::colliderBegin);
  type.Field("speedMove", &Unit::speedMove);
  type.Field("isGravity", &Unit::isGravity);
  type.Field("timeFly", &Unit::timeFly);
  type.Field("ranGas", &Unit::ranGas);
}
