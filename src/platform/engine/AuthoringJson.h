#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dv {

// Authoring JSON as every reader of it parses it: a LoadError "NAME: malformed JSON: ..."
// for any fault the parser finds (syntax, a number beyond a double such as 1e999), and
// for nesting deeper than kMaxDepth, which no real file needs and which would exhaust
// the stack of the readers that walk the tree.
class AuthoringJson {
 public:
  static constexpr int kMaxDepth = 64;

  static nlohmann::json Parse(std::string_view text, const std::string& name);
  static nlohmann::ordered_json ParseOrdered(std::string_view text, const std::string& name);
  // The line where nesting first goes deeper than kMaxDepth, or 0.
  static size_t TooDeepAt(std::string_view text);
};

}  // namespace dv
