#pragma once
#include <string>

#include "platform/engine/FieldType.h"

namespace dv {

class Engine;

// Reads a value of the running scene by path, through the type registry:
//   [ObjectPath/]Component.field[.field…]   fields of records and referenced
//                                             objects or components, list indices, "count"
//   Holder.field                              a registered static holder
// Used by the command line's --query and by tests.
class ObjectQuery {
 public:
  // The value as JSON, or null with `problem` set when the path leads nowhere.
  static Json Evaluate(Engine& engine, const std::string& path, std::string& problem);
};

}  // namespace dv
