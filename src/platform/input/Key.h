#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/FieldTypes.h"

namespace dv {

// Keys the game reads. Escape is also the platform's back key (a phone's back
// button arrives as Escape).
enum class Key : int32_t {
  None = 0,
  Escape, Space, Return, Tab, Backspace, BackQuote,
  Up, Down, Left, Right,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// Script and scene-file names: "Escape", "Space", "A", "7" (or "Alpha7"), "F1".
// Key::None when the name is unknown.
Key KeyFromName(std::string_view name);
std::string KeyName(Key key);

}  // namespace dv

template <>
struct dv::EnumTraits<dv::Key> {
  static const ::dv::EnumInfo& Info();
};
