/*
 * Turns the JSON text of one file into object trees in two passes. The first walks the objects
 * depth first, creates each one or copies it from a template, applies its own keys and queues its
 * component entries in pending_. The second reads the queued entries into component fields, once
 * ids_ holds the ids given in the file. Field readers can call back through ReadContext for
 * objects, templates and assets. Helpers report a bad value as FieldError, which is rethrown
 * through Fail as a LoadError with the file and object path.
 */
#include "platform/engine/SceneFileReader.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/AuthoringJson.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/ObjectCloner.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/engine/TypeRegistry.h"

namespace dv {

namespace {
const char* const kObjectKeys[] = {"id",    "name",      "tag",        "layer",    "active",  "position",
                                   "rotation", "scale", "keepAlive", "components", "children", "template"};

// Names make up the object paths of every message and query; none needs more.
constexpr size_t kMaxNameBytes = 200;

bool IsObjectKey(const std::string& key) {
  for (const char* k : kObjectKeys)
    if (key == k) return true;
  return false;
}

// An entry naming a child of a template's copy edits that child instead of adding one.
bool EditsAChild(const Json& entry) { return entry.is_object() && entry.contains("child"); }

Vector3 WithinWorld(Vector3 v) {
  for (float c : {v.x, v.y, v.z})
    if (std::fabs(c) > kWorldBound) {
      char text[64];
      std::snprintf(text, sizeof text, "%g is beyond %g world units", c, kWorldBound);
      throw FieldError(text);
    }
  return v;
}
}  // namespace

void SceneFileReader::Fail(const std::string& objectPath, const std::string& what) const {
  throw LoadError(path_ + ": " + (objectPath.empty() ? std::string() : objectPath + ": ") + what);
}

std::vector<std::unique_ptr<SceneObject>> SceneFileReader::Read(const std::string& text) {
  // Kept as a member because pending_ holds pointers into it until the second pass is over. ids_
  // and pending_ are not cleared here, so a reader serves a single Read.
  document_ = AuthoringJson::Parse(text, path_);
  if (!document_.is_object() || !document_.contains("objects") || !document_["objects"].is_array())
    Fail("", "expected an object with an \"objects\" list");
  for (auto it = document_.begin(); it != document_.end(); ++it)
    if (it.key() != "objects") Fail("", "unknown key " + Quote(it.key()));

  std::vector<std::unique_ptr<SceneObject>> roots;
  roots_ = &roots;
  for (const Json& object : document_["objects"]) roots.push_back(ReadObject(object, ""));
  // Runs after all roots are read, so that ids and this file's own roots can be looked up whatever
  // their order.
  for (const PendingFields& p : pending_) ReadFields(p);
  // roots is a local about to be returned, so the pointer must not outlive it.
  roots_ = nullptr;
  return roots;
}

std::unique_ptr<SceneObject> SceneFileReader::ReadObject(const Json& json, const std::string& parentPath) {
  if (!json.is_object()) Fail(parentPath, "expected an object, got " + JsonKind(json));
  // An instance starts as a whole copy of its template; its keys override the copy.
  bool instance = json.contains("template");
  auto object = instance ? CopyOfTemplate(json["template"], parentPath) : SceneObject::CreatePrototype("Object");
  if (json.contains("name")) {
    if (!json["name"].is_string()) Fail(parentPath, "name: expected a string, got " + JsonKind(json["name"]));
    const std::string& name = json["name"].get_ref<const std::string&>();
    if (name.size() > kMaxNameBytes)
      Fail(parentPath, "name: " + Quote(name) + " is longer than " + std::to_string(kMaxNameBytes) + " bytes");
    object->SetName(name);
  }
  // Uses the object's name rather than the key, as an entry may omit it. A child "Gate" of "Yard"
  // gets the path "Yard/Gate".
  std::string path = parentPath.empty() ? object->name() : parentPath + "/" + object->name();
  ReadObjectKeys(json, *object, path);
  if (json.contains("components")) ReadComponents(json["components"], *object, path, instance);
  ReadChildren(json, *object, path, instance);
  return object;
}

// EditChild passes copy as true, so nested entries may edit at any depth of the copy, while a
// child added here starts over in ReadObject and may edit only if it names a template itself.
void SceneFileReader::ReadChildren(const Json& json, SceneObject& object, const std::string& path, bool copy) {
  if (!json.contains("children")) return;
  if (!json["children"].is_array()) Fail(path, "children: expected a list, got " + JsonKind(json["children"]));
  for (const Json& child : json["children"]) {
    if (!EditsAChild(child)) {
      object.AdoptChild(ReadObject(child, path));
      continue;
    }
    if (!copy) Fail(path, "child: only the children of a template's copy can be edited");
    EditChild(child, object, path);
  }
}

// The keys of an object, applied to a child the template brought; its components merge.
void SceneFileReader::EditChild(const Json& json, SceneObject& parent, const std::string& parentPath) {
  const Json& name = json["child"];
  if (!name.is_string()) Fail(parentPath, "child: expected a name, got " + JsonKind(name));
  SceneObject* child = nullptr;
  // The first child with the name wins; a later sibling of the same name can't be reached by an
  // edit.
  for (const auto& c : parent.children())
    if (c->name() == name.get_ref<const std::string&>()) {
      child = c.get();
      break;
    }
  if (!child) Fail(parentPath, "child: the template has no child " + Quote(name.get<std::string>()));
  std::string path = parentPath + "/" + child->name();
  // Both keys pass IsObjectKey, so they need their own refusal here; otherwise they would be
  // silently ignored.
  for (const char* fixed : {"template", "name"})
    if (json.contains(fixed)) Fail(path, std::string(fixed) + ": an edited child keeps its own");
  ReadObjectKeys(json, *child, path, true);
  if (json.contains("components")) ReadComponents(json["components"], *child, path, true);
  ReadChildren(json, *child, path, true);
}

std::unique_ptr<SceneObject> SceneFileReader::CopyOfTemplate(const Json& spec, const std::string& parentPath) {
  if (!spec.is_string()) Fail(parentPath, "template: expected a path, got " + JsonKind(spec));
  Template source;
  try {
    source = library_.LoadTemplate(spec.get<std::string>());
  } catch (const LoadError& e) {
    Fail(parentPath, std::string("template: ") + e.what());
  }
  return ObjectCloner::Clone(*source.Get());
}

void SceneFileReader::ReadObjectKeys(const Json& json, SceneObject& object, const std::string& path, bool edited) {
  // Checking the keys first makes a misspelt one an error instead of a setting quietly left out.
  for (auto it = json.begin(); it != json.end(); ++it)
    if (!IsObjectKey(it.key()) && !(edited && it.key() == "child")) Fail(path, "unknown key " + Quote(it.key()));
  // Applies one key if present; a missing key leaves the value the new object or template copy
  // already had. Readers throw FieldError without context, and this adds the path and key.
  auto field = [&](const char* key, auto read) {
    if (!json.contains(key)) return;
    try {
      read(json[key]);
    } catch (const FieldError& e) {
      Fail(path, std::string(key) + ": " + e.what());
    }
  };
  field("id", [&](const Json& j) {
    int64_t id = ReadInteger(j, INT64_MIN, INT64_MAX);
    // emplace refuses a second use of an id anywhere in the file. Objects a template brought are
    // in ids_ only if an entry here gives them an id.
    if (!ids_.emplace(id, &object).second) throw FieldError("id " + std::to_string(id) + " is used twice");
  });
  field("tag", [&](const Json& j) { object.SetTag(ReadString(j)); });
  field("layer", [&](const Json& j) { object.SetLayer(static_cast<int>(ReadInteger(j, 0, 31))); });
  field("active", [&](const Json& j) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + JsonKind(j));
    object.SetActive(j.get<bool>());
  });
  field("keepAlive", [&](const Json& j) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + JsonKind(j));
    // A false makes no call, so it can't undo an earlier KeepAlive.
    if (j.get<bool>()) object.KeepAlive();
  });
  field("position", [&](const Json& j) { object.transform().SetLocalPosition(WithinWorld(ReadVector3(j))); });
  field("rotation", [&](const Json& j) { object.transform().SetLocalRotation(ReadFloat(j)); });
  field("scale", [&](const Json& j) {
    Vector3 s = WithinWorld(ReadVector3(j));
    if (j.is_array() && j.size() == 2) s.z = 1;  // a 2D scale leaves depth alone
    object.transform().SetLocalScale(s);
  });
}

// With merge, an entry edits the first component of exactly its type and adds one if there is
// none; two entries of one type then land on the same component. Without merge, each entry adds a
// component of its own.
void SceneFileReader::ReadComponents(const Json& list, SceneObject& object, const std::string& path, bool merge) {
  if (!list.is_array()) Fail(path, "components: expected a list, got " + JsonKind(list));
  for (const Json& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      Fail(path, "components: each entry needs a \"type\" name");
    const std::string& typeName = entry["type"].get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type) Fail(path, "unknown component type " + Quote(typeName));
    Component* component = nullptr;
    if (merge)
      for (const auto& c : object.components())
        if (c->typeInfo() == type) {
          component = c.get();
          break;
        }
    if (!component) {
      if (!type->create) Fail(path, typeName + ": is abstract and cannot be placed");
      component = object.AddComponent(type->create(), type->hooks, type->type);
    }
    // Fields wait for the second pass; until then entry points into document_, and the object tree
    // owns the component.
    pending_.push_back({component, &entry, path});
  }
}

// Writes an entry's values over those the component has, so fields it doesn't name keep their
// default or template value.
void SceneFileReader::ReadFields(const PendingFields& p) {
  const TypeInfo& type = *p.component->typeInfo();
  void* self = p.component;
  for (auto it = p.json->begin(); it != p.json->end(); ++it) {
    const std::string& key = it.key();
    if (key == "type") continue;
    if (key == "enabled") {
      if (!it->is_boolean()) Fail(p.objectPath, type.name + ".enabled: expected true or false, got " + JsonKind(*it));
      p.component->SetEnabled(it->get<bool>());
      continue;
    }
    const FieldInfo* field = type.FindField(key);
    if (!field) Fail(p.objectPath, type.name + "." + key + ": unknown field");
    try {
      field->type->Read(*it, field->access(self), *this);
    } catch (const FieldError& e) {
      Fail(p.objectPath, type.name + "." + key + ": " + e.what());
    } catch (const LoadError& e) {
      Fail(p.objectPath, type.name + "." + key + ": " + e.what());
    }
  }
  // Checked once the whole entry is read, so fields that depend on each other can come in any
  // order.
  if (type.validate) {
    try {
      type.validate(*p.component);
    } catch (const FieldError& e) {
      Fail(p.objectPath, type.name + ": " + e.what());
    }
  }
}

SceneObject& SceneFileReader::ObjectById(int64_t id) {
  auto it = ids_.find(id);
  // Thrown as FieldError so that ReadFields can name the field holding the reference.
  if (it == ids_.end()) throw FieldError("no object with id " + std::to_string(id) + " in this file");
  return *it->second;
}

AssetLibrary& SceneFileReader::Assets() { return library_.assets(); }

Template SceneFileReader::TemplateFromPath(const std::string& spec) {
  size_t hash = spec.find('#');
  // With no '#', hash is npos and substr returns the whole spec; "a.json#Boss" gives the path
  // "a.json" and the root name "Boss".
  std::string path = spec.substr(0, hash);
  // A template may refer to its own file (a unit that copies itself).
  if (path == path_ && roots_)
    return TemplateLibrary::PickRoot(*roots_, path, hash == std::string::npos ? "" : spec.substr(hash + 1));
  try {
    return library_.LoadTemplate(spec);
  } catch (const LoadError& e) {
    throw FieldError(e.what());
  }
}

}  // namespace dv
