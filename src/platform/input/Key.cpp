/*
 * Converts keys to names and back, and publishes the names as enum information. Letters, digits
 * and function keys are computed from their distance to the first key of their group, so each
 * group must stay contiguous and in order in the enum.
 */
#include "platform/input/Key.h"

namespace dv {

namespace {
// Indexed directly by key value from None to Right, so the order must match the enum.
const char* const kFixedNames[] = {"None", "Escape", "Space", "Return", "Tab", "Backspace", "BackQuote",
                                   "Up",   "Down",   "Left",  "Right"};
}

std::string KeyName(Key key) {
  int k = static_cast<int>(key);
  if (k >= 0 && k <= static_cast<int>(Key::Right)) return kFixedNames[k];
  if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + (k - static_cast<int>(Key::A))));
  if (key >= Key::Alpha0 && key <= Key::Alpha9) return "Alpha" + std::to_string(k - static_cast<int>(Key::Alpha0));
  if (key >= Key::F1 && key <= Key::F12) return "F" + std::to_string(k - static_cast<int>(Key::F1) + 1);
  return "None";
}

// Starts at 1, since "None" ends in the same result as an unknown name. "7" and "Alpha7" give the
// same key, though KeyName writes only the long form.
Key KeyFromName(std::string_view name) {
  for (int k = 1; k <= static_cast<int>(Key::Right); ++k)
    if (name == kFixedNames[k]) return static_cast<Key>(k);
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
  if (name.size() == 6 && name.substr(0, 5) == "Alpha" && name[5] >= '0' && name[5] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[5] - '0'));
  // A lone "F" has already matched as a letter. For "F12", n becomes 1 and then 12, which is F1 +
  // 11; "F0" and "F13" fall through to None.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return Key::None;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  }
  return Key::None;
}

}  // namespace dv

const dv::EnumInfo& dv::EnumTraits<dv::Key>::Info() {
  // Built on the first call and shared afterwards. Count is the loop's bound and gets no entry.
  static const EnumInfo info = [] {
    EnumInfo i{"Key", {}};
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) i.members.emplace_back(KeyName(static_cast<Key>(k)), k);
    return i;
  }();
  return info;
}
