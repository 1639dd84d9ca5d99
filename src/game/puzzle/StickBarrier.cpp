#include "game/puzzle/StickBarrier.h"

#include "platform/engine/Reflection.h"
#include "platform/physics/RigidBody.h"

DV_COMPONENT(StickBarrier) {
  type.Field("key", &StickBarrier::key);
  type.Field("Head", &StickBarrier::Head);
  type.Field("_moveType", &StickBarrier::_moveType);
  type.Field("_rig2D", &StickBarrier::_rig2D);
  type.Field("moveSpeed", &StickBarrier::moveSpeed);
  type.Field("hasBlockGems", &StickBarrier::hasBlockGems);
  type.Field("isMove2Pos", &StickBarrier::isMove2Pos);
  type.Field("vEndPos", &StickBarrier::vEndPos);
  type.Field("vStartPos", &StickBarrier::vStartPos);
  type.Field("beginMove", &StickBarrier::beginMove);
  type.Field("moveBack", &StickBarrier::moveBack);
}
