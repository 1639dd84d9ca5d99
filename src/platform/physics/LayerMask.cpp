/*
 * Converts between layer names and mask bits. The static functions look names up in the running
 * engine's settings, while reading a field uses the settings found through the read context's
 * assets, so it needs no running engine. Write gives the plain integer, so a mask read from a list
 * of names is written back as a number.
 */
#include "platform/physics/LayerMask.h"

#include "platform/engine/AssetLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"

namespace dv {

namespace {

const PhysicsSettings& RunningSettings() {
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("no engine is running");
  return PhysicsWorld::Of(*engine).settings();
}

}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  const PhysicsSettings& settings = RunningSettings();
  LayerMask mask;
  for (std::string_view name : names) {
    int layer = settings.NameToLayer(name);
    // The test comes before the shift, since shifting by -1 is undefined.
    if (layer < 0)
      Log::Warning("LayerMask: no layer is named \"" + std::string(name) + "\"");
    else
      mask.value |= 1u << layer;
  }
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return RunningSettings().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) {
  // Tested before the engine is looked up, so a layer out of range gives an empty name even when
  // no engine runs.
  if (layer < 0 || layer >= PhysicsSettings::kLayerCount) return {};
  return RunningSettings().layerNames[layer];
}

void FieldTraits<LayerMask>::Read(const Json& j, void* v, ReadContext& context) const {
  auto& mask = *static_cast<LayerMask*>(v);
  if (j.is_number()) {
    // Both -1 and 4294967295 mean every layer.
    int64_t n = ReadInteger(j, INT32_MIN, UINT32_MAX);
    // The cast wraps modulo 2^32, so -1 becomes 0xFFFFFFFF; 5 selects layers 0 and 2.
    mask = LayerMask(static_cast<uint32_t>(n));
    return;
  }
  if (!j.is_array()) throw FieldError("expected a mask integer or a list of layer names, got " + JsonKind(j));
  AssetRef<PhysicsSettings> settings;
  // Bits gather here and reach the mask after the last item, so a bad item throws and leaves the
  // field as it was. With the built-in names, ["Water", 0] gives 16 | 1 = 17.
  uint32_t bits = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& item = j[i];
    std::string where = "[" + std::to_string(i) + "]: ";
    if (item.is_number()) {
      int64_t layer = 0;
      try {
        layer = ReadInteger(item, 0, 31);
      } catch (const FieldError& e) {
        throw FieldError(where + e.what());
      }
      bits |= 1u << layer;
    } else if (item.is_string()) {
      // Settings are fetched at the first name and kept for the rest; a list of numbers alone
      // never needs them.
      if (!settings) {
        try {
          settings = PhysicsSettings::Of(context.Assets());
        } catch (const std::runtime_error& e) {
          throw FieldError(e.what());
        }
      }
      int layer = settings->NameToLayer(item.get_ref<const std::string&>());
      if (layer < 0) throw FieldError(where + "no layer is named \"" + item.get<std::string>() + "\"");
      bits |= 1u << layer;
    } else {
      throw FieldError(where + "expected a layer name or number, got " + JsonKind(item));
    }
  }
  mask = LayerMask(bits);
}

Json FieldTraits<LayerMask>::Write(const void* v) const { return static_cast<const LayerMask*>(v)->value; }

}  // namespace dv
