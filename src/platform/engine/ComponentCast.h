#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/Component.h"

namespace dv {

namespace cast_detail {

struct Slot {
  const std::type_info* type = nullptr;
  std::ptrdiff_t offset = 0;
  bool is = false;
};

// The table of one target type on one thread; empty until its first use.
struct Table {
  Slot* slots = nullptr;
  size_t mask = 0;
};

// A table with room for every registered component type and then some, so that probes
// stay short. Made once per target type and thread, and kept for the thread's life.
Table MakeTable();

}  // namespace cast_detail

// dynamic_cast<T*> for components, answered from a per-T table by concrete type.
// The cast itself compares type names up the hierarchy, a cost every scene walk and
// component lookup paid for each component it passed. For one concrete type the
// offset from its Component part to its T part never changes, so it is kept.
template <class T>
T* ComponentCast(Component* c) {
  static_assert(std::is_base_of_v<Component, T>);
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    thread_local cast_detail::Table table;
    if (!table.slots) [[unlikely]]
      table = cast_detail::MakeTable();
    const std::type_info* type = &typeid(*c);
    size_t at = (reinterpret_cast<uintptr_t>(type) >> 4) & table.mask;
    for (size_t probe = 0; probe <= table.mask; ++probe, at = (at + 1) & table.mask) {
      cast_detail::Slot& e = table.slots[at];
      if (e.type == type) return e.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
      if (e.type) continue;
      T* t = dynamic_cast<T*>(c);
      e.type = type;
      e.is = t != nullptr;
      e.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
      return t;
    }
    return dynamic_cast<T*>(c);
  }
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace dv
