#include "screens/DailyGiftPanel.h"

#include "platform/engine/Reflection.h"

DV_COMPONENT(DailyGiftPanel) {}
