/*
 * Builds the effect and arrow pools and keeps them alive between scenes. OnCreate lets one
 * instance through to claim Instance and run Init, while a later one destroys its own object.
 * MakePool puts each pool on a child object and records it in AllPool, which ClearAllPool walks.
 */
#include "game/puzzle/ObjectPoolerManager.h"

#include "game/puzzle/ObjectPooler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

void ObjectPoolerManager::OnCreate() {
  if (ObjectPoolerManager* live = Instance.Get(); live && live != this) {
    dv::Destroy(&object());
    // Leaving here keeps the duplicate from building pools or replacing Instance.
    return;
  }
  Instance = this;
  Init();
  object().KeepAlive();
}

void ObjectPoolerManager::MakePool(dv::Ref<ObjectPooler>& field, const char* name, const dv::Template& source,
                                   int size) {
  if (field) return;  // a pool set in the scene file is its own
  dv::SceneObject* made = object().engine()->CreateObject(name, &object());
  go = made;
  ObjectPooler* pool = made->AddComponent<ObjectPooler>();
  // The template must be set before Initialize, or the copies would be bare objects.
  pool->PooledObject = source.Get();
  pool->Initialize(size);
  field = pool;
  AllPool.emplace_back(pool);
}

void ObjectPoolerManager::Init() {
  // The sizes are starting counts, not limits: a sixth arrow in use at once makes the arrow pool
  // grow to 6.
  MakePool(effectWaterFirePooler, "effectWaterFirePooler", effectWaterFirePrefab, 30);
  MakePool(effectDestroyPooler, "effectDestroyPooler", effectDestroyPrefab, 30);
  MakePool(arrowPooler, "arrowPooler", arrowPrefab, 5);
}

void ObjectPoolerManager::ClearAllPool() {
  for (const auto& ref : AllPool) {
    ObjectPooler* pool = ref.Get();
    if (!pool) continue;
    dv::SceneObject& o = pool->object();
    // MakePool leaves Parent unset, so the copies are children of the pool's object and this
    // reaches those added later too.
    for (size_t i = 0; i < o.childCount(); ++i) o.child(i)->SetActive(false);
  }
}

DV_COMPONENT(ObjectPoolerManager) {
  type.Field("effectWaterFirePooler", &ObjectPoolerManager::effectWaterFirePooler);
  type.Field("effectDestroyPooler", &ObjectPoolerManager::effectDestroyPooler);
  type.Field("arrowPooler", &ObjectPoolerManager::arrowPooler);
  type.Field("effectWaterFirePrefab", &ObjectPoolerManager::effectWaterFirePrefab);
  type.Field("effectDestroyPrefab", &ObjectPoolerManager::effectDestroyPrefab);
  type.Field("arrowPrefab", &ObjectPoolerManager::arrowPrefab);
  type.Field("AllPool", &ObjectPoolerManager::AllPool);
  type.Field("go", &ObjectPoolerManager::go);
  type.Method("ClearAllPool", &ObjectPoolerManager::ClearAllPool);
}
