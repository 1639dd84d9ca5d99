#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/engine/FieldType.h"

namespace dv {

class Component;

// The argument of a method called by name (a bound button call or an animation
// event may carry one: a bool, an int, a float or a string).
using MethodArg = std::variant<std::monostate, int, float, std::string, bool>;

struct MethodInfo {
  std::string name;
  std::function<void(Component&, const MethodArg&)> call;
};

// A registered component type: how to make one, its fields and its methods by name.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  uint32_t hooks = 0;
  std::vector<FieldInfo> fields;  // base fields first
  std::vector<MethodInfo> methods;
  std::vector<const TypeInfo*> bases;
  // Checks a component's values once the loader has read its fields (a degenerate
  // collider shape); throws FieldError to reject them. Empty for types without checks.
  std::function<void(const Component&)> validate;

  const FieldInfo* FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
      if (f.name == fieldName) return &f;
    return nullptr;
  }
  const MethodInfo* FindMethod(std::string_view methodName) const {
    for (const auto& m : methods)
      if (m.name == methodName) return &m;
    return nullptr;
  }
  bool IsA(const TypeInfo& other) const {
    if (&other == this) return true;
    for (const TypeInfo* b : bases)
      if (b->IsA(other)) return true;
    return false;
  }
};

// A static holder (progress and configuration statics): named fields at fixed addresses.
using StaticHolderInfo = RecordInfo;

}  // namespace dv
