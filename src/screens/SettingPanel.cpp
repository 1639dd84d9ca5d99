/*
 * Keeps four on/off switches in step with the flags in Utils. Each change flips its flag, redraws,
 * and then calls the matching Utils function; sound and music also have the SoundManager check
 * itself. Opening the popup redraws all the switches from the flags, so the panel holds no copy
 * that could go stale. Opening and closing are both played by the animator.
 */
#include "screens/SettingPanel.h"

#include <string>

#include "persistence/Utils.h"
#include "platform/anim/PanelAnimator.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/TextWidget.h"
#include "screens/SoundManager.h"

namespace {
// The two objects of a switch are shown in turn, never together: a true flag shows the first and
// hides the second. Either may be absent without affecting the other.
void ShowSwitch(const dv::Ref<dv::SceneObject>& on, const dv::Ref<dv::SceneObject>& off, bool flag) {
  if (dv::SceneObject* o = on.Get()) o->SetActive(flag);
  if (dv::SceneObject* o = off.Get()) o->SetActive(!flag);
}
}  // namespace

void SettingPanel::OnCreate() {
  // Authoring leaves the controller empty when it sits on the popup itself.
  if (!anim) anim = object().GetComponent<dv::PanelAnimator>();
}

void SettingPanel::OnEnable() {
  if (dv::PanelAnimator* a = anim.Get()) a->Play("PopupAnim");
  RefreshAll();
}

void SettingPanel::OnStart() {
  // The version cannot change while the app runs, so it is written here and not on each opening.
  if (dv::TextWidget* text = txtVersion.Get()) text->text = std::string("Version ") + dv::Application::version();
}

void SettingPanel::RefreshQuality() { ShowSwitch(gQualityOn, gQualityOff, Utils::useMediumImage); }
void SettingPanel::RefreshSound() { ShowSwitch(gSoundOn, gSoundOff, Utils::isSoundOn); }
void SettingPanel::RefreshMusic() { ShowSwitch(gMusicOn, gMusicOff, Utils::isMusicOn); }
void SettingPanel::RefreshVibrate() { ShowSwitch(gVibrateOn, gVibrateOff, Utils::isVibrateOn); }

void SettingPanel::RefreshAll() {
  RefreshQuality();
  RefreshSound();
  RefreshMusic();
  RefreshVibrate();
}

void SettingPanel::ChangeQuality() {
  Utils::useMediumImage = !Utils::useMediumImage;
  RefreshAll();
  Utils::SaveImageSeting();
}

void SettingPanel::ChangeSound() {
  Utils::isSoundOn = !Utils::isSoundOn;
  RefreshSound();
  Utils::ChangeSound();
  // CheckSound takes no argument, so the flag has to be flipped before this call; ChangeMusic
  // follows the same order.
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->CheckSound();
}

void SettingPanel::ChangeMusic() {
  Utils::isMusicOn = !Utils::isMusicOn;
  RefreshMusic();
  Utils::ChangeMusic();
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->CheckBGMusic();
}

void SettingPanel::ChangeVibrate() {
  Utils::isVibrateOn = !Utils::isVibrateOn;
  RefreshVibrate();
  Utils::ChangeVibrate();
}

// This only starts the closing animation. The popup is hidden when the event at its end reaches
// EventPopupDone::EventClosePopUp.
void SettingPanel::OnClose() {
  if (dv::PanelAnimator* a = anim.Get()) a->Play("PopUpAnimClose");
}

DV_COMPONENT(SettingPanel) {
  type.Field("txtVersion", &SettingPanel::txtVersion);
  type.Field("gQualityOn", &SettingPanel::gQualityOn);
  type.Field("gQualityOff", &SettingPanel::gQualityOff);
  type.Field("gSoundOn", &SettingPanel::gSoundOn);
  type.Field("gSoundOff", &SettingPanel::gSoundOff);
  type.Field("gMusicOn", &SettingPanel::gMusicOn);
  type.Field("gMusicOff", &SettingPanel::gMusicOff);
  type.Field("gVibrateOn", &SettingPanel::gVibrateOn);
  type.Field("gVibrateOff", &SettingPanel::gVibrateOff);
  type.Field("anim", &SettingPanel::anim);
  type.Method("ChangeQuality", &SettingPanel::ChangeQuality);
  type.Method("ChangeSound", &SettingPanel::ChangeSound);
  type.Method("ChangeMusic", &SettingPanel::ChangeMusic);
  type.Method("ChangeVibrate", &SettingPanel::ChangeVibrate);
  type.Method("OnClose", &SettingPanel::OnClose);
}
