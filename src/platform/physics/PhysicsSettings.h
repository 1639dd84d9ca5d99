#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Asset.h"
#include "platform/engine/Vector.h"

namespace dv {

class AssetLibrary;

// The physics settings of a game (`config/physics.json`): gravity, the fixed step,
// solver iterations, the names of the 32 layers and which layers collide.
struct PhysicsSettings : Asset {
  static constexpr int kLayerCount = 32;
  static constexpr const char* kPath = "config/physics.json";

  Vector2 gravity{0.0f, -9.81f};
  float fixedStep = 0.02f;
  int velocityIterations = 8;
  int positionIterations = 3;
  // Empty for an unnamed layer.
  std::array<std::string, kLayerCount> layerNames;
  // Row a: the layers that layer a collides with (symmetric).
  std::array<uint32_t, kLayerCount> collisionMatrix;

  // The built-in values, the same as the shipped file's.
  PhysicsSettings();

  bool LayersCollide(int a, int b) const {
    return a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && ((collisionMatrix[a] >> b) & 1u);
  }
  void SetLayersCollide(int a, int b, bool collide);
  // -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;

  // Parses a settings file; throws LoadError naming the path and the key.
  //   { "gravity": [0, -9.81], "fixedStep": 0.02, "velocityIterations": 8, "positionIterations": 3,
  //     "layers": ["Default", "TransparentFX", ...],           (index = layer number, "" = unnamed)
  //     "ignoreCollisions": [["UI", "*"], ["Water", 9]] }       (pairs by name or number, "*" = every layer)
  static std::shared_ptr<PhysicsSettings> FromText(const std::string& text, const std::string& path);
  // The settings of an assets folder: its `config/physics.json`, loaded once, or the
  // built-in values when it has none. Throws LoadError when the file is malformed.
  static AssetRef<PhysicsSettings> Of(AssetLibrary& assets);
};

}  // namespace dv
