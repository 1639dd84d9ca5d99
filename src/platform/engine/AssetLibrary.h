#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/engine/Asset.h"
#include "platform/engine/LoadError.h"

namespace dv {

// The assets folder: safe paths inside it, file text, and assets loaded once each.
// An asset type T provides `static std::shared_ptr<T> FromText(const std::string& text,
// const std::string& path)`, throwing LoadError on bad data.
class AssetLibrary {
 public:
  explicit AssetLibrary(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  // The file name on disk of an asset path; throws LoadError for a path that leaves the folder.
  std::string Resolve(const std::string& path) const;
  bool Exists(const std::string& path) const;
  // Throws LoadError naming the path when the file cannot be read.
  std::string ReadText(const std::string& path) const;

  template <class T>
  AssetRef<T> Load(const std::string& path) {
    auto key = std::make_pair(std::type_index(typeid(T)), path);
    auto found = cache_.find(key);
    if (found != cache_.end()) return AssetRef<T>(std::static_pointer_cast<const T>(found->second));
    std::shared_ptr<T> asset;
    try {
      asset = T::FromText(ReadText(path), path);
    } catch (const LoadError&) {
      throw;
    } catch (const std::exception& e) {
      throw LoadError(path + ": " + e.what());
    }
    static_cast<Asset&>(*asset).path_ = path;
    cache_[key] = asset;
    return AssetRef<T>(std::move(asset));
  }

 private:
  std::string root_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const Asset>> cache_;
};

}  // namespace dv
