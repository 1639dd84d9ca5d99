/*
 * Keeps a body's settings twice: in fields, which scenes load and which stand while no body
 * exists, and in the live simulation body. Setters store the value, then pass it on if there is a
 * body or core to take it; the getters of mass, velocity and pose prefer the live body. Enabling
 * makes sure the body exists, disabling refreshes its enabled state, and destroying removes it.
 * Angles are degrees here and radians in the simulation, converted at the boundary.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldCore.h"

namespace dv {

using physics_detail::B2;
using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;
using physics_detail::V2;

namespace {

// The engine asserts on values that are not numbers; a setter given one keeps what it had.
bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

struct ConstraintName {
  const char* name;
  uint32_t bits;
};
constexpr ConstraintName kConstraintNames[] = {
    {"none", kFreezeNone},         {"freezePositionX", kFreezePositionX}, {"freezePositionY", kFreezePositionY},
    {"freezePosition", kFreezePosition}, {"freezeRotation", kFreezeRotation}, {"freezeAll", kFreezeAll}};

uint32_t ConstraintBits(const std::string& name) {
  for (const auto& n : kConstraintNames)
    if (name == n.name) return n.bits;
  throw FieldError("\"" + name + "\" is not a constraint (none, freezePositionX, freezePositionY, freezePosition, "
                   "freezeRotation, freezeAll)");
}

}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (state_ && state_->core) state_->core->ForgetBody(*state_);
}

void RigidBody::Describe(ComponentTypeBuilder<RigidBody>& type) {
  type.Field("bodyType", &RigidBody::bodyType_);
  type.Field("mass", &RigidBody::mass_);
  type.Field("useAutoMass", &RigidBody::useAutoMass_);
  type.Field("gravityScale", &RigidBody::gravityScale_);
  type.Field("linearDrag", &RigidBody::linearDrag_);
  type.Field("angularDrag", &RigidBody::angularDrag_);
  type.Field("velocity", &RigidBody::velocity_);
  type.Field("angularVelocity", &RigidBody::angularVelocity_);
  type.Field("constraints", &RigidBody::constraints_);
  type.Field("material", &RigidBody::material_);
  type.Field("continuous", &RigidBody::continuous_);
}

// Accepts the bits as a number, one name, or a list whose names are combined: ["freezePositionX",
// "freezeRotation"] gives 1 | 4 = 5, and an empty list gives 0. The target is written last, so an
// unknown name throws and leaves the old value in place.
void FieldTraits<RigidBodyConstraints>::Read(const Json& j, void* v, ReadContext&) const {
  uint32_t bits = 0;
  if (j.is_number()) {
    bits = static_cast<uint32_t>(ReadInteger(j, 0, kFreezeAll));
  } else if (j.is_string()) {
    bits = ConstraintBits(j.get<std::string>());
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_string()) throw FieldError("[" + std::to_string(i) + "]: expected a constraint name, got " + JsonKind(j[i]));
      bits |= ConstraintBits(j[i].get<std::string>());
    }
  } else {
    throw FieldError("expected a constraint name, a list of them or an integer, got " + JsonKind(j));
  }
  *static_cast<RigidBodyConstraints*>(v) = static_cast<RigidBodyConstraints>(bits);
}

// Writes only the three single bits, so combined names never appear: kFreezeAll becomes a list of
// three names, and no constraints become an empty list. Read turns both back into the same bits.
Json FieldTraits<RigidBodyConstraints>::Write(const void* v) const {
  uint32_t bits = *static_cast<const RigidBodyConstraints*>(v);
  Json out = Json::array();
  for (uint32_t bit : {uint32_t(kFreezePositionX), uint32_t(kFreezePositionY), uint32_t(kFreezeRotation)})
    if (bits & bit)
      for (const auto& n : kConstraintNames)
        if (n.bits == bit) out.push_back(n.name);
  return out;
}

// ---------------------------------------------------------------- lifecycle

void RigidBody::OnEnable() {
  auto& core = PhysicsWorld::Of(*object().engine()).core();
  core.EnsureBody(*this);
  core.RefreshEnabled(*this);
  core.Adopt(*this);
}

void RigidBody::OnDisable() {
  // The state is tested rather than created: a body that never got into the world has nothing to
  // switch off.
  if (state_ && state_->core) state_->core->RefreshEnabled(*this);
}

void RigidBody::OnDestroy() {
  if (state_ && state_->core) state_->core->DestroyBody(*this);
}

bool RigidBody::isSimulated() const { return state_ && state_->body && state_->body->IsEnabled(); }

// ---------------------------------------------------------------- settings

void RigidBody::SetBodyType(RigidBodyType type) {
  bodyType_ = type;
  if (state_ && state_->core) state_->core->ApplyType(*this);
}

float RigidBody::mass() const {
  // Only a dynamic body has a mass in the engine, which reports 0 for the other types; those
  // return the stored value instead.
  if (state_ && state_->body && state_->body->GetType() == b2_dynamicBody) return state_->body->GetMass();
  return mass_;
}

void RigidBody::SetMass(float mass) {
  if (!Finite(mass)) return;
  // Keeps the mass between 0.0001 and kMaxMass: 0 or -5 becomes 0.0001, and 2e9 becomes 1e9.
  mass_ = mass > 1e-4f ? std::fmin(mass, kMaxMass) : 1e-4f;
  if (state_ && state_->core) state_->core->ApplyMass(*state_);
}

void RigidBody::SetUseAutoMass(bool automatic) {
  useAutoMass_ = automatic;
  if (state_ && state_->core) state_->core->ApplyMass(*state_);
}

void RigidBody::SetGravityScale(float scale) {
  if (!Finite(scale)) return;
  gravityScale_ = scale;
  if (state_ && state_->body) {
    state_->body->SetGravityScale(scale);
    // A resting body is asleep and skips gravity, so without the wake a new scale would not show
    // until something disturbed it.
    state_->body->SetAwake(true);
  }
}

void RigidBody::SetLinearDrag(float drag) {
  if (!Finite(drag)) return;
  // A negative drag would add speed instead of taking it away, so it is stored as 0.
  linearDrag_ = drag < 0 ? 0 : drag;
  if (state_ && state_->body) state_->body->SetLinearDamping(linearDrag_);
}

void RigidBody::SetAngularDrag(float drag) {
  if (!Finite(drag)) return;
  angularDrag_ = drag < 0 ? 0 : drag;
  if (state_ && state_->body) state_->body->SetAngularDamping(angularDrag_);
}

Vector2 RigidBody::velocity() const {
  if (state_ && state_->body) return V2(state_->body->GetLinearVelocity());
  return velocity_;
}

void RigidBody::SetVelocity(Vector2 velocity) {
  if (!Finite(velocity)) return;
  velocity_ = velocity;
  if (state_ && state_->body && state_->body->GetType() != b2_staticBody) {
    state_->body->SetLinearVelocity(B2(velocity));
    // A zero velocity does not wake a sleeping body, so setting it repeatedly lets the body stay
    // at rest.
    if (velocity.x != 0 || velocity.y != 0) state_->body->SetAwake(true);
  }
}

float RigidBody::angularVelocity() const {
  if (state_ && state_->body) return state_->body->GetAngularVelocity() * kRadToDeg;
  return angularVelocity_;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
  // The engine would still turn a body by a velocity it is given.
  if (!Finite(degreesPerSecond)) return;
  if (freezeRotation()) degreesPerSecond = 0;
  angularVelocity_ = degreesPerSecond;
  if (state_ && state_->body && state_->body->GetType() != b2_staticBody) {
    state_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
    if (degreesPerSecond != 0) state_->body->SetAwake(true);
  }
}

void RigidBody::SetConstraints(uint32_t constraints) {
  // Bits outside the three known ones are dropped, so 0xF is stored as 7.
  constraints_ = static_cast<RigidBodyConstraints>(constraints & kFreezeAll);
  if (state_ && state_->core) state_->core->ApplyConstraints(*this);
}

void RigidBody::SetFreezeRotation(bool freeze) {
  // Goes through SetConstraints so that the position bits survive and the core is told: 5 without
  // rotation is 1.
  SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~uint32_t(kFreezeRotation)));
}

void RigidBody::SetMaterial(AssetRef<PhysicsMaterial> material) {
  material_ = std::move(material);
  if (state_ && state_->core) state_->core->ApplyMaterial(*this);
}

void RigidBody::SetContinuous(bool continuous) {
  continuous_ = continuous;
  if (state_ && state_->body) state_->body->SetBullet(continuous);
}

// ---------------------------------------------------------------- pose and forces

Vector2 RigidBody::position() const {
  if (state_ && state_->body) return V2(state_->body->GetPosition());
  return transform().position().xy();
}

float RigidBody::rotation() const {
  if (state_ && state_->body) return state_->body->GetAngle() * kRadToDeg;
  return transform().rotation();
}

void RigidBody::SetPosition(Vector2 position) {
  if (!Finite(position)) return;
  Transform& t = transform();
  // The object moves first, with its z kept, then the body at its present angle. Recording the
  // transform's version after the write marks this move as already applied; otherwise a later sync
  // could take it for a new one.
  t.SetPosition({position.x, position.y, t.position().z});
  if (state_ && state_->core && state_->body) {
    state_->core->MoveBody(*state_, B2(position), state_->body->GetAngle());
    state_->seenVersion = t.version();
  }
}

void RigidBody::SetRotation(float degrees) {
  if (!Finite(degrees)) return;
  Transform& t = transform();
  t.SetRotation(degrees);
  if (state_ && state_->core && state_->body) {
    // Same order as in SetPosition; the body keeps its position and takes the angle in radians, so
    // 90 degrees becomes about 1.571.
    state_->core->MoveBody(*state_, state_->body->GetPosition(), degrees * kDegToRad);
    state_->seenVersion = t.version();
  }
}

void RigidBody::AddForce(Vector2 force) {
  if (!Finite(force)) return;
  // Other body types do not respond to forces, so the call does nothing for them or before a body
  // exists. The true wakes a sleeping body, which would otherwise drop the force.
  if (state_ && state_->body && state_->body->GetType() == b2_dynamicBody)
    state_->body->ApplyForceToCenter(B2(force), true);
}

void RigidBody::AddImpulse(Vector2 impulse) {
  if (!Finite(impulse)) return;
  // Changes the velocity at once by impulse over mass: (0, 10) on a mass of 2 adds 5 units per
  // second upwards.
  if (state_ && state_->body && state_->body->GetType() == b2_dynamicBody)
    state_->body->ApplyLinearImpulseToCenter(B2(impulse), true);
}

void RigidBody::AddTorque(float torque) {
  if (!Finite(torque)) return;
  if (state_ && state_->body && state_->body->GetType() == b2_dynamicBody) state_->body->ApplyTorque(torque, true);
}

bool RigidBody::IsAwake() const { return state_ && state_->body && state_->body->IsAwake(); }

void RigidBody::WakeUp() {
  if (state_ && state_->body && state_->body->GetType() != b2_staticBody) state_->body->SetAwake(true);
}

DV_COMPONENT(RigidBody) { RigidBody::Describe(type); }

}  // namespace dv
