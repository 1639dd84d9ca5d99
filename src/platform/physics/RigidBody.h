#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Vector.h"
#include "platform/physics/PhysicsMaterial.h"

namespace dv {

template <class T>
class ComponentTypeBuilder;
namespace physics_detail {
struct BodyState;
struct WorldCore;
}  // namespace physics_detail

// Dynamic bodies move under gravity and contacts; kinematic bodies move only by the
// velocity and pose they are given; static bodies do not move.
enum class RigidBodyType : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };

// Degrees of freedom a body gives up, as bits.
enum RigidBodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePosition = kFreezePositionX | kFreezePositionY,
  kFreezeRotation = 1u << 2,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// The physics body of its object; the colliders on the object and on descendants
// without a body of their own belong to it. Its pose is the object's: writing the
// object's position or rotation moves the body, and after each step the engine writes
// the pose of moving (dynamic and kinematic) bodies back to the object. Angles are in
// degrees, angular velocities in degrees per second.
class RigidBody final : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  RigidBodyType bodyType() const { return bodyType_; }
  void SetBodyType(RigidBodyType type);
  bool isKinematic() const { return bodyType_ == RigidBodyType::Kinematic; }

  // Heavier than anything a level holds; the engine's inertia overflows far beyond it.
  static constexpr float kMaxMass = 1e9f;
  // The mass, or with useAutoMass the colliders' area times their density.
  float mass() const;
  void SetMass(float mass);
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool automatic);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float linearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  uint32_t constraints() const { return constraints_; }
  void SetConstraints(uint32_t constraints);
  bool freezeRotation() const { return (constraints_ & kFreezeRotation) != 0; }
  void SetFreezeRotation(bool freeze);

  // The surface of the body's colliders that name none of their own.
  const AssetRef<PhysicsMaterial>& material() const { return material_; }
  void SetMaterial(AssetRef<PhysicsMaterial> material);
  // Continuous collision against other moving bodies (fast, small bodies).
  bool continuous() const { return continuous_; }
  void SetContinuous(bool continuous);

  // The body's world pose; setting it moves the object too, at once.
  Vector2 position() const;
  float rotation() const;
  void SetPosition(Vector2 position);
  void SetRotation(float degrees);

  void AddForce(Vector2 force);
  void AddImpulse(Vector2 impulse);
  void AddTorque(float torque);
  bool IsAwake() const;
  void WakeUp();
  // Taking part in the physics world now (enabled, on an active object).
  bool isSimulated() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(ComponentTypeBuilder<RigidBody>& type);

 private:
  friend struct physics_detail::WorldCore;

  RigidBodyType bodyType_ = RigidBodyType::Dynamic;
  float mass_ = 1.0f;
  bool useAutoMass_ = false;
  float gravityScale_ = 1.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vector2 velocity_;
  float angularVelocity_ = 0;  // degrees per second
  RigidBodyConstraints constraints_ = kFreezeNone;
  AssetRef<PhysicsMaterial> material_;
  bool continuous_ = false;
  bool dying_ = false;
  std::unique_ptr<physics_detail::BodyState> state_;
};

// Scene files name the constraints: "freezeRotation", ["freezePositionX", "freezeRotation"],
// "freezeAll", "none", or give the bits as an integer.
template <>
struct FieldTraits<RigidBodyConstraints> : PlainFieldType<RigidBodyConstraints> {
  std::string Name() const override { return "constraints"; }
  void Read(const Json& json, void* value, ReadContext& context) const override;
  Json Write(const void* value) const override;
};

}  // namespace dv

DV_ENUM(dv::RigidBodyType, {"dynamic", 0}, {"kinematic", 1}, {"static", 2});
