#pragma once
#include "platform/engine/Component.h"

// Marks a "ChangeDir" zone, where the hero turns round.
class ChangeDirController : public dv::Component {};
