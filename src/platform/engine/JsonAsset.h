#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Asset.h"
#include "platform/engine/AuthoringJson.h"
#include "platform/engine/LoadError.h"

namespace dv {

// An authoring file read as plain JSON (a catalogue kept outside the scenes).
class JsonAsset : public Asset {
 public:
  nlohmann::json json;

  static std::shared_ptr<JsonAsset> FromText(const std::string& text, const std::string& path) {
    auto asset = std::make_shared<JsonAsset>();
    asset->json = AuthoringJson::Parse(text, path);
    return asset;
  }
};

}  // namespace dv
