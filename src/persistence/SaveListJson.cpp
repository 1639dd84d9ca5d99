/*
 * Does the part of saving and loading that needs no record type, by walking a record's field
 * table. Writing appends one record at a time to the caller's string; reading parses the whole
 * text first and then overlays element after element. Damage stays local: a bad member or element
 * costs only itself.
 */
#include "persistence/SaveListJson.h"

#include "platform/engine/Log.h"

namespace {

// Save records hold plain values only; they never name objects or templates.
class PlainValues final : public dv::ReadContext {
 public:
  // ReadRecord catches the FieldError, so a field of such a kind ends as a warning with its
  // default kept.
  dv::SceneObject& ObjectById(int64_t) override { throw dv::FieldError("object references are not saved"); }
  dv::Template TemplateFromPath(const std::string&) override { throw dv::FieldError("templates are not saved"); }
  dv::AssetLibrary& Assets() override { throw dv::FieldError("assets are not saved"); }
};

}  // namespace

void SaveListJson::AppendRecord(const dv::RecordInfo& info, const void* record, std::string& out) {
  out += '{';
  bool first = true;
  for (const dv::FieldInfo& f : info.fields) {
    if (!first) out += ',';
    first = false;
    // Dumping the name as JSON adds the quotes and any escapes it needs.
    out += dv::Json(f.name).dump();
    out += ':';
    // The accessor wants a mutable pointer; the record is only read here.
    out += f.type->Write(f.access(const_cast<void*>(record))).dump();
  }
  out += '}';
}

bool SaveListJson::Parse(const std::string& text, dv::Json& document, const std::string& key) {
  document = nullptr;
  if (text.empty()) return false;
  // With exceptions off, broken text gives a discarded value, which is not an array either, so one
  // test catches both cases.
  document = dv::Json::parse(text, nullptr, false);
  if (!document.is_array()) {
    dv::Log::Warning("saved \"" + key + "\" is not a JSON array; its defaults are used");
    document = nullptr;
    return false;
  }
  return true;
}

void SaveListJson::ReadRecord(const dv::RecordInfo& info, const dv::Json& element, void* record,
                              const std::string& key, size_t index) {
  if (element.is_null()) return;
  std::string where = "saved \"" + key + "\"[" + std::to_string(index) + "]";
  if (!element.is_object()) {
    dv::Log::Warning(where + " is not an object; its defaults are used");
    return;
  }
  PlainValues context;
  for (const dv::FieldInfo& f : info.fields) {
    auto member = element.find(f.name);
    if (member == element.end()) continue;
    // The try surrounds a single member, so the members after a bad one are still read.
    try {
      f.type->Read(*member, f.access(record), context);
    } catch (const dv::FieldError& e) {
      dv::Log::Warning(where + "." + f.name + ": " + e.what() + "; the default is kept");
    }
  }
}
