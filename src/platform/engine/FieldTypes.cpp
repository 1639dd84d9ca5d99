/*
 * Converts field values between JSON and C++, and copies records field by field. The Read
 * functions are strict: a value of the wrong kind or range throws FieldError, and each level on
 * the way out puts its key, index or file path into the message. Records are driven by RecordInfo:
 * each field's access function finds its address and its FieldType does the work, so records can
 * nest. Template fields also follow references when a tree is copied.
 */
#include "platform/engine/FieldTypes.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "platform/engine/JsonAsset.h"

namespace dv {

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

std::string JsonText(const Json& j) {
  // Invalid UTF-8 is replaced, as dump would otherwise throw its own exception while an error
  // message is being built.
  return Shorten(j.dump(-1, ' ', false, Json::error_handler_t::replace), 80);
}

int64_t ReadInteger(const Json& j, int64_t min, int64_t max) {
  int64_t value = 0;
  if (j.is_number_integer() || j.is_number_unsigned()) {
    // Checked before the conversion, which would wrap a larger unsigned value to a negative one
    // that could pass the range test.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      throw FieldError("integer out of range");
    value = j.get<int64_t>();
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    // Whole floats are accepted: 1e3 gives 1000, 5.5 throws. Up to 9e15, just below 2^53, a double
    // holds every whole number exactly. NaN fails the floor comparison and infinity the size test.
    if (std::floor(d) != d || std::fabs(d) > 9e15) throw FieldError("expected an integer, got " + JsonText(j));
    value = static_cast<int64_t>(d);
  } else {
    throw FieldError("expected an integer, got " + JsonKind(j));
  }
  if (value < min || value > max)
    throw FieldError(std::to_string(value) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
  return value;
}

double ReadNumber(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + JsonKind(j));
  double d = j.get<double>();
  if (!std::isfinite(d)) throw FieldError("expected a finite number");
  return d;
}

float ReadFloat(const Json& j) {
  double d = ReadNumber(j);
  // Converting a double beyond the float range is undefined, so 1e39 has to be stopped before the
  // cast.
  if (std::fabs(d) > FLT_MAX) throw FieldError(JsonText(j) + " is beyond the range of a float");
  return static_cast<float>(d);
}

// The reference points into j and is valid only while j lives unchanged.
const std::string& ReadString(const Json& j) {
  if (!j.is_string()) throw FieldError("expected a string, got " + JsonKind(j));
  return j.get_ref<const std::string&>();
}

namespace {
// Adds the zero-based position to the error: [1, "a"] gives "expected numbers, got a string at 1".
float Coordinate(const Json& j, size_t i) {
  if (!j[i].is_number()) throw FieldError("expected numbers, got " + JsonKind(j[i]) + " at " + std::to_string(i));
  try {
    return ReadFloat(j[i]);
  } catch (const FieldError& e) {
    throw FieldError(std::string(e.what()) + " at " + std::to_string(i));
  }
}
}  // namespace

Vector2 ReadVector2(const Json& j) {
  if (j.is_array() && j.size() == 2) return {Coordinate(j, 0), Coordinate(j, 1)};
  // The contains tests must come first, since operator[] on a const Json requires the key to
  // exist. An extra key makes the size differ from 2 and is refused.
  if (j.is_object() && j.contains("x") && j.contains("y") && j.size() == 2 && j["x"].is_number() &&
      j["y"].is_number())
    return {ReadFloat(j["x"]), ReadFloat(j["y"])};
  throw FieldError("expected [x, y], got " + JsonText(j));
}

Vector3 ReadVector3(const Json& j) {
  if (j.is_array() && j.size() == 3) return {Coordinate(j, 0), Coordinate(j, 1), Coordinate(j, 2)};
  if (j.is_array() && j.size() == 2) return {Coordinate(j, 0), Coordinate(j, 1), 0};
  throw FieldError("expected [x, y, z] or [x, y], got " + JsonText(j));
}

Color ReadColor(const Json& j) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    bool ok = false;
    if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
    if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
    // The length picks the form and each digit pair must parse. "#FF8000" gives r 1, g about
    // 0.502, b 0, and alpha keeps its 255, so 1.
    if (!ok) throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Quote(s));
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // List components are taken as they are, not limited to 0..1; a missing alpha means opaque.
    Color c{Coordinate(j, 0), Coordinate(j, 1), Coordinate(j, 2), j.size() == 4 ? Coordinate(j, 3) : 1.0f};
    return c;
  }
  throw FieldError("expected a colour \"#RRGGBB\" or [r, g, b, a], got " + JsonText(j));
}

Json WriteColor(Color c) {
  // Clamps before scaling so that each channel fits two hex digits: 0.5 becomes 127.5, rounds to
  // 128 and is written as 80. Rounding also brings a channel read from hex back to the same byte.
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255)); };
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

// Gives a path for people to read. FieldTraits<Template>::Read does not accept such a text, only a
// template path object, an id or null.
Json WriteReference(const Object* object) {
  if (!object) return nullptr;
  if (auto* o = dynamic_cast<const SceneObject*>(object)) return o->Path();
  if (auto* t = dynamic_cast<const Transform*>(object)) return t->object().Path();
  if (auto* c = dynamic_cast<const Component*>(object)) return c->Path();
  return "?";
}

void FieldTraits<Template>::Read(const Json& j, void* v, ReadContext& context) const {
  auto& t = *static_cast<Template*>(v);
  if (j.is_null()) {
    t = Template();
  } else if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
    t = context.TemplateFromPath(j["template"].get<std::string>());
  } else if (j.is_number_integer()) {
    // A plain id makes an object of the file being loaded serve as the template; ObjectById throws
    // when there is none.
    t = Template(&context.ObjectById(j.get<int64_t>()));
  } else {
    throw FieldError("expected { \"template\": PATH }, an object id or null, got " + JsonText(j));
  }
}

Json FieldTraits<Template>::Write(const void* v) const {
  const auto& t = *static_cast<const Template*>(v);
  if (!t) return nullptr;
  // The path is preferred because Read accepts this form again.
  if (!t.path().empty()) return Json{{"template", t.path()}};
  return WriteReference(t.Get());
}

void FieldTraits<Template>::Copy(void* d, const void* s, const CopyMap& map) const {
  const auto& from = *static_cast<const Template*>(s);
  // A template file is an asset and stays itself; an object of the copied tree maps to its copy.
  if (!from.path().empty()) {
    *static_cast<Template*>(d) = from;
    return;
  }
  // Map returns an object outside the copied tree unchanged, so such a reference is shared by
  // original and copy. Null stays null.
  SceneObject* original = from.Get();
  *static_cast<Template*>(d) = Template(original ? static_cast<SceneObject*>(map.Map(original)) : nullptr);
}

Object* FieldTraits<Template>::Follow(const void* v) const { return static_cast<const Template*>(v)->Get(); }

Json WriteRecord(const RecordInfo& info, const void* value) {
  Json out = Json::object();
  for (const FieldInfo& f : info.fields) out[f.name] = f.type->Write(f.access(const_cast<void*>(value)));
  return out;
}

namespace {
void ReadRecordFields(const RecordInfo& info, const Json& j, void* value, ReadContext& context);
}

// The asset form applies only when the record has no field of that name; otherwise the key is read
// as that field. The loaded JSON goes straight to ReadRecordFields, so an asset file cannot itself
// be just another asset link.
void ReadRecord(const RecordInfo& info, const Json& j, void* value, ReadContext& context) {
  // A record kept in its own authoring file (a catalogue): { "asset": PATH }.
  if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string() && !info.FindField("asset")) {
    const std::string& path = j["asset"].get_ref<const std::string&>();
    try {
      ReadRecordFields(info, context.Assets().Load<JsonAsset>(path)->json, value, context);
    } catch (const FieldError& e) {
      throw FieldError(path + ": " + e.what());
    } catch (const LoadError& e) {
      throw FieldError(e.what());
    }
    return;
  }
  ReadRecordFields(info, j, value, context);
}

namespace {
void ReadRecordFields(const RecordInfo& info, const Json& j, void* value, ReadContext& context) {
  // Fields missing from the JSON keep the value they had. A failure midway leaves the fields read
  // before it changed.
  if (!j.is_object()) throw FieldError("expected an object for " + info.name + ", got " + JsonKind(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = info.FindField(it.key());
    // Unknown keys are errors, so a misspelt field name shows up at load.
    if (!f) throw FieldError(it.key() + ": unknown field of " + info.name);
    try {
      f->type->Read(*it, f->access(value), context);
    } catch (const FieldError& e) {
      // Nested records each add their key, giving messages such as "size: x: expected a number,
      // got null".
      throw FieldError(it.key() + ": " + e.what());
    }
  }
}
}  // namespace

// Both addresses must be records described by info, as access gets untyped pointers. The map is
// handed down so that references inside nested fields are remapped too.
void CopyRecord(const RecordInfo& info, void* d, const void* s, const CopyMap& map) {
  for (const FieldInfo& f : info.fields) f.type->Copy(f.access(d), f.access(const_cast<void*>(s)), map);
}

}  // namespace dv
