/*
 * Holds what the collider shapes share and keeps each collider in step with the physics world.
 * Enabling attaches it to the world's core and disabling or destroying detaches it; between the
 * two, setters pass changes on to the core. Outside the world a setter just stores its value. The
 * link to the core lives in state_, which can be null, so it is tested before use.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldCore.h"

namespace dv {

Collider::Collider() = default;

// Covers a collider that is destroyed while still attached, so that the core does not go on
// working with a dead object.
Collider::~Collider() {
  if (state_ && state_->core && state_->attached) state_->core->Detach(*this);
}

void Collider::Describe(ComponentTypeBuilder<Collider>& type) {
  type.Field("isTrigger", &Collider::isTrigger_);
  type.Field("offset", &Collider::offset_);
  type.Field("material", &Collider::material_);
  type.Field("density", &Collider::density_);
  type.Validate(&Collider::Validate);
}

// The shape is checked first, so its message wins when several values are bad.
void Collider::Validate() const {
  std::string problem = ShapeProblem();
  if (!problem.empty()) throw FieldError(problem);
  if (!std::isfinite(offset_.x) || !std::isfinite(offset_.y)) throw FieldError("offset: not a number");
  if (std::fabs(offset_.x) > kWorldBound || std::fabs(offset_.y) > kWorldBound)
    throw FieldError("offset: beyond " + std::to_string(int(kWorldBound)) + " world units");
  // NaN fails this form of the test too. Zero density is accepted.
  if (!(density_ >= 0 && density_ <= kMaxDensity))
    throw FieldError("density: expected 0.." + std::to_string(int(kMaxDensity)));
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetOffset(Vector2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider::SetMaterial(AssetRef<PhysicsMaterial> material) {
  material_ = std::move(material);
  // A surface change is applied to the existing pieces, without the rebuild that the other setters
  // need.
  if (state_ && state_->core && state_->attached) state_->core->ApplySurface(*state_);
}

void Collider::SetDensity(float density) {
  density_ = density < 0 ? 0 : density;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (state_ && state_->core && state_->attached) {
    // The mark refers to the old values, so it is cleared before the new ones are tried.
    state_->problemLogged = false;
    state_->core->Rebuild(*this);
  }
}

RigidBody* Collider::attachedRigidBody() const {
  // A built collider answers with the owner recorded in its state, null meaning static. Otherwise
  // the search below starts at its own object and climbs, so the nearest body wins.
  if (state_ && state_->attached && !state_->needsBuild && !state_->problemLogged)
    return state_->owner ? state_->owner->component : nullptr;
  // Not in the world: the body it would belong to.
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (RigidBody* rb = o->GetComponent<RigidBody>()) return rb;
  return nullptr;
}

bool Collider::inWorld() const {
  // The empty test must come before front(). The first fixture's body answers for all the pieces.
  return state_ && state_->attached && !state_->fixtures.empty() && state_->fixtures.front()->GetBody()->IsEnabled();
}

int Collider::pieceCount() const {
  if (!state_) return 0;
  // Counts only the entries marked false: false, true, false gives 2.
  return static_cast<int>(std::count(state_->mirror.begin(), state_->mirror.end(), false));
}

bool Collider::OverlapPoint(Vector2 point) const {
  if (!inWorld()) return false;
  for (b2Fixture* f : state_->fixtures)
    if (f->TestPoint(physics_detail::B2(point))) return true;
  return false;
}

namespace {

// Joins the boxes of every child of every fixture, as a chain shape has one child per edge. With
// no fixtures the result is never set, so callers check inWorld() first, which requires at least
// one.
b2AABB BoundsOf(const std::vector<b2Fixture*>& fixtures) {
  b2AABB box;
  bool first = true;
  for (b2Fixture* f : fixtures) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int32 k = 0; k < f->GetShape()->GetChildCount(); ++k) {
      b2AABB piece;
      f->GetShape()->ComputeAABB(&piece, xf, k);
      if (first)
        box = piece;
      else
        box.Combine(piece);
      first = false;
    }
  }
  return box;
}

}  // namespace

Vector2 Collider::boundsMin() const {
  if (!inWorld()) return {};
  return physics_detail::V2(BoundsOf(state_->fixtures).lowerBound);
}

Vector2 Collider::boundsMax() const {
  if (!inWorld()) return {};
  return physics_detail::V2(BoundsOf(state_->fixtures).upperBound);
}

void Collider::OnEnable() { PhysicsWorld::Of(*object().engine()).core().Attach(*this); }

void Collider::OnDisable() {
  if (state_ && state_->core) state_->core->Detach(*this);
}

void Collider::OnDestroy() {
  if (state_ && state_->core) state_->core->Detach(*this);
}

void Collider::OnLayerChanged() {
  // Only the collision filter depends on the layer, so the pieces are kept.
  if (state_ && state_->core && state_->attached) state_->core->Refilter(*state_);
}

DV_COMPONENT(Collider) { Collider::Describe(type); }

}  // namespace dv
