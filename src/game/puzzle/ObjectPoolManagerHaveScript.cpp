/*
 * Keeps one pool of stone units alive between scenes. The first instance claims Instance, builds
 * the pool under its own object and is kept alive; a later one destroys its object before building
 * anything.
 */
#include "game/puzzle/ObjectPoolManagerHaveScript.h"

#include "game/puzzle/ObjectPoolerHaveScript.h"
#include "game/puzzle/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

void ObjectPoolManagerHaveScript::OnCreate() {
  if (ObjectPoolManagerHaveScript* live = Instance.Get(); live && live != this) {
    dv::Destroy(&object());
    return;
  }
  Instance = this;
  Init();
  object().KeepAlive();
}

void ObjectPoolManagerHaveScript::Init() {
  if (stonePooler) return;  // a pool set in the scene file is its own
  dv::SceneObject* made = object().engine()->CreateObject("stonePooler", &object());
  go = made;
  auto* pool = made->AddComponent<ObjectPoolerHaveScript>();
  dv::SceneObject* source = stonePrefab.Get();
  // Without a source the pool stays empty, and each of the 150 attempts below logs a warning.
  pool->unitPooledObject = source ? source->GetComponent<Unit>() : nullptr;
  pool->InitializeUnit(150);
  stonePooler = pool;
  AllPool.emplace_back(pool);
}

void ObjectPoolManagerHaveScript::ClearAllPool() {
  for (const auto& ref : AllPool) {
    ObjectPoolerHaveScript* pool = ref.Get();
    if (!pool) continue;
    dv::SceneObject& o = pool->object();
    // Walks the children, not PooledUnit, so it relies on the copies being parented to the pool's
    // object, as they are while the pool's Parent is unset.
    for (size_t i = 0; i < o.childCount(); ++i) o.child(i)->SetActive(false);
  }
}

DV_COMPONENT(ObjectPoolManagerHaveScript) {
  type.Field("stonePooler", &ObjectPoolManagerHaveScript::stonePooler);
  type.Field("stonePrefab", &ObjectPoolManagerHaveScript::stonePrefab);
  type.Field("AllPool", &ObjectPoolManagerHaveScript::AllPool);
  type.Field("go", &ObjectPoolManagerHaveScript::go);
}
