#include "screens/AchievmentPanel.h"

#include <string>

#include "persistence/Utils.h"
#include "platform/anim/PanelAnimator.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextWidget.h"
#include "screens/MenuController.h"

void AchievmentPanel::OnCreate() {
  // Authoring leaves the controller empty when it sits on the popup itself.
  if (!anim) anim = object().GetComponent<dv::PanelAnimator>();
}

void AchievmentPanel::ShowCoins() {
  if (dv::TextWidget* text = coinText.Get()) text->text = std::to_string(Utils::currentCoin);
}

void AchievmentPanel::OpenMe(bool open) {
  MenuController* menu = MenuController::instance.Get();
  if (open) {
    ShowCoins();
    object().SetActive(true);
    if (dv::PanelAnimator* a = anim.Get()) a->Play("PopupAnim");
    if (dv::ScrollView* list = sc.Get()) list->normalizedPosition = 0;
  } else {
    // The closing clip deactivates the popup at its end; without one it goes at once.
    if (dv::PanelAnimator* a = anim.Get(); a && object().activeInHierarchy())
      a->Play("PopUpAnimClose");
    else
      object().SetActive(false);
    if (menu) menu->CheckDisplayWarningAchievement();
  }
  if (menu) menu->SoundClickButton();
}

DV_COMPONENT(AchievmentPanel) {
  type.Field("sc", &AchievmentPanel::sc);
  type.Field("anim", &AchievmentPanel::anim);
  type.Field("coinText", &AchievmentPanel::coinText);
  type.Method("OpenMe", &AchievmentPanel::OpenMe);
}
