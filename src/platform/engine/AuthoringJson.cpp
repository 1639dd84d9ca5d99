/*
 * Parses authoring text into plain or ordered JSON through one checked path: TooDeepAt scans the
 * raw characters first, and only text within the depth limit reaches the library's parser, whose
 * exceptions are rethrown as a LoadError that begins with the caller's name for the text.
 */
#include "platform/engine/AuthoringJson.h"

#include "platform/engine/LoadError.h"

namespace dv {

size_t AuthoringJson::TooDeepAt(std::string_view text) {
  int depth = 0;
  size_t line = 1;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With kMaxDepth at 64, a 64th open bracket passes and the 65th returns its line; brackets
      // inside strings are not counted.
      if (++depth > kMaxDepth) return line;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return 0;
}

namespace {

template <class J>
J ParseChecked(std::string_view text, const std::string& name) {
  if (size_t line = AuthoringJson::TooDeepAt(text))
    throw LoadError(name + ": malformed JSON: nested deeper than " + std::to_string(AuthoringJson::kMaxDepth) +
                    " levels at line " + std::to_string(line));
  try {
    return J::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw LoadError(name + ": " + MalformedJson(e));
  }
}

}  // namespace

nlohmann::json AuthoringJson::Parse(std::string_view text, const std::string& name) {
  return ParseChecked<nlohmann::json>(text, name);
}

nlohmann::ordered_json AuthoringJson::ParseOrdered(std::string_view text, const std::string& name) {
  return ParseChecked<nlohmann::ordered_json>(text, name);
}

}  // namespace dv
