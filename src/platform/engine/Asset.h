#pragma once
#include <memory>
#include <string>

namespace dv {

// Authoring data loaded once by path (a sound clip, a physics material) and
// shared by everything that names it.
class Asset {
 public:
  virtual ~Asset() = default;
  // The path under the assets folder it was loaded from.
  const std::string& path() const { return path_; }

 private:
  friend class AssetLibrary;
  std::string path_;
};

// A field that names an asset by path; null when the field is empty.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::shared_ptr<const T> asset) : asset_(std::move(asset)) {}

  const T* Get() const { return asset_.get(); }
  explicit operator bool() const { return asset_ != nullptr; }
  const T* operator->() const { return asset_.get(); }
  const T& operator*() const { return *asset_; }
  const std::shared_ptr<const T>& shared() const { return asset_; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }

 private:
  std::shared_ptr<const T> asset_;
};

}  // namespace dv
