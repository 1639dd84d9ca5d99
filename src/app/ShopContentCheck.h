#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class SkinShopManager;
struct HeroData;

namespace dv {

class SceneObject;

// What author verify reads in a scene with a skin shop: one icon pair and one grid item
// per hero of the scene's hero list, item i showing hero i, and every hero's skin in the
// preview's skeleton. The game leaves a faulty item out; this names it.
class ShopContentCheck {
 public:
  ShopContentCheck(std::string name, std::ostream& err) : name_(std::move(name)), err_(err) {}

  // One line on err per fault; false when there was any. A file without a shop passes.
  bool Check(const std::vector<std::unique_ptr<SceneObject>>& roots);

 private:
  void CheckShop(const std::string& path, const SkinShopManager& shop, const HeroData& heroes);
  void Fault(const std::string& text);

  std::string name_;
  std::ostream& err_;
  bool ok_ = true;
};

}  // namespace dv
