/*
 * Clones object trees in two passes: CopyTree first builds objects, transforms and components and
 * records each original with its copy, then CopyFields fills in component fields through that map.
 * CloneAll uses one map for all its sources, so a reference from one source tree into another ends
 * at the copy. Clone is the same for a single tree.
 */
#include "platform/engine/ObjectCloner.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeInfo.h"

namespace dv {

namespace {

struct Pair {
  const Component* from;
  Component* to;
};

std::unique_ptr<SceneObject> CopyTree(const SceneObject& source, CopyMap& map, std::vector<Pair>& pairs) {
  auto copy = SceneObject::CreatePrototype(source.name());
  SceneObject& o = *copy;
  o.SetTag(source.tag());
  o.SetLayer(source.layer());
  o.SetActive(source.activeSelf());
  const Transform& t = source.transform();
  o.transform().SetLocalPosition(t.localPosition());
  o.transform().SetLocalRotation(t.localRotation());
  o.transform().SetLocalScale(t.localScale());
  if (source.keepAlive()) o.KeepAlive();
  map.map[&source] = &o;
  map.map[&source.transform()] = &o.transform();
  for (const auto& c : source.components()) {
    const TypeInfo* type = c->typeInfo();
    // Without a factory the component is logged and left out of the copy, the map and the pairs;
    // the rest of the tree is still copied.
    if (!type || !type->create) {
      Log::Error(c->Path() + ": cannot be copied, its type is not registered");
      continue;
    }
    Component* added = o.AddComponent(type->create(), type->hooks, type->type);
    added->SetEnabled(c->enabled());
    map.map[c.get()] = added;
    pairs.push_back({c.get(), added});
  }
  for (const auto& child : source.children()) {
    o.AdoptChild(CopyTree(*child, map, pairs));
  }
  return copy;
}

}  // namespace

void ObjectCloner::CopyFields(const Component& from, Component& to, const CopyMap& map) {
  const TypeInfo* type = from.typeInfo();
  if (!type) return;
  // Field accessors take a non-const address; the source is only read through it. The field list
  // is that of from, so to must have the same type.
  void* src = const_cast<Component*>(&from);
  void* dst = &to;
  for (const FieldInfo& f : type->fields) f.type->Copy(f.access(dst), f.access(src), map);
}

std::vector<std::unique_ptr<SceneObject>> ObjectCloner::CloneAll(const std::vector<const SceneObject*>& sources) {
  CopyMap map;
  std::vector<Pair> pairs;
  std::vector<std::unique_ptr<SceneObject>> copies;
  for (const SceneObject* s : sources) copies.push_back(CopyTree(*s, map, pairs));
  // Fields are copied once every object exists, so references inside the copy find their target.
  for (const Pair& p : pairs) CopyFields(*p.from, *p.to, map);
  return copies;
}

std::unique_ptr<SceneObject> ObjectCloner::Clone(const SceneObject& source) {
  auto all = CloneAll({&source});
  return std::move(all.front());
}

}  // namespace dv
