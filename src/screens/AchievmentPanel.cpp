#include "screens/AchievmentPanel.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"

void AchievmentPanel::OpenMe(bool open) { object().SetActive(open); }

DV_COMPONENT(AchievmentPanel) { type.Method("OpenMe", &AchievmentPanel::OpenMe); }
