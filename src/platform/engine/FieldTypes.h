/*
 * Converts C++ field values to and from JSON and copies them between objects, with one FieldType
 * object per C++ type. FieldTypeOf picks the matching FieldTraits at compile time and returns its
 * single instance; lists and records ask it for the types of their parts, so nested values are
 * handled by recursion. Values are passed as untyped addresses, so a caller must use an address
 * only with the field type made for that C++ type. Read reports a value it cannot take by throwing
 * FieldError, and Copy sends object references through the CopyMap.
 */
#pragma once
#include <climits>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/AssetLibrary.h"
#include "platform/engine/FieldType.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Vector.h"

namespace dv {

// How each C++ field type reads, writes and copies. Specialise FieldTraits for a new kind.
template <class T, class Enable = void>
struct FieldTraits;

// The instance is built on first use and lives until the program ends, so RecordBuilder can store
// its address. Building a record's instance runs Describe, which calls this again for each field's
// type; a list asks for its element type only when used, so a record may hold a list of its own
// type without re-entering its own initialisation.
template <class T>
const FieldType& FieldTypeOf() {
  static const FieldTraits<T> instance;
  return instance;
}

// Value checks shared by the field types; each throws FieldError naming what it expected.
int64_t ReadInteger(const Json& json, int64_t min, int64_t max);
// A finite number; ReadFloat also one a float holds (1e39 would become infinity).
double ReadNumber(const Json& json);
float ReadFloat(const Json& json);
const std::string& ReadString(const Json& json);
Vector2 ReadVector2(const Json& json);
Vector3 ReadVector3(const Json& json);
Color ReadColor(const Json& json);
Json WriteColor(Color c);
std::string JsonKind(const Json& json);
// A value as it is quoted in a message: shortened, never throwing on bad text.
std::string JsonText(const Json& json);
// Query form of a reference: the object's path, a component as "path (Type)", or null.
Json WriteReference(const Object* object);

// Base for values that hold no reference to a scene object: assignment is a full copy, and the
// CopyMap is left unused.
template <class T>
struct PlainFieldType : FieldType {
  void Copy(void* d, const void* s, const CopyMap&) const override { *static_cast<T*>(d) = *static_cast<const T*>(s); }
};

template <>
struct FieldTraits<bool> : PlainFieldType<bool> {
  std::string Name() const override { return "bool"; }
  void Read(const Json& j, void* v, ReadContext&) const override {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + JsonKind(j));
    *static_cast<bool*>(v) = j.get<bool>();
  }
  Json Write(const void* v) const override { return *static_cast<const bool*>(v); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainFieldType<T> {
  std::string Name() const override { return "int"; }
  // The limits of T bound what ReadInteger accepts before the cast: a uint8_t field takes 0 to 255
  // and refuses 256 instead of wrapping it to 0.
  void Read(const Json& j, void* v, ReadContext&) const override {
    *static_cast<T*>(v) = static_cast<T>(ReadInteger(j, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                                     static_cast<int64_t>(std::numeric_limits<T>::max())));
  }
  Json Write(const void* v) const override { return *static_cast<const T*>(v); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainFieldType<T> {
  std::string Name() const override { return "float"; }
  void Read(const Json& j, void* v, ReadContext&) const override {
    if constexpr (sizeof(T) <= sizeof(float))
      *static_cast<T*>(v) = ReadFloat(j);
    else
      *static_cast<T*>(v) = static_cast<T>(ReadNumber(j));
  }
  Json Write(const void* v) const override { return *static_cast<const T*>(v); }
};

template <>
struct FieldTraits<std::string> : PlainFieldType<std::string> {
  std::string Name() const override { return "string"; }
  void Read(const Json& j, void* v, ReadContext&) const override { *static_cast<std::string*>(v) = ReadString(j); }
  Json Write(const void* v) const override { return *static_cast<const std::string*>(v); }
};

template <>
struct FieldTraits<Vector2> : PlainFieldType<Vector2> {
  std::string Name() const override { return "vector2"; }
  void Read(const Json& j, void* v, ReadContext&) const override { *static_cast<Vector2*>(v) = ReadVector2(j); }
  Json Write(const void* v) const override {
    auto p = *static_cast<const Vector2*>(v);
    return Json::array({p.x, p.y});
  }
};

template <>
struct FieldTraits<Vector3> : PlainFieldType<Vector3> {
  std::string Name() const override { return "vector3"; }
  void Read(const Json& j, void* v, ReadContext&) const override { *static_cast<Vector3*>(v) = ReadVector3(j); }
  Json Write(const void* v) const override {
    auto p = *static_cast<const Vector3*>(v);
    return Json::array({p.x, p.y, p.z});
  }
};

template <>
struct FieldTraits<Color> : PlainFieldType<Color> {
  std::string Name() const override { return "color"; }
  void Read(const Json& j, void* v, ReadContext&) const override { *static_cast<Color*>(v) = ReadColor(j); }
  Json Write(const void* v) const override { return WriteColor(*static_cast<const Color*>(v)); }
};

// --- enumerations: declared once with DV_ENUM, read by member name or by integer.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> members;
  // The first member with the value wins, so when two names share a number the one declared
  // earlier is written. The pointer belongs to this EnumInfo; null means that no member has the
  // value.
  const char* NameOf(int value) const {
    for (const auto& [n, v] : members)
      if (v == value) return n.c_str();
    return nullptr;
  }
  // Names must match exactly, case included. The output is left alone when nothing matches.
  bool ValueOf(std::string_view memberName, int& value) const {
    for (const auto& [n, v] : members)
      if (n == memberName) {
        value = v;
        return true;
      }
    return false;
  }
};

// Has no general definition: DV_ENUM supplies one per enumeration, and using an enumeration as a
// field without it does not compile.
template <class E>
struct EnumTraits;

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainFieldType<E> {
  const EnumInfo& info() const { return EnumTraits<E>::Info(); }
  std::string Name() const override { return info().name; }
  void Read(const Json& j, void* v, ReadContext&) const override {
    int value = 0;
    if (j.is_string()) {
      if (!info().ValueOf(j.get_ref<const std::string&>(), value))
        throw FieldError(Quote(j.get_ref<const std::string&>()) + " is not a member of " + info().name);
    } else if (j.is_number_integer()) {
      // Values outside the members are kept: the behaviour decides what they do.
      value = static_cast<int>(ReadInteger(j, INT32_MIN, INT32_MAX));
    } else {
      throw FieldError("expected a member name of " + info().name + " or an integer, got " + JsonKind(j));
    }
    *static_cast<E*>(v) = static_cast<E>(value);
  }
  // A number without a name is written as the number, which Read accepts again. With RIGHT = 0 and
  // LEFT = 1, the value 1 gives "LEFT" and 7 gives 7.
  Json Write(const void* v) const override {
    int value = static_cast<int>(*static_cast<const E*>(v));
    if (const char* n = info().NameOf(value)) return n;
    return value;
  }
};

// --- references to objects, transforms and components, by id in the file.
template <class T>
struct FieldTraits<Ref<T>> : FieldType {
  std::string Name() const override { return "reference to " + TypeNameOf(typeid(T)); }
  bool IsReference() const override { return true; }
  // The id is resolved to an object at once, so the object and the component referred to have to
  // exist before the reference is read.
  void Read(const Json& j, void* v, ReadContext& context) const override {
    auto& ref = *static_cast<Ref<T>*>(v);
    if (j.is_null()) {
      ref = nullptr;
      return;
    }
    if (!j.is_number_integer()) throw FieldError("expected an object id or null, got " + JsonKind(j));
    SceneObject& object = context.ObjectById(j.get<int64_t>());
    if constexpr (std::is_same_v<T, SceneObject>) {
      ref = &object;
    } else if constexpr (std::is_same_v<T, Transform>) {
      ref = &object.transform();
    } else {
      T* component = object.GetComponent<T>();
      if (!component)
        throw FieldError("object " + std::to_string(j.get<int64_t>()) + " (" + object.name() + ") has no " +
                         TypeNameOf(typeid(T)));
      ref = component;
    }
  }
  Json Write(const void* v) const override { return WriteReference(Follow(v)); }
  // A null reference stays null without asking the map. The cast back to T is unchecked, so the
  // map must pair an original with a copy of the same type, as the cloner does.
  void Copy(void* d, const void* s, const CopyMap& map) const override {
    T* original = static_cast<const Ref<T>*>(s)->Get();
    *static_cast<Ref<T>*>(d) = original ? static_cast<T*>(map.Map(original)) : nullptr;
  }
  Object* Follow(const void* v) const override { return static_cast<const Ref<T>*>(v)->Get(); }
};

// --- template handles: { "template": PATH } or the id of an object in the file.
template <>
struct FieldTraits<Template> : FieldType {
  std::string Name() const override { return "template"; }
  bool IsReference() const override { return true; }
  void Read(const Json& j, void* v, ReadContext& context) const override;
  Json Write(const void* v) const override;
  void Copy(void* d, const void* s, const CopyMap& map) const override;
  Object* Follow(const void* v) const override;
};

// --- assets named by path: "audio/win.json"; loaded once, shared.
template <class T>
struct FieldTraits<AssetRef<T>> : FieldType {
  std::string Name() const override { return "asset " + TypeNameOf(typeid(T)); }
  void Read(const Json& j, void* v, ReadContext& context) const override {
    auto& ref = *static_cast<AssetRef<T>*>(v);
    if (j.is_null()) {
      ref = AssetRef<T>();
      return;
    }
    if (!j.is_string()) throw FieldError("expected an asset path, got " + JsonKind(j));
    // Load failures become FieldError, the type a surrounding list catches to add the element's
    // index.
    try {
      ref = context.Assets().Load<T>(j.get<std::string>());
    } catch (const std::runtime_error& e) {
      throw FieldError(e.what());
    }
  }
  Json Write(const void* v) const override {
    const auto& ref = *static_cast<const AssetRef<T>*>(v);
    return ref ? Json(ref->path()) : Json();
  }
  void Copy(void* d, const void* s, const CopyMap&) const override {
    *static_cast<AssetRef<T>*>(d) = *static_cast<const AssetRef<T>*>(s);
  }
};

// --- lists
template <class T>
struct FieldTraits<std::vector<T>> : FieldType {
  // std::vector<bool> packs its items into bits, so &list[i] would not be the bool* that Read and
  // Copy need.
  static_assert(!std::is_same_v<T, bool>, "a list of bools cannot be walked by address; use a list of int");
  const FieldType& element() const { return FieldTypeOf<T>(); }
  std::string Name() const override { return "list of " + element().Name(); }
  void Read(const Json& j, void* v, ReadContext& context) const override {
    if (!j.is_array()) throw FieldError("expected a list, got " + JsonKind(j));
    auto& list = *static_cast<std::vector<T>*>(v);
    // Earlier content is dropped and each element starts as T{}. If element i then fails, the list
    // is left with those before it read and those after it at their defaults.
    list.assign(j.size(), T{});
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        element().Read(j[i], &list[i], context);
      } catch (const FieldError& e) {
        // Each list level adds its own index in front: in a list of lists, a bad item 2 of list 1
        // reads "[1]: [2]: ...".
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  Json Write(const void* v) const override {
    Json out = Json::array();
    for (const auto& item : *static_cast<const std::vector<T>*>(v)) out.push_back(element().Write(&item));
    return out;
  }
  // Elements go through their own Copy, not vector assignment, so references held in a list are
  // remapped too. Source and destination must be different vectors, because assign overwrites the
  // destination before the source elements are read.
  void Copy(void* d, const void* s, const CopyMap& map) const override {
    const auto& from = *static_cast<const std::vector<T>*>(s);
    auto& to = *static_cast<std::vector<T>*>(d);
    to.assign(from.size(), T{});
    for (size_t i = 0; i < from.size(); ++i) element().Copy(&to[i], &from[i], map);
  }
  bool IsReference() const override { return false; }
  const FieldType* Element() const override { return &element(); }
  size_t Count(const void* v) const override { return static_cast<const std::vector<T>*>(v)->size(); }
  // No bounds check: the caller compares i with Count first. The address holds until the vector is
  // resized.
  const void* At(const void* v, size_t i) const override { return &(*static_cast<const std::vector<T>*>(v))[i]; }
};

// --- plain records: a struct with `static void Describe(RecordBuilder<T>&)`.
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  template <class M, class C>
  RecordBuilder& Field(const char* name, M C::*member) {
    // C is the class that declares the member, which is a base of R when the field is inherited;
    // the check refuses a member of an unrelated class.
    static_assert(std::is_base_of_v<C, R>);
    // The accessor turns a record's address into the address of one field. The void* must come
    // from an R, not from one of its bases, since the cast to R* applies no adjustment.
    info_.fields.push_back({name, &FieldTypeOf<M>(), [member](void* o) -> void* { return &(static_cast<R*>(o)->*member); }});
    return *this;
  }

 private:
  RecordInfo& info_;
};

// True for a type whose Describe accepts a RecordBuilder of that same type; this is what selects
// the record form of FieldTraits.
template <class T>
concept DescribedRecord = requires(RecordBuilder<T>& b) { T::Describe(b); };

Json WriteRecord(const RecordInfo& info, const void* value);
void ReadRecord(const RecordInfo& info, const Json& json, void* value, ReadContext& context);
void CopyRecord(const RecordInfo& info, void* destination, const void* source, const CopyMap& map);

template <DescribedRecord T>
struct FieldTraits<T> : FieldType {
  // Runs once per record type, when FieldTypeOf first builds the instance; after that info_ does
  // not change.
  FieldTraits() {
    info_.name = TypeNameOf(typeid(T));
    RecordBuilder<T> builder(info_);
    T::Describe(builder);
  }
  std::string Name() const override { return info_.name; }
  void Read(const Json& j, void* v, ReadContext& context) const override { ReadRecord(info_, j, v, context); }
  Json Write(const void* v) const override { return WriteRecord(info_, v); }
  void Copy(void* d, const void* s, const CopyMap& map) const override { CopyRecord(info_, d, s, map); }
  const RecordInfo* Record() const override { return &info_; }

 private:
  RecordInfo info_;
};

}  // namespace dv

// Declares the members of an enumeration for scene files, at namespace scope:
//   DV_ENUM(StickBarrier::MOVETYPE, {"RIGHT", 0}, {"LEFT", 1})
#define DV_ENUM(E, ...)                                                  \
  template <>                                                            \
  struct dv::EnumTraits<E> {                                             \
    static const ::dv::EnumInfo& Info() {                                \
      static const ::dv::EnumInfo info{#E, {__VA_ARGS__}};               \
      return info;                                                       \
    }                                                                    \
  }
