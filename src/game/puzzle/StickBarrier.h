#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector.h"

namespace dv {
class RigidBody;
}

// A movable bar between chambers. A touch starts it: a directional pin slides along
// its direction until its head meets another pin (it glides back) or it leaves the
// view (it is retired); a free pin glides between its start and its end. Key pins
// hold the hero back until they are gone.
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

  void MoveStick(dv::Vector2 endPos);
  void MoveStick2Pos(dv::Vector2 endPos);
  void MoveStickBarrie();
  // Designers' commands while building a level.
  void SaveStartPos();
  void SaveEndPos();

  void OnStart() override;
  void OnFixedStep() override;
  void OnBecameInvisible() override;
  void OnCollisionEnter(const dv::Collision& collision) override;

 private:
  void SetVelocity(dv::Vector2 velocity);
  // Both flags cleared: idle at the start again.
  void Rest(bool atEnd);
};

DV_ENUM(StickBarrier::MOVETYPE, {"RIGHT", 0}, {"LEFT", 1}, {"UP", 2}, {"DOWN", 3}, {"FREE", 4});
