/*
 * Slides a pin out and back in fixed steps. While beginMove is set, OnFixedStep runs
 * MoveStickBarrie, which picks the motion from _moveType and moveBack: the four directions leave
 * by body velocity and ease back to vStartPos, while FREE eases between vStartPos and vEndPos.
 * HeadStick sets moveBack from outside to turn a pin round, and Rest ends a movement.
 */
#include "game/puzzle/StickBarrier.h"

#include <algorithm>

#include "game/levelplay/GameManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {
// Easing covers a share of the remaining gap and so only nears its target; within this distance
// the pin counts as arrived.
constexpr float kLocalTolerance = 0.003f;
constexpr float kWorldTolerance = 0.03f;

float Distance(dv::Vector2 a, dv::Vector2 b) { return dv::Vector2::Distance(a, b); }
}  // namespace

void StickBarrier::OnStart() {
  // A FREE pin keeps its stored start; the others take the place where they stand now.
  if (_moveType != MOVETYPE::FREE) vStartPos = transform().localPosition().xy();
}

void StickBarrier::OnFixedStep() {
  if (beginMove) MoveStickBarrie();
}

void StickBarrier::SetVelocity(dv::Vector2 velocity) {
  if (dv::RigidBody* body = _rig2D.Get()) body->SetVelocity(velocity);
}

void StickBarrier::MoveStick(dv::Vector2 endPos) {
  dv::Vector2 p = transform().localPosition().xy();
  // The share of the gap covered in this step: with a 0.02 s step and moveSpeed 5 it is 0.1, so a
  // gap of 2 shrinks to 1.8. The clamp keeps a high speed from overshooting.
  float t = std::clamp(dv::Time::fixedDeltaTime() * moveSpeed, 0.0f, 1.0f);
  transform().SetLocalPosition({p.x + (endPos.x - p.x) * t, p.y + (endPos.y - p.y) * t, 0});
}

void StickBarrier::MoveStick2Pos(dv::Vector2 endPos) {
  dv::Vector2 p = transform().position().xy();
  float t = std::clamp(dv::Time::fixedDeltaTime() * moveSpeed, 0.0f, 1.0f);
  transform().SetPosition({p.x + (endPos.x - p.x) * t, p.y + (endPos.y - p.y) * t, 0});
}

void StickBarrier::Rest(bool atEnd) {
  beginMove = false;
  // At the end this makes the next movement a return; at the start it makes it an outward one.
  moveBack = atEnd;
}

void StickBarrier::MoveStickBarrie() {
  switch (_moveType) {
    case MOVETYPE::RIGHT:
    case MOVETYPE::LEFT:
    case MOVETYPE::UP:
    case MOVETYPE::DOWN: {
      if (!moveBack) {
        // Indexed by the value of _moveType, so this order and the enum's must agree.
        static const dv::Vector2 kDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        // No target is tested on the way out: the pin runs until HeadStick turns it back or
        // OnBecameInvisible switches it off.
        SetVelocity(kDirections[static_cast<int>(_moveType)] * (moveSpeed * speedAdd));
        return;
      }
      if (Distance(transform().localPosition().xy(), vStartPos) > kLocalTolerance)
        MoveStick(vStartPos);
      else
        Rest(false);
      return;
    }
    case MOVETYPE::FREE: {
      dv::Vector2 target = moveBack ? vStartPos : vEndPos;
      if (!isMove2Pos) {
        if (Distance(transform().localPosition().xy(), target) > kLocalTolerance)
          MoveStick(target);
        else
          Rest(!moveBack);
      } else {
        // With isMove2Pos the target is compared in world space, with the wider tolerance.
        if (Distance(transform().position().xy(), target) > kWorldTolerance) {
          MoveStick2Pos(target);
        } else {
          SetVelocity({0, 0});
          Rest(!moveBack);
        }
      }
      return;
    }
  }
  // Values outside the members do nothing.
}

void StickBarrier::OnBecameInvisible() {
  GameManager* game = GameManager::Instance.Get();
  // A pin on its way back is kept even out of view, as it is returning to its start.
  if (!game || game->gameState != GameManager::GAMESTATE::PLAYING || moveBack) return;
  hasBlockGems = false;
  object().SetActive(false);
  if (MapLevelManager* map = game->mapLevel.Get())
    std::erase_if(map->lstAllStick, [this](const dv::Ref<StickBarrier>& p) { return p == this; });
}

void StickBarrier::OnCollisionEnter(const dv::Collision& collision) {
  dv::SceneObject* other = collision.object;
  // A tag that merely contains Tag_Win counts too.
  if (other && other->tag().find("Tag_Win") != std::string::npos) hasBlockGems = true;
}

void StickBarrier::SaveStartPos() {
  vStartPos = transform().localPosition().xy();
  transform().SetLocalPosition({vStartPos.x, vStartPos.y, 0});
}

void StickBarrier::SaveEndPos() {
  vEndPos = transform().localPosition().xy();
  // A start still at about zero counts as not saved and takes the end position.
  if (vStartPos.SqrMagnitude() < 1e-10f) vStartPos = vEndPos;
  transform().SetLocalPosition({vStartPos.x, vStartPos.y, 0});
}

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
  type.Method("SaveStartPos", &StickBarrier::SaveStartPos);
  type.Method("SaveEndPos", &StickBarrier::SaveEndPos);
}
