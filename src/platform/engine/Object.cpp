/*
 * Keeps the life token that tells a Ref whether its object still exists, and makes readable type
 * names for messages.
 */
#include "platform/engine/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace dv {

Object::Object() : token_(new LifeToken{this, 1}) {}

Object::~Object() {
  // Cleared before the object gives up its count of 1, so Refs that still share the token see
  // null.
  token_->target = nullptr;
  ReleaseLifeToken(token_);
}

void ReleaseLifeToken(LifeToken* token) {
  if (token && --token->refs == 0) delete token;
}

std::string TypeNameOf(const std::type_info& type) { return DemangledName(type.name()); }

std::string DemangledName(const char* mangled) {
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : mangled;
  std::free(name);
  return result;
}

void ThrowNullReference(const std::type_info& type) {
  throw NullReferenceError("null reference: the " + TypeNameOf(type) + " was destroyed or never set");
}

}  // namespace dv
