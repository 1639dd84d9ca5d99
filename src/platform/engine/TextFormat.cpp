/*
 * Fills numbered holes in a format string and writes floating-point values as short text.
 * FormatText scans once, so braces inside inserted arguments are not expanded again. ShortestText
 * works by trial, printing and reading back with growing precision.
 */
#include "platform/engine/TextFormat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dv {

std::string FormatText(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    size_t close = format.find('}', i);
    size_t index = 0;
    bool read = close != std::string_view::npos && close > i + 1;
    for (size_t k = i + 1; read && k < close; ++k) {
      // The bound on index keeps a long run of digits from overflowing it.
      if (format[k] < '0' || format[k] > '9' || index > 1000) read = false;
      else index = index * 10 + static_cast<size_t>(format[k] - '0');
    }
    if (read && index < args.size()) {
      out += args[index];
      i = close;
    } else {
      // Only the brace is copied here; the scan goes on with the character after it.
      out += c;
    }
  }
  return out;
}

std::string ShortestText(double value, bool asFloat) {
  // The fewest significant digits that read back as the value, then the shorter of
  // the fixed and the exponent form of them (fixed when equal), as to_chars writes.
  char exponentForm[40];
  int digits = 1;
  for (; digits <= 17; ++digits) {
    std::snprintf(exponentForm, sizeof exponentForm, "%.*e", digits - 1, value);
    double back = std::strtod(exponentForm, nullptr);
    if (asFloat ? static_cast<float>(back) == static_cast<float>(value) : back == value) break;
  }
  const char* e = std::strchr(exponentForm, 'e');
  int exponent = e ? std::atoi(e + 1) : 0;
  // For 1500000, digits is 2 and exponent 6, so decimals is -5 and is raised to 0. "1500000" and
  // "1.5e+06" both have 7 characters, so the fixed form wins.
  int decimals = digits - 1 - exponent;
  char fixedForm[400];
  std::snprintf(fixedForm, sizeof fixedForm, "%.*f", decimals > 0 ? decimals : 0, value);
  return std::strlen(fixedForm) <= std::strlen(exponentForm) ? fixedForm : exponentForm;
}

}  // namespace dv
