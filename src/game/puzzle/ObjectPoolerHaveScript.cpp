/*
 * Lists copies of a template unit and lends the first whose object is inactive in the hierarchy.
 * Callers get the Unit itself and must activate its object, or it stays free for the next call.
 */
#include "game/puzzle/ObjectPoolerHaveScript.h"

#include "game/puzzle/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

void ObjectPoolerHaveScript::InitializeUnit(int length) {
  PooledUnit.clear();
  for (int i = 0; i < length; ++i) CreateUnitObjectInPool();
}

void ObjectPoolerHaveScript::CreateUnitObjectInPool() {
  Unit* source = unitPooledObject.Get();
  if (!source) {
    dv::Log::Warning(Path() + ": a unit pool needs a template unit");
    return;
  }
  // Parent is optional; otherwise the pool's own object holds the copies.
  dv::SceneObject* parent = Parent ? &Parent->object() : &object();
  dv::SceneObject* copy = object().engine()->Instantiate(source->object(), parent);
  if (!copy) return;
  copy->SetActive(false);
  if (Unit* unit = copy->GetComponent<Unit>()) PooledUnit.emplace_back(unit);
}

Unit* ObjectPoolerHaveScript::GetUnitPooledObject() {
  for (const auto& ref : PooledUnit)
    if (Unit* u = ref.Get(); u && !u->object().activeInHierarchy()) return u;
  // The size shows whether a copy was really added; without this check a failed creation would
  // return the last unit, which is in use.
  size_t before = PooledUnit.size();
  CreateUnitObjectInPool();
  return PooledUnit.size() > before ? PooledUnit.back().Get() : nullptr;
}

DV_COMPONENT(ObjectPoolerHaveScript) {
  type.Field("Parent", &ObjectPoolerHaveScript::Parent);
  type.Field("unitPooledObject", &ObjectPoolerHaveScript::unitPooledObject);
  type.Field("PooledUnit", &ObjectPoolerHaveScript::PooledUnit);
}
