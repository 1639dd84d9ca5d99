/*
 * Runs the menu scene. On start it loads the saved game, fills in the labels and badges, prepares
 * the shop and the castle, and then serves the requests left in static flags by the play scene.
 * After that, each update rewrites the coin label and the castle badge from shared values in Utils
 * and DataParam, so code that changes the balance need not notify the menu. Play only starts an
 * animation, whose events carry on to the scene load.
 */
#include "screens/MenuController.h"

#include <string>

#include "ads/AdsManager.h"
#include "ads/Config.h"
#include "ads/MainThreadQueue.h"
#include "persistence/DataController.h"
#include "persistence/DataParam.h"
#include "persistence/Utils.h"
#include "platform/anim/PanelAnimator.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/TextWidget.h"
#include "screens/AchievmentPanel.h"
#include "screens/CastlePanel.h"
#include "screens/DailyGiftPanel.h"
#include "screens/SettingPanel.h"
#include "screens/SkinShopManager.h"
#include "screens/SoundManager.h"

namespace {
void Show(const dv::Ref<dv::SceneObject>& object, bool shown) {
  if (dv::SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void MenuController::OnCreate() {
  // A controller that is already registered keeps its place; a later one does not replace it.
  if (!instance) instance = this;
}

void MenuController::OnEnable() { StartRoutine(IEUpdateCoinAfterEnable()); }

dv::Routine MenuController::IEUpdateCoinAfterEnable() {
  co_await dv::Wait(0.2);
  OnUpdateCoin();
}

void MenuController::OnStart() {
  // The open-app cover comes once per run; its loading bar hides it.
  if (!Once) {
    Show(OpenAppLoadingPanel, true);
    Once = true;
  }
  // Loading comes before the level label, which shows the loaded index.
  Utils::LoadGameData();
  // The index counts from zero, so 0 reads "LEVEL 1". The LL suffix widens the sum, so even the
  // largest int index cannot overflow.
  if (dv::TextWidget* label = txtCurLevel.Get()) label->text = "LEVEL " + std::to_string(Utils::LEVEL_INDEX + 1LL);
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBackgroundMusic();
  CheckShowDailyGift();
  CheckDisplayWarningAchievement();
  if (SkinShopManager* shop = shopManager.Get()) shop->DisplayBegin();
  if (CastlePanel* castle = castlePanel.Get()) castle->DisplayBegin();
  if (SkinShopManager* shop = shopManager.Get()) shop->Init();
  // These flags are static, so they survive the change of scene. Each is cleared once served;
  // otherwise the panel would open again on the next visit to the menu.
  if (openAchievement) {
    OpenAchievement(true);
    openAchievement = false;
  }
  if (openCastle) {
    BtnShowCastle();
    openCastle = false;
  }
}

void MenuController::OnUpdate() {
  OnUpdateCoin();
  ShowCastleBadge();
  // The back key leaves at once; the quit itself tells every component the app pauses.
  if (dv::Input::GetKeyDown(dv::Key::Escape)) dv::Application::Quit();
}

// The badge is hidden first and comes back only if the next piece exists and is affordable. With
// prices 100 and 250 and step 1, 250 coins show it and 249 do not; step 2 is past the list and
// leaves it hidden.
void MenuController::ShowCastleBadge() {
  Show(msgAlert, false);
  CastlePanel* castle = castlePanel.Get();
  if (!castle) return;
  // Past the last piece there is no next price, and nothing to afford.
  if (castle->Complete()) return;
  int step = DataParam::currentLevelCastle;
  if (step < 0 || step >= static_cast<int>(castle->prices.size())) return;
  if (Utils::currentCoin >= castle->prices[static_cast<size_t>(step)]) Show(msgAlert, true);
}

void MenuController::OnUpdateCoin() {
  if (dv::TextWidget* text = coinTxt.Get()) text->text = std::to_string(Utils::currentCoin);
  // The save does not depend on the label, so the balance is stored even when no text widget is
  // set.
  Utils::SaveCoin();
}

void MenuController::LoadScenePlay() {
  // From here on the settings, shop, gift and achievement buttons are refused, so none of those
  // panels opens over the loading animation.
  animLoading = true;
  // No scene is loaded here: events in this animation reach EventPopupDone, which raises the cover
  // and loads the play scene.
  if (dv::PanelAnimator* anim = playAnimLoading.Get()) anim->Play("loadingprocessAnim");
  SoundManager::PlayIfAny(&SoundManager::btnStart);
}

void MenuController::ShowSetting() {
  if (animLoading) return;
  if (SettingPanel* panel = _settingPanel.Get()) panel->object().SetActive(true);
}

void MenuController::ShowSkinShop() {
  if (animLoading) return;
  SkinShopManager* shop = shopManager.Get();
  if (!shop) return;
  shop->object().SetActive(true);
  DataController* data = DataController::instance.Get();
  if (!data) return;
  const auto& heroes = data->heroData.infos;
  int hero = DataParam::currentHero;
  // An earlier visit may have left a merely clicked skin on the preview, so opening the shop puts
  // the worn hero back on it. An index outside the hero list leaves the preview as it is.
  if (hero >= 0 && hero < static_cast<int>(heroes.size())) shop->ChangeSkin(heroes[static_cast<size_t>(hero)].nameSkin);
}

void MenuController::ShowDailyReward() {
  if (animLoading) return;
  DailyGiftPanel* gift = _dailyGiftPanel.Get();
  if (!gift) return;
  gift->object().SetActive(true);
  // Opening the calendar is enough to clear the mark, whether or not the gift is then claimed.
  Show(warningDailyReward, false);
}

void MenuController::OpenAchievement(bool open) {
  if (animLoading) return;
  AchievmentPanel* panel = achievementPanel.Get();
  if (!panel) return;
  // The mark goes for either value of open, but stays if the panel is absent or loading has begun.
  Show(warningAchievement, false);
  panel->OpenMe(open);
}

void MenuController::BtnShowCastle() {
  if (CastlePanel* castle = castlePanel.Get()) castle->object().SetActive(true);
}

void MenuController::FreeCoins() {
  MainThreadQueue* queue = MainThreadQueue::wkr.Get();
  if (!queue) return;
  // The jobs and the reward callback run later, when the menu may be gone. They hold a Ref and ask
  // it again at each stage instead of keeping a raw pointer.
  dv::Ref<MenuController> self(this);
  // Free coins pass through three stages: a queued job checks that an ad is loaded, a second
  // queued job shows it, and the reward callback pays. Without a loaded ad the first stage ends in
  // the "no ads" panel and nothing is paid.
  queue->AddJob([self] {
    MenuController* menu = self.Get();
    AdsManager* ads = AdsManager::Instance();
    if (!menu) return;
    if (!ads || !ads->IsRewardLoaded()) {
      menu->NoAdsPanelOpen();
      return;
    }
    if (MainThreadQueue* again = MainThreadQueue::wkr.Get())
      again->AddJob([self] {
        // The facade is fetched anew, because this job runs after the one that checked it.
        if (AdsManager* facade = AdsManager::Instance())
          facade->ShowReward([self] {
            // The payment does not need the menu: 1000 coins are added and progress is saved
            // first, and only the confirmation panel depends on the menu still being there. A
            // plain += could overflow near the limit of the balance's type.
            Utils::currentCoin = dv::SaturatingAdd(Utils::currentCoin, 1000);
            Utils::SaveCoin();
            DataController::SaveProgress();
            if (MenuController* m = self.Get()) m->GotPanelOpen();
          });
      });
  });
}

void MenuController::MoreApps() { dv::Application::OpenURL(Config::developerLink); }

void MenuController::RateApp() { dv::Application::OpenURL(Config::storeLinkPrefix + Config::appID); }

// One call opens a hidden panel and closes a shown one. The shop's buy button also comes here when
// the player has too few coins.
void MenuController::RewadPanelOpenClose() {
  dv::SceneObject* panel = RewardPanel.Get();
  if (!panel) return;
  // Popups that send the player here (the castle, the shop) may sit later in the canvas.
  if (!panel->activeSelf()) panel->SetAsLastSibling();
  panel->SetActive(!panel->activeSelf());
}

void MenuController::GotPanelOpen() { Show(GotCoinPanel, true); }

void MenuController::GotCoinPanelClosed() {
  if (dv::SceneObject* panel = GotCoinPanel.Get()) panel->SetActive(!panel->activeSelf());
}

void MenuController::NoAdsPanelOpen() { Show(NoAdsPanel, true); }
void MenuController::NoAdsPanelClose() { Show(NoAdsPanel, false); }

void MenuController::SoundClickButton() { SoundManager::PlayIfAny(&SoundManager::acClick); }

// This only raises the mark and never lowers it; ShowDailyReward does that.
void MenuController::CheckShowDailyGift() {
  if (!Utils::IsClaimReward()) Show(warningDailyReward, true);
}

void MenuController::CheckDisplayWarningAchievement() {
  DataController* data = DataController::instance.Get();
  // Unlike the gift mark, this one is set both ways, and it is hidden when there is no
  // DataController.
  Show(warningAchievement, data && data->CheckWarningAchievement());
}

DV_COMPONENT(MenuController) {
  type.Field("_settingPanel", &MenuController::_settingPanel);
  type.Field("_dailyGiftPanel", &MenuController::_dailyGiftPanel);
  type.Field("shopManager", &MenuController::shopManager);
  type.Field("achievementPanel", &MenuController::achievementPanel);
  type.Field("loadingPanel", &MenuController::loadingPanel);
  type.Field("animLoading", &MenuController::animLoading);
  type.Field("playAnimLoading", &MenuController::playAnimLoading);
  type.Field("castlePanel", &MenuController::castlePanel);
  type.Field("warningAchievement", &MenuController::warningAchievement);
  type.Field("warningDailyReward", &MenuController::warningDailyReward);
  type.Field("msgAlert", &MenuController::msgAlert);
  type.Field("txtCurLevel", &MenuController::txtCurLevel);
  type.Field("coinTxt", &MenuController::coinTxt);
  type.Field("RewardPanel", &MenuController::RewardPanel);
  type.Field("GotCoinPanel", &MenuController::GotCoinPanel);
  type.Field("NoAdsPanel", &MenuController::NoAdsPanel);
  type.Field("OpenAppLoadingPanel", &MenuController::OpenAppLoadingPanel);
  type.Method("LoadScenePlay", &MenuController::LoadScenePlay);
  type.Method("ShowSetting", &MenuController::ShowSetting);
  type.Method("ShowSkinShop", &MenuController::ShowSkinShop);
  type.Method("ShowDailyReward", &MenuController::ShowDailyReward);
  type.Method("OpenAchievement", &MenuController::OpenAchievement);
  type.Method("BtnShowCastle", &MenuController::BtnShowCastle);
  type.Method("FreeCoins", &MenuController::FreeCoins);
  type.Method("MoreApps", &MenuController::MoreApps);
  type.Method("RateApp", &MenuController::RateApp);
  type.Method("RewadPanelOpenClose", &MenuController::RewadPanelOpenClose);
  type.Method("GotPanelOpen", &MenuController::GotPanelOpen);
  type.Method("GotCoinPanelClosed", &MenuController::GotCoinPanelClosed);
  type.Method("NoAdsPanelOpen", &MenuController::NoAdsPanelOpen);
  type.Method("NoAdsPanelClose", &MenuController::NoAdsPanelClose);
  type.Method("SoundClickButton", &MenuController::SoundClickButton);
  type.Method("OnUpdateCoin", &MenuController::OnUpdateCoin);
  type.Method("CheckShowDailyGift", &MenuController::CheckShowDailyGift);
  type.Method("CheckDisplayWarningAchievement", &MenuController::CheckDisplayWarningAchievement);
}

// These values belong to the class rather than to one menu object, so they are registered apart
// from the component's fields.
DV_STATIC_HOLDER(MenuController) {
  holder.Field("openAchievement", &MenuController::openAchievement);
  holder.Field("openCastle", &MenuController::openCastle);
  holder.Field("Once", &MenuController::Once);
}
