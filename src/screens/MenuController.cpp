#include "screens/MenuController.h"

#include "platform/engine/Reflection.h"

DV_COMPONENT(MenuController) {}

DV_STATIC_HOLDER(MenuController) {
  holder.Field("openAchievement", &MenuController::openAchievement);
  holder.Field("openCastle", &MenuController::openCastle);
}
