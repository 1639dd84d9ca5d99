#pragma once
#include <stdexcept>
#include <string>

namespace dv {

// Authoring data that cannot be used; the message names the file and, inside a
// scene or template, the object path and the field.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace dv
