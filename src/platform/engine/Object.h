#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace dv {

class Object;

// Shared between an object and every Ref to it; outlives the object so that a
// Ref can tell it is gone. Single-threaded by design, so the count is plain.
struct LifeToken {
  Object* target = nullptr;
  uint32_t refs = 0;
};

// Base of everything a Ref can point at: scene objects, transforms, components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  LifeToken* lifeToken() const { return token_; }

 private:
  LifeToken* token_;
};

// Thrown when a null or destroyed Ref is dereferenced; the engine catches it at
// the hook boundary and logs it with the object's path.
class NullReferenceError : public std::runtime_error {
 public:
  explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void ThrowNullReference(const std::type_info& type);
// A readable name of a C++ type ("dv::SceneObject").
std::string TypeNameOf(const std::type_info& type);
std::string DemangledName(const char* mangled);
void ReleaseLifeToken(LifeToken* token);

}  // namespace dv
