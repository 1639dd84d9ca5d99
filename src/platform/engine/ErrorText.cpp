/*
 * Turns outside text into something that fits a log or error message. Control characters are
 * escaped first, because escaping lengthens the text and the limits count escaped bytes. Both cuts
 * then step off UTF-8 continuation bytes, and the ellipsis comes on top of the limit.
 */
#include "platform/engine/ErrorText.h"

#include <algorithm>
#include <cstdio>

namespace dv {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A cut that does not split a UTF-8 sequence.
size_t CutBefore(std::string_view text, size_t at) {
  while (at > 0 && at < text.size() && Continuation(text[at])) --at;
  return at;
}

size_t CutAfter(std::string_view text, size_t at) {
  while (at < text.size() && Continuation(text[at])) ++at;
  return at;
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    // As unsigned, the bytes of a UTF-8 sequence are 0x80 or more and pass through unescaped.
    auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", u);
      out += code;
    } else {
      out += c;
    }
  }
}

}  // namespace

std::string Shorten(std::string_view text, size_t limit) {
  std::string escaped;
  // Only limit + 1 bytes, finishing a split character, are escaped: enough to tell that the text
  // is too long.
  AppendEscaped(escaped, text.substr(0, CutAfter(text, std::min(text.size(), limit + 1))));
  if (escaped.size() <= limit && text.size() <= limit) return escaped;
  escaped.resize(CutBefore(escaped, limit));
  return escaped + std::string(kEllipsis);
}

std::string Quote(std::string_view text, size_t limit) { return "\"" + Shorten(text, limit) + "\""; }

std::string OneLine(std::string_view text, size_t limit) {
  std::string escaped;
  AppendEscaped(escaped, text);
  if (escaped.size() <= limit) return escaped;
  // Limit 300 with 500 escaped bytes keeps 0..200 and 400..500.
  size_t head = CutBefore(escaped, limit * 2 / 3);
  size_t tail = CutAfter(escaped, escaped.size() - (limit - limit * 2 / 3));
  return escaped.substr(0, head) + std::string(kEllipsis) + escaped.substr(tail);
}

}  // namespace dv
