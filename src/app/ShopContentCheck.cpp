/*
 * Checks that the skin shops in a scene agree with its hero list. Check first walks all the roots
 * to gather the list and the shops, and only then compares them, so their order in the scene does
 * not matter. Every mismatch goes through Fault, which prints it and makes the final result false.
 */
#include "app/ShopContentCheck.h"

#include <ostream>

#include "persistence/DataController.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/SkeletonWidget.h"
#include "platform/engine/SceneObject.h"
#include "screens/SkinShopItem.h"
#include "screens/SkinShopManager.h"

namespace dv {

namespace {
template <class F>
void Walk(SceneObject& object, F&& visit) {
  visit(object);
  for (const auto& child : object.children()) Walk(*child, visit);
}
}  // namespace

bool ShopContentCheck::Check(const std::vector<std::unique_ptr<SceneObject>>& roots) {
  const HeroData* heroes = nullptr;
  std::vector<std::pair<std::string, const SkinShopManager*>> shops;
  for (const auto& root : roots)
    Walk(*root, [&](SceneObject& o) {
      // If several objects carry a DataController, the last one walked supplies the list.
      if (const DataController* data = o.GetComponent<DataController>()) heroes = &data->heroData;
      if (const SkinShopManager* shop = o.GetComponent<SkinShopManager>()) shops.emplace_back(o.Path(), shop);
    });
  for (const auto& [path, shop] : shops) {
    if (!heroes) Fault(path + ": the skin shop has no hero list (no DataController in the file)");
    else CheckShop(path, *shop, *heroes);
  }
  // Nothing sets ok_ back to true, so a second Check on the same object still returns false after
  // an earlier fault.
  return ok_;
}

void ShopContentCheck::CheckShop(const std::string& path, const SkinShopManager& shop, const HeroData& heroes) {
  size_t count = heroes.infos.size();
  // Four icons for five heroes print as "4 entries for 5 heroes".
  auto counted = [&](const char* field, size_t size) {
    if (size != count)
      Fault(path + ": SkinShopManager." + field + " has " + std::to_string(size) + " entries for " +
            std::to_string(count) + " heroes");
  };
  counted("spriteHero", shop.spriteHero.size());
  counted("skinShopItem", shop.skinShopItem.size());
  // Each loop runs to its own list's size, not to count, so a list of the wrong length is reported
  // above and never read past its end.
  for (size_t i = 0; i < shop.spriteHero.size(); ++i)
    if (!shop.spriteHero[i].complete())
      Fault(path + ": SkinShopManager.spriteHero[" + std::to_string(i) + "] needs a locked and an owned avatar");
  for (size_t i = 0; i < shop.skinShopItem.size(); ++i) {
    const SkinShopItem* item = shop.skinShopItem[i].Get();
    if (!item) Fault(path + ": SkinShopManager.skinShopItem[" + std::to_string(i) + "] is not a SkinShopItem");
    else if (item->index != static_cast<int>(i))
      Fault(path + ": SkinShopManager.skinShopItem[" + std::to_string(i) + "] shows hero " +
            std::to_string(item->index));
  }
  const SkeletonWidget* preview = shop.saPlayer.Get();
  if (!preview || !preview->skeletonDataAsset) {
    // Without a skeleton no skin can be looked up, so the hero loop below, price test included, is
    // skipped for this shop.
    Fault(path + ": SkinShopManager.saPlayer has no skeleton data to preview the skins");
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const HeroData::Info& hero = heroes.infos[i];
    std::string entry = "hero " + std::to_string(i) + " (" + hero.itemName + ")";
    if (!preview->skeletonDataAsset->FindSkin(hero.nameSkin))
      Fault(path + ": " + entry + " wears skin \"" + hero.nameSkin + "\", which the preview's skeleton does not have");
    // A price of zero passes.
    if (hero.price < 0) Fault(path + ": " + entry + " has a negative price");
  }
}

void ShopContentCheck::Fault(const std::string& text) {
  err_ << name_ << ": " << text << "\n";
  ok_ = false;
}

}  // namespace dv
