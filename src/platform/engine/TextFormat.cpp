#include "platform/engine/TextFormat.h"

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
      if (format[k] < '0' || format[k] > '9' || index > 1000) read = false;
      else index = index * 10 + static_cast<size_t>(format[k] - '0');
    }
    if (read && index < args.size()) {
      out += args[index];
      i = close;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace dv
