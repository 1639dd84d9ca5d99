/*
 * Turns a moving pin back when its head meets another pin, by setting a flag that StickBarrier
 * reads on its next fixed step.
 */
#include "game/puzzle/HeadStick.h"

#include "game/puzzle/StickBarrier.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "screens/SoundManager.h"

void HeadStick::OnTriggerEnter(dv::Collider& other) {
  StickBarrier* pin = stickBarrier.Get();
  // A resting pin ignores the contact and keeps its moveBack as it is.
  if (!pin || other.object().tag() != "StickBarrie" || !pin->beginMove) return;
  // The way back moves the transform, so the outward velocity must go first.
  if (dv::RigidBody* body = pin->_rig2D.Get()) body->SetVelocity({0, 0});
  pin->moveBack = true;
  SoundManager::PlayIfAny(&SoundManager::acFoundOtherStick);
}

DV_COMPONENT(HeadStick) { type.Field("stickBarrier", &HeadStick::stickBarrier); }
