/*
 * Makes surface materials from two numbers in code or from JSON text. Create raises negative
 * values to 0, whereas FromText throws on a value out of range. A key left out of the text keeps
 * its default.
 */
#include "platform/physics/PhysicsMaterial.h"

#include <nlohmann/json.hpp>

#include "platform/engine/AuthoringJson.h"
#include "platform/engine/LoadError.h"

namespace dv {

AssetRef<PhysicsMaterial> PhysicsMaterial::Create(float friction, float bounciness) {
  auto m = std::make_shared<PhysicsMaterial>();
  m->friction = friction < 0 ? 0 : friction;
  m->bounciness = bounciness < 0 ? 0 : bounciness;
  return AssetRef<PhysicsMaterial>(std::move(m));
}

std::shared_ptr<PhysicsMaterial> PhysicsMaterial::FromText(const std::string& text, const std::string& path) {
  using Json = nlohmann::json;
  Json doc = AuthoringJson::Parse(text, path);
  if (!doc.is_object()) throw LoadError(path + ": expected { \"friction\": F, \"bounciness\": B }");
  auto m = std::make_shared<PhysicsMaterial>();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // Picks the field the key writes to; null marks an unknown key.
    float* slot = it.key() == "friction" ? &m->friction : it.key() == "bounciness" ? &m->bounciness : nullptr;
    if (!slot) throw LoadError(path + ": unknown key " + Quote(it.key()));
    // The range is tested on the double, before narrowing to float: 1000 passes, 1000.5 does not.
    if (!it->is_number() || !(it->get<double>() >= 0 && it->get<double>() <= kMaxValue))
      throw LoadError(path + ": " + it.key() + ": expected a number in 0.." + std::to_string(int(kMaxValue)));
    *slot = it->get<float>();
  }
  return m;
}

}  // namespace dv
