/*
 * Resolves a dotted text path to a value in the running scene and returns it as JSON. The part
 * before the last slash names an object; without one, the first name is a holder of static fields
 * or a component type looked up in the scene. A Cursor then moves one name at a time through
 * components, records, lists and references, standing at one object, component or field value.
 * Failures go to the problem text.
 */
#include "platform/engine/ObjectQuery.h"

#include <cstdlib>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/TypeRegistry.h"

namespace dv {

namespace {

// Where the walk stands: at an object, a component, or a field value.
struct Cursor {
  SceneObject* object = nullptr;
  Component* component = nullptr;
  const FieldType* type = nullptr;
  const void* value = nullptr;
};

// IsA also accepts derived types; the first match in component order wins.
Component* ComponentOf(SceneObject& object, const TypeInfo& type) {
  for (const auto& c : object.components())
    if (c->typeInfo() && c->typeInfo()->IsA(type)) return c.get();
  return nullptr;
}

// Searches depth first, parents before children. Roots and children are pushed in reverse so that
// the stack pops them in scene order, and the first match is returned.
Component* FindInScene(Engine& engine, const TypeInfo& type) {
  std::vector<SceneObject*> pending;
  for (auto it = engine.roots().rbegin(); it != engine.roots().rend(); ++it) pending.push_back(it->get());
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    if (Component* c = ComponentOf(*o, type)) return c;
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) pending.push_back(it->get());
  }
  return nullptr;
}

// It is found, not the returned null, that tells the caller the name is no built-in property and
// may be a component type.
Json ObjectField(const SceneObject& o, const std::string& name, bool& found) {
  found = true;
  auto vec = [](Vector3 v) { return Json::array({v.x, v.y, v.z}); };
  if (name == "name") return o.name();
  if (name == "tag") return o.tag();
  if (name == "layer") return o.layer();
  if (name == "active") return o.activeSelf();
  if (name == "activeInHierarchy") return o.activeInHierarchy();
  if (name == "position") return vec(o.transform().position());
  if (name == "localPosition") return vec(o.transform().localPosition());
  if (name == "rotation") return o.transform().rotation();
  if (name == "scale") return vec(o.transform().localScale());
  if (name == "childCount") return o.childCount();
  if (name == "path") return o.Path();
  found = false;
  return nullptr;
}

}  // namespace

Json ObjectQuery::Evaluate(Engine& engine, const std::string& path, std::string& problem) {
  // Callers tell failure by problem, not by a null result: an unset reference also gives null,
  // with problem left empty.
  problem.clear();
  auto fail = [&](std::string why) {
    problem = path + ": " + std::move(why);
    return Json();
  };
  // Only the last slash splits: "Room/Door/Lamp.power" gives the object "Room/Door" and the names
  // "Lamp" and "power".
  size_t slash = path.rfind('/');
  std::string objectPath = slash == std::string::npos ? std::string() : path.substr(0, slash);
  std::string rest = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<std::string> segments;
  for (size_t start = 0;;) {
    size_t dot = rest.find('.', start);
    segments.push_back(rest.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  for (const auto& s : segments)
    if (s.empty()) return fail("empty name in the path");

  Cursor at;
  size_t i = 0;
  TypeRegistry& registry = TypeRegistry::Instance();
  if (!objectPath.empty()) {
    at.object = engine.FindObject(objectPath);
    if (!at.object) return fail("no object \"" + objectPath + "\"");
  } else if (const StaticHolderInfo* holder = registry.FindHolder(segments[0]);
             holder && (segments.size() < 2 || holder->FindField(segments[1]) || !registry.Find(segments[0]))) {
    // A class may have both statics and a component: a name its statics lack is a field of the component.
    if (segments.size() < 2) return fail("name a field of " + holder->name);
    // Missing only when no component type has the holder's name; otherwise the condition above has
    // already sent the path to the component.
    const FieldInfo* f = holder->FindField(segments[1]);
    if (!f) return fail(holder->name + " has no field \"" + segments[1] + "\"");
    at.type = f->type;
    // Static fields belong to no object, so their accessor gets null.
    at.value = f->access(nullptr);
    i = 2;
  } else {
    const TypeInfo* type = registry.Find(segments[0]);
    if (!type) return fail("no component type or holder \"" + segments[0] + "\"");
    at.component = FindInScene(engine, *type);
    if (!at.component) return fail("no " + type->name + " in the scene");
    i = 1;
  }

  for (; i < segments.size(); ++i) {
    const std::string& name = segments[i];
    if (at.object) {
      bool found = false;
      Json plain = ObjectField(*at.object, name, found);
      if (found) {
        if (i + 1 != segments.size()) return fail(name + " has no fields");
        return plain;
      }
      const TypeInfo* type = registry.Find(name);
      Component* c = type ? ComponentOf(*at.object, *type) : nullptr;
      if (!c) return fail(at.object->Path() + " has no component or property \"" + name + "\"");
      // Reset first, because the branches test object before component and a stale object would
      // take the next name.
      at = Cursor{};
      at.component = c;
    } else if (at.component) {
      if (name == "enabled") {
        if (i + 1 != segments.size()) return fail("enabled has no fields");
        return at.component->enabled();
      }
      const TypeInfo* type = at.component->typeInfo();
      const FieldInfo* f = type ? type->FindField(name) : nullptr;
      if (!f) return fail(at.component->TypeName() + " has no field \"" + name + "\"");
      const void* value = f->access(at.component);
      at = Cursor{};
      at.type = f->type;
      at.value = value;
    } else if (const RecordInfo* record = at.type->Record()) {
      const FieldInfo* f = record->FindField(name);
      if (!f) return fail(record->name + " has no field \"" + name + "\"");
      at.value = f->access(const_cast<void*>(at.value));
      at.type = f->type;
    } else if (at.type->Element()) {
      size_t count = at.type->Count(at.value);
      if (name == "count") {
        if (i + 1 != segments.size()) return fail("count has no fields");
        return count;
      }
      char* end = nullptr;
      // "2x" fails as parsing stops at x, and "-1" wraps to the largest unsigned long, which the
      // count check refuses.
      unsigned long index = std::strtoul(name.c_str(), &end, 10);
      if (*end || index >= count) return fail("no element \"" + name + "\" in a list of " + std::to_string(count));
      at.value = at.type->At(at.value, index);
      at.type = at.type->Element();
    } else if (at.type->IsReference()) {
      Object* target = at.type->Follow(at.value);
      if (!target) return nullptr;  // a reference that is not set reads as null all the way
      at = Cursor{};
      if (auto* o = dynamic_cast<SceneObject*>(target)) at.object = o;
      else if (auto* t = dynamic_cast<Transform*>(target)) at.object = &t->object();
      else at.component = dynamic_cast<Component*>(target);
      // Cancels the loop's ++i. The cursor now stands on an object or component, so the next round
      // uses the name up.
      --i;  // the same name applies to what the reference points at
    } else {
      return fail(at.type->Name() + " has no field \"" + name + "\"");
    }
  }
  // The path ended here: an object or component is written as its path, a field value by its own
  // type.
  if (at.object) return WriteReference(at.object);
  if (at.component) return WriteReference(at.component);
  return at.type->Write(at.value);
}

}  // namespace dv
