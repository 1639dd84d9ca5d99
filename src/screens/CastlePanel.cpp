#include "screens/CastlePanel.h"

#include "platform/engine/Reflection.h"

DV_COMPONENT(CastlePanel) {
  type.Field("prices", &CastlePanel::prices);
  type.Method("DisplayBegin", &CastlePanel::DisplayBegin);
}
