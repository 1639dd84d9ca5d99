#include "platform/engine/ComponentCast.h"

#include "platform/engine/TypeRegistry.h"

namespace dv::cast_detail {

Table MakeTable() {
  // Half as many slots again as there are types, rounded up to a power of two: types that
  // were never registered (a test's own) still find room.
  size_t types = TypeRegistry::Instance().typeCount();
  size_t slots = 16;
  while (slots < types + types / 2) slots *= 2;
  return Table{new Slot[slots], slots - 1};
}

}  // namespace dv::cast_detail
