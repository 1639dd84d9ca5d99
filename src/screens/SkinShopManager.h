#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "screens/SpriteHero.h"

namespace dv {
class ButtonWidget;
class PanelAnimator;
class SkeletonWidget;
class TextWidget;
}  // namespace dv

class MenuController;
class SkinShopItem;
struct HeroData;

// The skin shop popup: a grid with one item per hero, a preview figure wearing the
// tapped skin, its price, and the way to own it (coins, or the daily gift).
class SkinShopManager : public dv::Component {
 public:
  dv::Ref<dv::PanelAnimator> anim;
  std::vector<SpriteHero> spriteHero;
  dv::Ref<MenuController> menuController;
  dv::Ref<dv::SkeletonWidget> saPlayer;
  std::vector<dv::Ref<SkinShopItem>> skinShopItem;
  dv::Ref<dv::TextWidget> txtPrice;
  dv::Ref<dv::TextWidget> txtCurCoin;
  dv::Ref<dv::ButtonWidget> btnBuyNow;
  dv::Ref<dv::ButtonWidget> btnDailyReward;
  int currentClickHero = 0;

  void DisplayBegin();
  void Init();
  void ChangeSkin(const std::string& skinName);
  // Dresses a figure in one skin through a new composed skin; false when it has none of that name.
  static bool Dress(dv::SkeletonWidget& figure, const std::string& skinName);
  void DisplaySelect();
  void BtnUnlock();
  void OnHideShop();
  // Owns hero `index` for good (the daily gift's prize): through its item when the grid
  // shows it, else straight in the store; saved at once. False for a hero not in the list.
  bool UnlockHero(int index);

  // Item i can be shown: its hero, icons, ownership record and preview skin all exist.
  // An item that fails is left out of the grid; author verify names why.
  bool Shows(size_t item) const;
  void ShowPurchaseButtons(bool buy, bool dailyReward);

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void ShowCoins();

  int shownCoin_ = -1;
};
