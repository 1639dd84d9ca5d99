#pragma once
#include "platform/engine/Component.h"

// Marks the object that groups a level's enemies; it has no behaviour of its own.
class EnemyManager : public dv::Component {};
