#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector.h"

namespace dv {

template <class T>
class ComponentTypeBuilder;
class RigidBody;
namespace physics_detail {
struct JointState;
struct WorldCore;
}  // namespace physics_detail

// Pins the body on this object to another body (or to the world when connectedBody is
// empty) at one point, around which both may turn. Disabling the component frees the
// bodies; enabling it joins them again where they then are. Angles are in degrees.
class HingeJoint final : public Component {
 public:
  HingeJoint();
  ~HingeJoint() override;

  RigidBody* connectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(RigidBody* body);
  // The pin point in this object's local space.
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 anchor);
  // The pin point in the connected body's object space (world space without one).
  // With autoConfigureConnectedAnchor it is taken from the anchor when the joint forms.
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool automatic);
  // Limits of the turn of this body relative to the connected one, from where it formed.
  bool useLimits() const { return useLimits_; }
  float lowerAngle() const { return lowerAngle_; }
  float upperAngle() const { return upperAngle_; }
  void SetLimits(bool use, float lowerDegrees, float upperDegrees);
  // The two bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool collide);
  bool useMotor() const { return useMotor_; }
  void SetMotor(bool use, float speedDegreesPerSecond, float maxTorque);

  // Joining the bodies now.
  bool isConnected() const;
  // The turn since the joint formed.
  float jointAngle() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(ComponentTypeBuilder<HingeJoint>& type);

 private:
  friend struct physics_detail::WorldCore;
  void Changed();

  Ref<RigidBody> connectedBody_;
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigure_ = true;
  bool useLimits_ = false;
  float lowerAngle_ = 0;
  float upperAngle_ = 0;
  bool enableCollision_ = false;
  bool useMotor_ = false;
  float motorSpeed_ = 0;
  float maxMotorTorque_ = 10000;
  std::unique_ptr<physics_detail::JointState> state_;
};

}  // namespace dv
