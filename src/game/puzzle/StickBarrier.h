#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector.h"

namespace dv {
class RigidBody;
}

// A movable bar between chambers; key pins hold the hero back until they are gone.
class StickBarrier : public dv::Component {
 public:
  enum class MOVETYPE : int32_t { RIGHT = 0, LEFT = 1, UP = 2, DOWN = 3, FREE = 4 };
  static constexpr float speedAdd = 2.0f;

  bool key = false;
  dv::Ref<dv::SceneObject> Head;
  MOVETYPE _moveType = MOVETYPE::RIGHT;
  dv::Ref<dv::RigidBody> _rig2D;
  float moveSpeed = 2.0f;
  bool hasBlockGems = false;
  bool isMove2Pos = false;
  dv::Vector2 vEndPos;
  dv::Vector2 vStartPos;
  bool beginMove = false;
  bool moveBack = false;
};

DV_ENUM(StickBarrier::MOVETYPE, {"RIGHT", 0}, {"LEFT", 1}, {"UP", 2}, {"DOWN", 3}, {"FREE", 4});
