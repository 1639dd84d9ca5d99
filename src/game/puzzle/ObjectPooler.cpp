/*
 * Lends out copies by their active state alone: there is no return call, and a copy is free once
 * it is inactive in the hierarchy. Initialize fills the list through CreateObjectInPool, which
 * GetPooledObject also uses to grow it. A caller must activate the copy it got, or the next call
 * hands out the same one.
 */
#include "game/puzzle/ObjectPooler.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

void ObjectPooler::Initialize(int length) {
  PooledObjects.clear();
  for (int i = 0; i < length; ++i) CreateObjectInPool();
}

void ObjectPooler::Initialize(int length, std::vector<std::string> components) {
  // Set before the copies are made, because CreateObjectInPool reads this list for each copy.
  componentsToAdd = std::move(components);
  Initialize(length);
}

void ObjectPooler::CreateObjectInPool() {
  dv::Engine& engine = *object().engine();
  dv::SceneObject* parent = Parent ? &Parent->object() : &object();
  dv::SceneObject* copy = nullptr;
  if (dv::SceneObject* source = PooledObject.Get()) {
    copy = engine.Instantiate(*source, parent);
  } else {
    // Without a template the copy is a bare object, left to componentsToAdd to fill.
    copy = engine.CreateObject(object().name() + " PooledObject", parent);
  }
  if (!copy) return;
  copy->SetActive(false);
  PooledObjects.emplace_back(copy);
  for (const std::string& name : componentsToAdd) {
    const dv::TypeInfo* type = dv::TypeRegistry::Instance().Find(name);
    if (type && type->create)
      copy->AddComponent(type->create(), type->hooks, type->type);
    else
      dv::Log::Warning(Path() + ": no component type \"" + name + "\" to add to a copy");
  }
}

dv::SceneObject* ObjectPooler::GetPooledObject() {
  for (const auto& ref : PooledObjects)
    if (dv::SceneObject* o = ref.Get(); o && !o->activeInHierarchy()) return o;
  // No copy is free: with 5 lent out, a sixth is made and returned from the end of the list.
  CreateObjectInPool();
  return PooledObjects.empty() ? nullptr : PooledObjects.back().Get();
}

void ObjectPooler::DisableAllObject() {
  // Tests activeSelf, so a copy under an inactive parent is switched off too and does not reappear
  // with that parent.
  for (const auto& ref : PooledObjects)
    if (dv::SceneObject* o = ref.Get(); o && o->activeSelf()) o->SetActive(false);
}

bool ObjectPooler::CheckPoolerObjectActive() const {
  for (const auto& ref : PooledObjects)
    if (dv::SceneObject* o = ref.Get(); o && o->activeInHierarchy()) return true;
  return false;
}

DV_COMPONENT(ObjectPooler) {
  type.Field("Parent", &ObjectPooler::Parent);
  type.Field("PooledObject", &ObjectPooler::PooledObject);
  type.Field("PooledObjects", &ObjectPooler::PooledObjects);
  type.Field("componentsToAdd", &ObjectPooler::componentsToAdd);
}
