/*
 * Holds the physics settings: layer names, the layer collision matrix, gravity and the stepping
 * values. FromText starts from the built-in defaults, overrides them key by key and throws
 * LoadError at the first problem, so a caller never gets half-read settings. The matrix has a row
 * of 32 bits per layer, and SetLayersCollide keeps it symmetric. Of chooses between the settings
 * file and the built-in defaults.
 */
#include "platform/physics/PhysicsSettings.h"

#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/engine/AssetLibrary.h"
#include "platform/engine/AuthoringJson.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/LoadError.h"

namespace dv {

namespace {

using Json = nlohmann::json;

// The position is the layer number, so "Water" is 4 and "Stone" is 9; an empty string leaves that
// layer unnamed.
const char* const kDefaultNames[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "", "Stone"};

[[noreturn]] void Bad(const std::string& path, const std::string& what) { throw LoadError(path + ": " + what); }

float Number(const Json& j, const std::string& path, const char* key) {
  if (!j.is_number()) Bad(path, std::string(key) + ": expected a number");
  try {
    return ReadFloat(j);
  } catch (const FieldError& e) {
    // Rethrows as a LoadError, so that the message names the file and the key.
    Bad(path, std::string(key) + ": " + e.what());
  }
}

int Count(const Json& j, const std::string& path, const char* key, int min, int max) {
  // Compared as 64 bits, before narrowing to int could wrap a large value into the range. A number
  // written as 8.0 is a float to the JSON library and is refused.
  if (!j.is_number_integer() || j.get<int64_t>() < min || j.get<int64_t>() > max)
    Bad(path, std::string(key) + ": expected an integer in " + std::to_string(min) + ".." + std::to_string(max));
  return j.get<int>();
}

}  // namespace

PhysicsSettings::PhysicsSettings() {
  for (size_t i = 0; i < std::size(kDefaultNames); ++i) layerNames[i] = kDefaultNames[i];
  // All layers collide with each other until a pair is cleared.
  collisionMatrix.fill(0xFFFFFFFFu);
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
  // Layers out of range are ignored, which keeps both the index and the shift valid.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (collide) {
    collisionMatrix[a] |= 1u << b;
    collisionMatrix[b] |= 1u << a;
  } else {
    // Clearing 4 and 9 clears bit 9 of row 4 and bit 4 of row 9, so either row gives the same
    // answer.
    collisionMatrix[a] &= ~(1u << b);
    collisionMatrix[b] &= ~(1u << a);
  }
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
  // Without this, an empty name would match the first unnamed layer, which is 3 in the built-in
  // list.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layerNames[i] == name) return i;
  return -1;
}

std::shared_ptr<PhysicsSettings> PhysicsSettings::FromText(const std::string& text, const std::string& path) {
  Json doc = AuthoringJson::Parse(text, path);
  if (!doc.is_object()) Bad(path, "expected an object");
  auto s = std::make_shared<PhysicsSettings>();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = *it;
    if (key == "gravity") {
      if (!v.is_array() || v.size() != 2) Bad(path, "gravity: expected [x, y]");
      s->gravity = {Number(v[0], path, "gravity"), Number(v[1], path, "gravity")};
    } else if (key == "fixedStep") {
      s->fixedStep = Number(v, path, "fixedStep");
      // Written as a negated range so that NaN, which fails every comparison, is refused too.
      if (!(s->fixedStep >= 0.001f && s->fixedStep <= 0.5f)) Bad(path, "fixedStep: expected seconds in 0.001..0.5");
    } else if (key == "velocityIterations") {
      s->velocityIterations = Count(v, path, "velocityIterations", 1, 100);
    } else if (key == "positionIterations") {
      s->positionIterations = Count(v, path, "positionIterations", 1, 100);
    } else if (key == "layers") {
      if (!v.is_array() || v.size() > kLayerCount) Bad(path, "layers: expected a list of at most 32 names");
      // The list replaces the built-in names as a whole: two names leave the other 30 layers
      // unnamed. Clearing first also means the duplicate check below sees just the names from this
      // list.
      s->layerNames.fill("");
      for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string()) Bad(path, "layers: [" + std::to_string(i) + "]: expected a name");
        std::string name = v[i].get<std::string>();
        // Reserved, because ignoreCollisions reads "*" as every layer.
        if (name == "*") Bad(path, "layers: [" + std::to_string(i) + "]: \"*\" is not a layer name");
        if (!name.empty() && s->NameToLayer(name) >= 0) Bad(path, "layers: " + Quote(name) + " is named twice");
        s->layerNames[i] = std::move(name);
      }
    } else if (key != "ignoreCollisions") {
      Bad(path, "unknown key " + Quote(key));
    }
  }
  // Pairs are read after the names, whatever the order of the keys.
  if (doc.contains("ignoreCollisions")) {
    const Json& list = doc["ignoreCollisions"];
    if (!list.is_array()) Bad(path, "ignoreCollisions: expected a list of [layer, layer] pairs");
    auto layerOf = [&](const Json& j, size_t i) -> int {
      std::string where = "ignoreCollisions: [" + std::to_string(i) + "]: ";
      if (j.is_number_integer()) {
        int64_t n = j.get<int64_t>();
        if (n < 0 || n >= kLayerCount) Bad(path, where + "layer " + std::to_string(n) + " is outside 0..31");
        return static_cast<int>(n);
      }
      if (!j.is_string()) Bad(path, where + "expected a layer name or number");
      std::string name = j.get<std::string>();
      // -1 stands for every layer here. NameToLayer also returns -1, for an unknown name, so that
      // case must throw below rather than pass as the wildcard.
      if (name == "*") return -1;
      int layer = s->NameToLayer(name);
      if (layer < 0) Bad(path, where + "no layer is named " + Quote(name));
      return layer;
    };
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& pair = list[i];
      if (!pair.is_array() || pair.size() != 2) Bad(path, "ignoreCollisions: [" + std::to_string(i) + "]: expected [layer, layer]");
      int a = layerOf(pair[0], i), b = layerOf(pair[1], i);
      // A wildcard side matches every index and a plain layer just its own: ["Water", "*"] with
      // the built-in names clears layer 4 against all 32, itself included, while [4, 9] clears a
      // single pair.
      for (int x = 0; x < kLayerCount; ++x)
        for (int y = 0; y < kLayerCount; ++y)
          if ((a < 0 || a == x) && (b < 0 || b == y)) s->SetLayersCollide(x, y, false);
    }
  }
  return s;
}

AssetRef<PhysicsSettings> PhysicsSettings::Of(AssetLibrary& assets) {
  if (assets.Exists(kPath)) return assets.Load<PhysicsSettings>(kPath);
  // Built on the first call that finds no file, then shared by later ones; it is const, so no
  // holder can change it for the others.
  static const auto builtIn = std::make_shared<const PhysicsSettings>();
  return AssetRef<PhysicsSettings>(builtIn);
}

}  // namespace dv
