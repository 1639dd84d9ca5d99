#pragma once
#include <stdexcept>
#include <string>

#include "platform/engine/ErrorText.h"

namespace dv {

// Authoring data that cannot be used; the message names the file and, inside a
// scene or template, the object path and the field. It is kept to one short line
// whatever the data held.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& what) : std::runtime_error(OneLine(what)) {}
};

// "malformed JSON: parse error at line 3, column 5: ..." from a JSON parser's error,
// whose text starts with a library prefix the reader has no use for.
inline std::string MalformedJson(const std::exception& e) {
  std::string what = e.what();
  size_t at = what.find("parse error");
  if (at == std::string::npos && what.rfind("[json.exception.", 0) == 0 && what.find("] ") != std::string::npos)
    at = what.find("] ") + 2;
  return "malformed JSON: " + (at == std::string::npos ? what : what.substr(at));
}

}  // namespace dv
