#pragma once
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace dv {

// Composite formatting: positional holes ("{0}", "{1}") filled with the
// arguments' text; "{{" and "}}" are braces. A hole whose argument is missing, or
// that cannot be read, is kept as written, so a wrong format never fails a log line.
std::string FormatText(std::string_view format, const std::vector<std::string>& args);

// The default text of a value: shortest round-trip form for floats, digits for integers.
inline std::string TextOf(const std::string& s) { return s; }
inline std::string TextOf(std::string_view s) { return std::string(s); }
inline std::string TextOf(const char* s) { return s ? s : ""; }
inline std::string TextOf(bool b) { return b ? "True" : "False"; }
// The shortest %g text that reads back as the same value: for a C++ library
// without floating-point to_chars (the browser build's).
std::string ShortestText(double value, bool asFloat);

template <class T>
  requires std::is_arithmetic_v<T>
std::string TextOf(T value) {
#if !defined(__cpp_lib_to_chars) && defined(_LIBCPP_VERSION)
  if constexpr (std::is_floating_point_v<T>) {
    return ShortestText(static_cast<double>(value), std::is_same_v<T, float>);
  } else
#endif
  {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
  }
}

}  // namespace dv
