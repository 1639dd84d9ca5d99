#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace dv {
class PanelAnimator;
class TextWidget;
}  // namespace dv

class AchievmentPanel;
class CastlePanel;
class DailyGiftPanel;
class SettingPanel;
class SkinShopManager;

// The menu scene's controller: level, coins and badges, the popups' buttons, Play,
// free coins and the store links. The play scene leaves it two requests before it
// loads the menu: open the achievements, or the castle.
class MenuController : public dv::Component {
 public:
  static inline dv::Ref<MenuController> instance;

  dv::Ref<SettingPanel> _settingPanel;
  dv::Ref<DailyGiftPanel> _dailyGiftPanel;
  dv::Ref<SkinShopManager> shopManager;
  dv::Ref<AchievmentPanel> achievementPanel;
  dv::Ref<dv::SceneObject> loadingPanel;
  bool animLoading = false;
  dv::Ref<dv::PanelAnimator> playAnimLoading;
  dv::Ref<CastlePanel> castlePanel;
  dv::Ref<dv::SceneObject> warningAchievement, warningDailyReward;
  static inline bool openAchievement = false;
  static inline bool openCastle = false;
  dv::Ref<dv::SceneObject> msgAlert;
  dv::Ref<dv::TextWidget> txtCurLevel, coinTxt;
  dv::Ref<dv::SceneObject> RewardPanel, GotCoinPanel, NoAdsPanel, OpenAppLoadingPanel;
  static inline bool Once = false;

  void LoadScenePlay();
  void ShowSetting();
  void ShowSkinShop();
  void ShowDailyReward();
  void OpenAchievement(bool open);
  void BtnShowCastle();
  void FreeCoins();
  void MoreApps();
  void RateApp();
  void RewadPanelOpenClose();
  void GotPanelOpen();
  void GotCoinPanelClosed();
  void NoAdsPanelOpen();
  void NoAdsPanelClose();
  void SoundClickButton();
  void OnUpdateCoin();
  void CheckShowDailyGift();
  void CheckDisplayWarningAchievement();

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  dv::Routine IEUpdateCoinAfterEnable();
  void ShowCastleBadge();
};
