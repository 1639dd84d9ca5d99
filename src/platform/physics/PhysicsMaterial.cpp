#include "platform/physics/PhysicsMaterial.h"

#include <nlohmann/json.hpp>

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
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error&) {
    throw LoadError(path + ": malformed JSON");
  }
  if (!doc.is_object()) throw LoadError(path + ": expected { \"friction\": F, \"bounciness\": B }");
  auto m = std::make_shared<PhysicsMaterial>();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    float* slot = it.key() == "friction" ? &m->friction : it.key() == "bounciness" ? &m->bounciness : nullptr;
    if (!slot) throw LoadError(path + ": unknown key \"" + it.key() + "\"");
    if (!it->is_number() || it->get<double>() < 0)
      throw LoadError(path + ": " + it.key() + ": expected a number of at least 0");
    *slot = it->get<float>();
  }
  return m;
}

}  // namespace dv
