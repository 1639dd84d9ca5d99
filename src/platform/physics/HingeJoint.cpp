/*
 * Holds the settings of a revolute joint and keeps the live Box2D joint in line with them through
 * the world's core. OnEnable registers the component there; disabling, destroying and destruction
 * take it out again. Setters that call Changed rebuild the joint, while SetLimits and SetMotor
 * adjust the live one in place. Without a joint the setters just store their values.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/engine/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldCore.h"

namespace dv {

// Defined here because the header only declares JointState, and the unique_ptr needs the complete
// type to delete it.
HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() {
  if (state_ && state_->core) state_->core->RemoveJoint(*this);
}

void HingeJoint::Describe(ComponentTypeBuilder<HingeJoint>& type) {
  type.Field("connectedBody", &HingeJoint::connectedBody_);
  type.Field("anchor", &HingeJoint::anchor_);
  type.Field("connectedAnchor", &HingeJoint::connectedAnchor_);
  type.Field("autoConfigureConnectedAnchor", &HingeJoint::autoConfigure_);
  type.Field("useLimits", &HingeJoint::useLimits_);
  type.Field("lowerAngle", &HingeJoint::lowerAngle_);
  type.Field("upperAngle", &HingeJoint::upperAngle_);
  type.Field("enableCollision", &HingeJoint::enableCollision_);
  type.Field("useMotor", &HingeJoint::useMotor_);
  type.Field("motorSpeed", &HingeJoint::motorSpeed_);
  type.Field("maxMotorTorque", &HingeJoint::maxMotorTorque_);
}

void HingeJoint::OnEnable() { PhysicsWorld::Of(*object().engine()).core().AddJoint(*this); }

void HingeJoint::OnDisable() {
  if (state_ && state_->core) state_->core->RemoveJoint(*this);
}

void HingeJoint::OnDestroy() {
  if (state_ && state_->core) state_->core->RemoveJoint(*this);
}

// Box2D fixes the bodies, the anchors and the collide flag when a joint is created, so a change to
// them takes a new joint. Clearing broken first gives a joint that had broken a fresh start.
void HingeJoint::Changed() {
  if (!state_ || !state_->core || !isActiveAndEnabled()) return;
  state_->core->DestroyJointOf(*state_);
  state_->broken = false;
  state_->core->TryCreateJoint(*state_);
}

void HingeJoint::SetConnectedBody(RigidBody* body) {
  connectedBody_ = body;
  Changed();
}

void HingeJoint::SetAnchor(Vector2 anchor) {
  anchor_ = anchor;
  Changed();
}

void HingeJoint::SetConnectedAnchor(Vector2 anchor) {
  connectedAnchor_ = anchor;
  Changed();
}

void HingeJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
  autoConfigure_ = automatic;
  Changed();
}

void HingeJoint::SetLimits(bool use, float lowerDegrees, float upperDegrees) {
  useLimits_ = use;
  lowerAngle_ = lowerDegrees;
  upperAngle_ = upperDegrees;
  if (state_ && state_->joint) {
    auto* j = static_cast<b2RevoluteJoint*>(state_->joint);
    j->EnableLimit(use);
    // Box2D wants the lower limit first, while the fields keep the caller's order: 45 and -30 are
    // stored as given but reach the joint as about -0.524 and 0.785 radians.
    j->SetLimits(std::fmin(lowerDegrees, upperDegrees) * physics_detail::kDegToRad,
                 std::fmax(lowerDegrees, upperDegrees) * physics_detail::kDegToRad);
  }
}

void HingeJoint::SetEnableCollision(bool collide) {
  enableCollision_ = collide;
  Changed();
}

void HingeJoint::SetMotor(bool use, float speedDegreesPerSecond, float maxTorque) {
  useMotor_ = use;
  motorSpeed_ = speedDegreesPerSecond;
  maxMotorTorque_ = maxTorque;
  if (state_ && state_->joint) {
    auto* j = static_cast<b2RevoluteJoint*>(state_->joint);
    j->EnableMotor(use);
    j->SetMotorSpeed(speedDegreesPerSecond * physics_detail::kDegToRad);
    // A negative or NaN torque reaches the joint as 0, though the field keeps the value given.
    j->SetMaxMotorTorque(maxTorque > 0 ? maxTorque : 0);
  }
}

bool HingeJoint::isConnected() const { return state_ && state_->joint; }

float HingeJoint::jointAngle() const {
  // 0 is also the angle of a joint that has not turned; isConnected tells the two apart.
  if (!isConnected()) return 0;
  return static_cast<b2RevoluteJoint*>(state_->joint)->GetJointAngle() * physics_detail::kRadToDeg;
}

DV_COMPONENT(HingeJoint) { HingeJoint::Describe(type); }

}  // namespace dv
