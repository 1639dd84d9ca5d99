#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class PanelAnimator;
class TextWidget;
}  // namespace dv

// The settings popup: quality, sound, music and vibration switches, each stored the
// moment it flips, and the app's version.
class SettingPanel : public dv::Component {
 public:
  dv::Ref<dv::TextWidget> txtVersion;
  dv::Ref<dv::SceneObject> gQualityOn, gQualityOff, gSoundOn, gSoundOff, gMusicOn, gMusicOff, gVibrateOn, gVibrateOff;
  dv::Ref<dv::PanelAnimator> anim;

  void ChangeQuality();
  void ChangeSound();
  void ChangeMusic();
  void ChangeVibrate();
  void OnClose();

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;

 private:
  void RefreshQuality();
  void RefreshSound();
  void RefreshMusic();
  void RefreshVibrate();
  void RefreshAll();
};
