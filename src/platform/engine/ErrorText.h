#pragma once
#include <string>
#include <string_view>

namespace dv {

// Outside text (a key, a name, a value) as it appears inside a message: control
// characters escaped, cut after `limit` bytes with "…"; Quote puts it in quotes.
std::string Shorten(std::string_view text, size_t limit = 60);
std::string Quote(std::string_view text, size_t limit = 60);

// A message as one line of at most about `limit` bytes: control characters escaped,
// the middle of a longer one left out so that its start (the file) and end (the
// reason) stay.
std::string OneLine(std::string_view text, size_t limit = 300);

}  // namespace dv
