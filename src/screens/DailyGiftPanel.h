#pragma once
#include "platform/engine/Component.h"

// The daily gift popup, as far as the menu reaches it: it opens by activation.
class DailyGiftPanel : public dv::Component {};
