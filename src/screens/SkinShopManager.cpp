#include "screens/SkinShopManager.h"

#include "platform/engine/Reflection.h"

DV_COMPONENT(SkinShopManager) {}
