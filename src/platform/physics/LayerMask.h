#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/engine/FieldTypes.h"

namespace dv {

// A set of the 32 layers, one bit per layer. Queries take one; a field of this type
// reads from JSON as an integer (-1 is every layer) or a list of layer names and numbers.
struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t bits) : value(bits) {}  // NOLINT: a mask is its bits

  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  static constexpr LayerMask Layer(int layer) { return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask(); }

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  constexpr bool operator==(const LayerMask&) const = default;

  // By the layer names of the running engine's physics settings. An unknown name
  // adds nothing (and is logged).
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer.
  static std::string LayerToName(int layer);
};

template <>
struct FieldTraits<LayerMask> : PlainFieldType<LayerMask> {
  std::string Name() const override { return "layer mask"; }
  void Read(const Json& json, void* value, ReadContext& context) const override;
  Json Write(const void* value) const override;
};

}  // namespace dv
