// Bodies, colliders and joints of the world: how components become the engine's
// bodies, fixtures and joints, and how they follow changes.
#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/physics/WorldCore.h"

namespace dv::physics_detail {

namespace {

// Pieces smaller than these are left out: the solver cannot use them, and a shape
// scaled towards zero (a pop-in animation) simply takes no part until it grows.
constexpr float kMinHalfExtent = 0.001f;
// A piece exactly at the limit is still built, as the checks below use >=.
constexpr float kMinRadius = 0.0005f;
// Pieces reaching farther than this (a large shape under large scales) are left out too:
// their mass and contacts overflow the engine's floats.
constexpr float kMaxReach = 10 * kWorldBound;

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// A comparison with NaN is false, so this turns away NaN as well as infinity and distances beyond
// kMaxReach.
bool Reachable(float v) { return std::fabs(v) <= kMaxReach; }
bool Reachable(Vector2 v) { return Reachable(v.x) && Reachable(v.y); }
// The engine asserts on a body made from values that are not numbers; such a value
// (a transform scaled past the float range) gives way to a neutral one.
float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
Vector2 FiniteOr(Vector2 v) { return Finite(v) ? v : Vector2{}; }

// Any value other than Kinematic or Static becomes a dynamic body.
b2BodyType ToB2(RigidBodyType t) {
  switch (t) {
    case RigidBodyType::Kinematic: return b2_kinematicBody;
    case RigidBodyType::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// The collider's own material wins over the one on its body. Null means neither has one, and the
// callers then use the defaults of PhysicsMaterial. A collider that sits on the ground has a null
// owner.
const PhysicsMaterial* SurfaceOf(const Collider& c, const BodyState* owner) {
  if (c.material()) return c.material().Get();
  if (owner && owner->component->material()) return owner->component->material().Get();
  return nullptr;
}

// Builds the fixtures of one collider on one body.
class FixtureSink final : public ShapeSink {
 public:
  // Fills one fixture definition that each piece of the collider shares; Add changes only the
  // shape pointer in it.
  FixtureSink(ColliderState& state, b2Body* body, const BodyState* owner) : state_(state), body_(body) {
    const Collider& c = *state.component;
    const PhysicsMaterial* surface = SurfaceOf(c, owner);
    // fmax returns its other argument for NaN, so both a negative and a NaN density end up as 0.
    def_.density = std::fmax(c.density(), 0.0f);
    def_.friction = surface ? surface->friction : PhysicsMaterial::kDefaultFriction;
    def_.restitution = surface ? surface->bounciness : PhysicsMaterial::kDefaultBounciness;
    def_.isSensor = c.isTrigger();
    // The fixture carries the collider's raw address, so the fixtures have to be destroyed before
    // the collider is.
    def_.userData.pointer = reinterpret_cast<uintptr_t>(state.component);
  }

  void Circle(Vector2 center, float radius) override {
    // Written as a negated >= so that a NaN radius is left out too; radius < kMinRadius would let
    // it through.
    if (!(radius >= kMinRadius) || !Reachable(radius) || !Reachable(center)) return;
    b2CircleShape shape;
    shape.m_p = B2(center);
    shape.m_radius = radius;
    Add(shape, false);
  }
  void Box(Vector2 center, Vector2 half, float angle) override {
    if (!(half.x >= kMinHalfExtent && half.y >= kMinHalfExtent) || !Reachable(half) || !Reachable(center) ||
        !std::isfinite(angle))
      return;
    b2PolygonShape shape;
    // The corners are baked in body space: center and angle are relative to the body, not to the
    // world.
    shape.SetAsBox(half.x, half.y, B2(center), angle);
    Add(shape, false);
  }
  void ConvexPolygon(const std::vector<Vector2>& corners) override {
    // One corner out of reach drops the whole polygon, not just that corner.
    for (Vector2 c : corners)
      if (!Reachable(c)) return;
    std::vector<Vector2> hull;
    if (!shape::ConvexHull(corners, 0.5f * b2_linearSlop, hull)) return;
    // The array holds b2_maxPolygonVertices points, so the copy relies on the hull having no more
    // than that.
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); ++i) v[i] = B2(hull[i]);
    b2PolygonShape shape;
    shape.Set(v, static_cast<int32>(hull.size()));
    Add(shape, false);
  }
  void Chain(const std::vector<Vector2>& points, bool closed) override {
    // The engine's chains are solid from one side only; a second chain the other way
    // round makes the edge solid from both, as authored edges are.
    const float weld = 1.5f * b2_linearSlop;
    std::vector<b2Vec2> v;
    for (Vector2 p : points) {
      if (!Reachable(p)) return;
      // A point within the weld distance of the last kept one is merged into it, because Box2D
      // asserts on chain vertices that lie closer than its linear slop. With a slop of 0.005 the
      // limit is 0.0075, so a point 0.006 after its neighbour is dropped.
      if (v.empty() || b2Distance(v.back(), B2(p)) > weld) v.push_back(B2(p));
    }
    while (closed && v.size() > 1 && b2Distance(v.front(), v.back()) <= weld) v.pop_back();
    // A loop needs three distinct points. With two left after welding the collider becomes an open
    // edge, and with fewer it yields no fixture.
    if (closed && v.size() < 3) closed = false;
    if (v.size() < 2) return;
    for (int side = 0; side < 2; ++side) {
      if (side == 1) std::reverse(v.begin(), v.end());
      b2ChainShape shape;
      int32 n = static_cast<int32>(v.size());
      if (closed) {
        shape.CreateLoop(v.data(), n);
      } else {
        // The neighbour points continue the end edges in a straight line, so an end counts as flat
        // rather than as a corner. For v[0] = (1, 0) and v[1] = (3, 0), before is (-1, 0). They
        // are worked out again for the reversed pass, whose ends are swapped.
        b2Vec2 before = v[0] + (v[0] - v[1]);
        b2Vec2 after = v[n - 1] + (v[n - 1] - v[n - 2]);
        shape.CreateChain(v.data(), n, before, after);
      }
      Add(shape, side == 1);
    }
  }

 private:
  // CreateFixture clones the shape, so the caller's local shape may go out of scope afterwards.
  // fixtures and mirror grow together: entry i of one describes entry i of the other.
  void Add(const b2Shape& shape, bool mirror) {
    def_.shape = &shape;
    state_.fixtures.push_back(body_->CreateFixture(&def_));
    state_.mirror.push_back(mirror);
  }

  ColliderState& state_;
  b2Body* body_;
  b2FixtureDef def_;
};

}  // namespace

// ---------------------------------------------------------------- bodies

BodyState& WorldCore::EnsureBody(RigidBody& rb) {
  // A component that already has a body gets it back unchanged, so callers may ask whenever they
  // need one. The rest builds the body from the component's stored values and the transform's
  // current pose.
  if (rb.state_ && rb.state_->body) return *rb.state_;
  auto state = std::make_unique<BodyState>();
  BodyState& b = *state;
  b.core = this;
  b.component = &rb;
  Transform& t = rb.transform();
  Vector2 p = FiniteOr(t.position().xy());
  float angle = FiniteOr(t.rotation() * kDegToRad, 0);
  b2BodyDef def;
  def.type = ToB2(rb.bodyType_);
  def.position.Set(p.x, p.y);
  def.angle = angle;
  def.linearVelocity = B2(FiniteOr(rb.velocity_));
  def.angularVelocity = rb.freezeRotation() ? 0.0f : FiniteOr(rb.angularVelocity_ * kDegToRad, 0);
  def.linearDamping = std::fmax(FiniteOr(rb.linearDrag_, 0), 0.0f);
  def.angularDamping = std::fmax(FiniteOr(rb.angularDrag_, 0), 0.0f);
  def.gravityScale = FiniteOr(rb.gravityScale_, 1);
  def.fixedRotation = rb.freezeRotation();
  def.bullet = rb.continuous_;
  // A body whose object, or an ancestor of it, is queued for destruction starts out disabled.
  def.enabled = rb.enabled() && rb.object().activeInHierarchy() && !Doomed(rb.object());
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  b.body = world.CreateBody(&def);
  t.Watch();
  b.seenVersion = t.version();
  b.pose = def.position;
  b.angle = angle;
  // Looks only at ancestors and stops at the first one with a RigidBody. nestedBodies counts these
  // bodies, so DestroyBody and ForgetBody each take one off again for a nested body.
  for (SceneObject* o = rb.object().parent(); o && !b.nested; o = o->parent())
    if (o->GetComponent<RigidBody>()) b.nested = true;
  if (b.nested) ++nestedBodies;
  // The slot is an index into bodies. Removal sets the entry to null and raises holes instead of
  // erasing it, which keeps the other slots valid; loops over such lists have to skip nulls.
  b.slot = bodies.size();
  bodies.push_back(&b);
  // Moving the unique_ptr does not move the BodyState, so b and the pointer just stored in bodies
  // stay valid.
  rb.state_ = std::move(state);
  ApplyMass(b);
  RebuildLock(b);
  return b;
}

// Brings the engine's body in line with the component and does nothing while there is no body. A
// doomed body counts as off and is shelved, even if it is already disabled, so that Unshelve looks
// at it again.
void WorldCore::RefreshEnabled(RigidBody& rb) {
  if (!rb.state_ || !rb.state_->body) return;
  bool on = rb.isActiveAndEnabled();
  if (on && Doomed(rb.object())) {
    on = false;
    shelvedBodies.emplace_back(&rb);
  }
  if (rb.state_->body->IsEnabled() == on) return;
  if (!on) {
    // What hung on or rested against the body must notice that it is gone, also when
    // the world had put it to sleep (a rope cut after everything came to rest).
    b2Body* body = rb.state_->body;
    // This has to come before SetEnabled(false), which destroys the body's contacts and would
    // leave the second loop nothing to walk.
    for (b2JointEdge* j = body->GetJointList(); j; j = j->next) j->other->SetAwake(true);
    for (b2ContactEdge* c = body->GetContactList(); c; c = c->next) c->other->SetAwake(true);
  }
  rb.state_->body->SetEnabled(on);
  ++overlapInputs;
  if (!on) disabledBodies.emplace_back(&rb);
}

// Frees the engine bodies of components that were turned off and that nothing uses any more.
// Bodies enabled again in the meantime, or still holding colliders or joints, are kept. A
// component queued twice is harmless: its state is gone the second time.
void WorldCore::ReleaseDisabledBodies() {
  if (disabledBodies.empty()) return;
  for (Ref<RigidBody>& ref : disabledBodies) {
    RigidBody* rb = ref.Get();
    BodyState* b = rb ? rb->state_.get() : nullptr;
    if (!b || !b->body || b->body->IsEnabled() || !b->colliders.empty()) continue;
    // ForgetBody would destroy a joint that still refers to this body, so a jointed body stays,
    // though disabled.
    bool jointed = false;
    for (JointState* j : joints)
      if (j && j->joint && (j->joint->GetBodyA() == b->body || j->joint->GetBodyB() == b->body)) jointed = true;
    if (jointed) continue;
    // What the body is made from again when enabled.
    rb->velocity_ = V2(b->body->GetLinearVelocity());
    // The component keeps degrees and the engine radians; EnsureBody converts back when it makes
    // the next body.
    rb->angularVelocity_ = b->body->GetAngularVelocity() * kRadToDeg;
    ForgetBody(*b);
    rb->state_.reset();
  }
  disabledBodies.clear();
}

// Moves the colliders beneath a body that has just become their nearest owner. Those under a
// deeper RigidBody stay with that one, since OwnerOf finds it first. The body's state must exist
// before the call: with a null state_, colliders on the ground would compare equal and be passed
// over.
void WorldCore::Adopt(RigidBody& rb) {
  std::vector<Collider*> below;
  rb.object().GetComponentsInChildren<Collider>(below, false);
  for (Collider* c : below) {
    ColliderState* s = c->state_.get();
    if (s && s->attached && s->owner != rb.state_.get() && OwnerOf(*c) == &rb) Rebuild(*c);
  }
}

void WorldCore::DestroyBody(RigidBody& rb) {
  BodyState* b = rb.state_.get();
  if (!b || !b->body) return;
  // Set before anything is rebuilt: OwnerOf skips a dying body, so the colliders find the next
  // body up the hierarchy, or the ground.
  rb.dying_ = true;
  // Box2D destroys a body's joints along with it, which would leave j->joint dangling, so they are
  // destroyed and cleared here first.
  for (JointState* j : joints) {
    if (!j || !j->joint) continue;
    if (j->joint->GetBodyA() != b->body && j->joint->GetBodyB() != b->body) continue;
    // True when the joint sits on another object and this body is only what it connects to. Such a
    // joint is marked broken, and TryCreateJoint then refuses it until AddJoint clears the mark.
    bool connectedSide = j->component->connectedBody_.Get() == &rb && j->component->GetComponent<RigidBody>() != &rb;
    world.DestroyJoint(j->joint);
    j->joint = nullptr;
    if (connectedSide) j->broken = true;
  }
  if (b->lock) {
    world.DestroyJoint(b->lock);
    b->lock = nullptr;
  }
  // A copy, because DestroyFixtures erases each collider from b->colliders while this loop runs.
  std::vector<Collider*> attached = b->colliders;
  for (Collider* c : attached) {
    // Carry has to see the collider while its fixtures exist; destroying them ends their contacts.
    contacts.Carry(*c->state_);
    DestroyFixtures(*c->state_);
  }
  world.DestroyBody(b->body);
  b->body = nullptr;
  if (b->nested) --nestedBodies;
  bodies[b->slot] = nullptr;
  ++holes;
  ++overlapInputs;
  // Frees the BodyState, so b is invalid from here on. The colliders are rebuilt only now, with
  // the old body gone and their owner already cleared by DestroyFixtures.
  rb.state_.reset();
  for (Collider* c : attached)
    if (c->state_->attached) Build(*c->state_);
}

// Drops a body but, unlike DestroyBody, rebuilds nothing here and marks no joint as broken.
// Attached colliders are flagged with needsBuild and syncAll is set, which leaves their rebuilding
// to a later pass. The BodyState itself stays allocated; the caller resets it.
void WorldCore::ForgetBody(BodyState& b) {
  if (!b.body) return;
  for (JointState* j : joints)
    if (j && j->joint && (j->joint->GetBodyA() == b.body || j->joint->GetBodyB() == b.body)) {
      world.DestroyJoint(j->joint);
      j->joint = nullptr;
    }
  if (b.lock) world.DestroyJoint(b.lock);
  b.lock = nullptr;
  for (Collider* c : b.colliders) {
    ColliderState& s = *c->state_;
    // The fixtures are destroyed directly, since DestroyFixtures would edit b.colliders in the
    // middle of this loop.
    for (b2Fixture* f : s.fixtures) b.body->DestroyFixture(f);
    s.fixtures.clear();
    s.mirror.clear();
    s.owner = nullptr;
    s.needsBuild = s.attached;
  }
  b.colliders.clear();
  world.DestroyBody(b.body);
  b.body = nullptr;
  if (b.nested) --nestedBodies;
  bodies[b.slot] = nullptr;
  ++holes;
  ++overlapInputs;
  syncAll = true;
}

// Box2D recomputes the mass from the fixtures whenever they or the body type change, so the
// authored mass has to be set again after each such change. Bodies that are not dynamic have no
// mass to set.
void WorldCore::ApplyMass(BodyState& b) {
  if (!b.body || b.body->GetType() != b2_dynamicBody) return;
  RigidBody& rb = *b.component;
  b.body->ResetMassData();
  if (rb.useAutoMass_) return;
  // The authored mass, spread as the colliders' areas spread it.
  b2MassData md;
  b.body->GetMassData(&md);
  // A zero, negative or NaN mass becomes 1e-4, and anything above kMaxMass is cut to it.
  float want = std::fmin(std::fmax(rb.mass_, 1e-4f), RigidBody::kMaxMass);
  // Inertia grows in proportion to mass. If the colliders give mass 2 and inertia 3 and the
  // authored mass is 10, the inertia becomes 3 / 2 * 10 = 15. With no collider mass there is
  // nothing to scale and the inertia stays as read.
  if (md.mass > 0) md.I = static_cast<float>(double(md.I) / md.mass * want);
  md.mass = want;
  b.body->SetMassData(&md);
}

// A frozen position is held by a joint to the ground, anchored where the body is at this moment.
// The old joint goes first, so a body that is no longer frozen or no longer dynamic ends up
// without one.
void WorldCore::RebuildLock(BodyState& b) {
  if (b.lock) {
    world.DestroyJoint(b.lock);
    b.lock = nullptr;
  }
  uint32_t frozen = b.component->constraints_ & kFreezePosition;
  if (!frozen || !b.body || b.body->GetType() != b2_dynamicBody) return;
  b2Vec2 p = b.body->GetPosition();
  // With both axes frozen the body is pinned at its origin but can still turn; frozen rotation is
  // handled apart, through the fixed rotation flag.
  if (frozen == kFreezePosition) {
    b2RevoluteJointDef def;
    def.Initialize(ground, b.body, p);
    def.collideConnected = true;  // the ground holds every static collider
    b.lock = world.CreateJoint(&def);
  } else {
    // A point-on-line joint: the body slides along the free axis and turns freely.
    b2WheelJointDef def;
    // The axis given is the free one: with X frozen it is (0, 1) and the body can slide only up
    // and down.
    def.Initialize(ground, b.body, p, frozen == kFreezePositionX ? b2Vec2(0, 1) : b2Vec2(1, 0));
    def.collideConnected = true;
    b.lock = world.CreateJoint(&def);
  }
}

void WorldCore::ApplyType(RigidBody& rb) {
  if (!rb.state_ || !rb.state_->body) return;
  BodyState& b = *rb.state_;
  b2BodyType type = ToB2(rb.bodyType_);
  if (b.body->GetType() == type) return;
  // The engine drops the body's contacts; they begin again (or move to the overlap pass).
  for (Collider* c : b.colliders) contacts.Carry(*c->state_);
  // SetType comes before the two calls below, as both act only on a dynamic body and read the type
  // from the engine.
  b.body->SetType(type);
  ++overlapInputs;
  ApplyMass(b);
  RebuildLock(b);
}

void WorldCore::ApplyConstraints(RigidBody& rb) {
  if (!rb.state_ || !rb.state_->body) return;
  BodyState& b = *rb.state_;
  if (b.body->IsFixedRotation() != rb.freezeRotation()) {
    b.body->SetFixedRotation(rb.freezeRotation());
    ApplyMass(b);  // setting it recomputes the mass from the colliders
  }
  // Runs even if the rotation flag is unchanged, because the position bits of the constraints may
  // be what changed.
  RebuildLock(b);
}

// Colliders with a material of their own are passed over, since it takes precedence over the
// body's.
void WorldCore::ApplyMaterial(RigidBody& rb) {
  if (!rb.state_) return;
  for (Collider* c : rb.state_->colliders)
    if (!c->material()) ApplySurface(*c->state_);
}

// Places the body at once and ignores a pose that is not finite, leaving the old one in force.
void WorldCore::MoveBody(BodyState& b, b2Vec2 position, float angle) {
  if (!b.body || !position.IsValid() || !std::isfinite(angle)) return;
  b.body->SetTransform(position, angle);
  if (b.body->GetType() != b2_dynamicBody) ++overlapInputs;
  if (b.body->GetType() != b2_staticBody) b.body->SetAwake(true);
  b.pose = position;
  b.angle = angle;
  // The lock is anchored at the old position and would drag the body back there.
  if (b.lock) RebuildLock(b);
}

// ---------------------------------------------------------------- colliders

RigidBody* WorldCore::OwnerOf(const Collider& c) const {
  // Walks from the collider's own object to the root and returns the nearest RigidBody that is not
  // dying. A disabled one still counts as the owner.
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* rb = ComponentCast<RigidBody>(comp.get()); rb && !rb->dying_) return rb;
  return nullptr;
}

// Gives the pose in the frame of the body that will hold the fixtures: only the scale when both
// share an object, the world pose for the ground, otherwise the offset from the body. The scale is
// always the full world scale, since an engine body has none.
ShapePlacement WorldCore::PlacementOf(const Collider& c, const RigidBody* owner) const {
  const Transform& t = c.transform();
  Vector3 scale = t.lossyScale();
  ShapePlacement p;
  p.scale = {scale.x, scale.y};
  if (owner && &owner->object() == &c.object()) return p;
  Vector3 position = t.position();
  float degrees = t.rotation();
  if (!owner) {
    p.translation = {position.x, position.y};
    p.angle = degrees * kDegToRad;
    return p;
  }
  const Transform& bt = owner->transform();
  Vector3 origin = bt.position();
  float bodyAngle = bt.rotation() * kDegToRad;
  // Turns the world offset back by the body's angle. For a body at (1, 0) turned by 90 degrees and
  // a collider at (1, 2), the offset (0, 2) becomes (2, 0) in the body's frame.
  float cs = std::cos(-bodyAngle), sn = std::sin(-bodyAngle);
  float dx = position.x - origin.x, dy = position.y - origin.y;
  p.translation = {cs * dx - sn * dy, sn * dx + cs * dy};
  p.angle = (degrees - bt.rotation()) * kDegToRad;
  return p;
}

void WorldCore::Attach(Collider& c) {
  if (!c.state_) c.state_ = std::make_unique<ColliderState>();
  ColliderState& s = *c.state_;
  s.core = this;
  s.component = &c;
  // The serial is given once and outlives Detach, so a collider keeps its number when it is
  // attached again.
  if (s.serial == 0) s.serial = nextSerial++;
  if (s.attached) return;
  // A doomed collider is shelved without being attached; Unshelve attaches it if it turns out not
  // to be doomed.
  if (Doomed(c)) {
    shelvedColliders.emplace_back(&c);
    return;
  }
  s.attached = true;
  s.needsBuild = false;
  c.transform().Watch();
  s.slot = colliders.size();
  colliders.push_back(&s);
  Build(s);
}

// Takes the collider out of the world but keeps its ColliderState for a later Attach.
void WorldCore::Detach(Collider& c) {
  if (!c.state_ || !c.state_->attached) return;
  ColliderState& s = *c.state_;
  s.attached = false;
  s.needsBuild = false;
  DestroyFixtures(s);
  colliders[s.slot] = nullptr;
  ++holes;
  contacts.ForgetOverlapsOf(c);
}

// Makes the fixtures from the collider's current shape and hierarchy. Old fixtures must be gone
// already, since new ones are appended. A collider with a shape problem stays attached but without
// fixtures or owner, and the problem is logged once until a build succeeds in passing the check.
void WorldCore::Build(ColliderState& s) {
  Collider& c = *s.component;
  s.needsBuild = false;
  s.seenVersion = c.transform().version();
  std::string problem = c.ShapeProblem();
  if (!problem.empty()) {
    if (!s.problemLogged) Log::Error(c.Path() + ": " + problem + "; it takes no part in physics");
    s.problemLogged = true;
    return;
  }
  s.problemLogged = false;
  ++overlapInputs;
  RigidBody* rb = OwnerOf(c);
  BodyState* owner = rb ? &EnsureBody(*rb) : nullptr;
  s.placement = PlacementOf(c, rb);
  FixtureSink sink(s, owner ? owner->body : ground, owner);
  c.BuildShapes(s.placement, sink);
  s.owner = owner;
  if (owner) {
    // Listed even if each piece was left out as too small or too far, so that changes to the body
    // still reach this collider.
    owner->colliders.push_back(&c);
    if (!s.fixtures.empty()) ApplyMass(*owner);
  }
  WakeAround(s);
}

void WorldCore::WakeAround(const ColliderState& s) {
  if (s.fixtures.empty()) return;
  b2Body* body = s.fixtures.front()->GetBody();
  if (!body->IsEnabled()) return;
  // Waking the dynamic body itself is enough here; the search below is for pieces that do not move
  // by themselves.
  if (body->GetType() == b2_dynamicBody) {
    body->SetAwake(true);
    return;
  }
  // Sleeping bodies would not notice a static or kinematic piece appearing among them.
  struct Waker final : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  // Each child shape gets its own box, so a long chain wakes what lies near its edges rather than
  // everything inside one box around the whole of it.
  for (b2Fixture* f : s.fixtures)
    for (int32 k = 0; k < f->GetShape()->GetChildCount(); ++k) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), k);
      world.QueryAABB(&waker, box);
    }
}

// Works on the body the fixtures were made on, so s.owner must not change before this call. It
// also unlinks the collider from that body and restores the body's authored mass.
void WorldCore::DestroyFixtures(ColliderState& s) {
  b2Body* body = s.owner ? s.owner->body : ground;
  if (body)
    for (b2Fixture* f : s.fixtures) body->DestroyFixture(f);
  bool had = !s.fixtures.empty();
  if (had) ++overlapInputs;
  s.fixtures.clear();
  s.mirror.clear();
  if (BodyState* o = s.owner) {
    auto& list = o->colliders;
    list.erase(std::remove(list.begin(), list.end(), s.component), list.end());
    s.owner = nullptr;
    if (had) ApplyMass(*o);
  }
}

// Build looks the owner up anew, so this is also how a collider changes from one body to another.
void WorldCore::Rebuild(Collider& c) {
  if (!c.state_ || !c.state_->attached) return;
  contacts.Carry(*c.state_);
  DestroyFixtures(*c.state_);
  Build(*c.state_);
}

void WorldCore::ApplySurface(ColliderState& s) {
  if (s.fixtures.empty()) return;
  const PhysicsMaterial* surface = SurfaceOf(*s.component, s.owner);
  float friction = surface ? surface->friction : PhysicsMaterial::kDefaultFriction;
  float bounciness = surface ? surface->bounciness : PhysicsMaterial::kDefaultBounciness;
  for (b2Fixture* f : s.fixtures) {
    f->SetFriction(friction);
    f->SetRestitution(bounciness);
  }
  // Touching contacts mixed the old surface when they began.
  b2Body* body = s.owner ? s.owner->body : ground;
  for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
    b2Contact* k = ce->contact;
    // The body's list also holds contacts of its other colliders, and the ground carries all
    // colliders without a body, so only contacts of this collider are mixed again.
    if (ColliderOf(k->GetFixtureA()) == s.component || ColliderOf(k->GetFixtureB()) == s.component) {
      k->ResetFriction();
      k->ResetRestitution();
    }
  }
}

void WorldCore::Refilter(ColliderState& s) {
  ++overlapInputs;
  for (b2Fixture* f : s.fixtures) f->Refilter();
  // A sleeping body would not notice a collision its new layer allows.
  if (s.owner && s.owner->body && s.owner->body->GetType() != b2_staticBody && !s.fixtures.empty())
    s.owner->body->SetAwake(true);
}

void WorldCore::RefilterAll() {
  for (ColliderState* s : colliders)
    if (s) Refilter(*s);
}

// ---------------------------------------------------------------- destruction

bool WorldCore::Doomed(const SceneObject& object) {
  // An object is doomed as soon as it or any ancestor is queued for destruction.
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o->destroyQueued()) return true;
  return false;
}

bool WorldCore::Doomed(const Collider& c) { return c.destroyQueued() || Doomed(c.object()); }

// Takes a whole subtree out of the world. RefreshEnabled turns off only bodies that are doomed or
// no longer active, so the destroy mark has to be set before this runs.
void WorldCore::TakeOut(SceneObject& root) {
  colliderScratch.clear();
  root.GetComponentsInChildren<Collider>(colliderScratch, true);
  for (Collider* c : colliderScratch) TakeOut(*c);
  bodyScratch.clear();
  root.GetComponentsInChildren<RigidBody>(bodyScratch, true);
  for (RigidBody* rb : bodyScratch) RefreshEnabled(*rb);
}

void WorldCore::TakeOut(Collider& c) {
  // Only an attached collider is shelved, so a second call does not list it twice.
  if (!c.state_ || !c.state_->attached) return;
  Detach(c);
  shelvedColliders.emplace_back(&c);
}

void WorldCore::Unshelve() {
  // Bodies first, so that the colliders come back onto them. Those not running any more
  // come back through their own enable hook.
  shelvedScratch.swap(shelvedBodies);
  // The list was swapped out first because the loop puts bodies that are still doomed back onto
  // shelvedBodies.
  for (Ref<RigidBody>& ref : shelvedScratch) {
    RigidBody* rb = ref.Get();
    if (!rb || !rb->isActiveAndEnabled()) continue;
    if (Doomed(rb->object())) {
      shelvedBodies.push_back(ref);
      continue;
    }
    EnsureBody(*rb);
    RefreshEnabled(*rb);
    // Needs the state that EnsureBody made, and moves over colliders that were attached elsewhere
    // in the meantime.
    Adopt(*rb);
  }
  shelvedScratch.clear();
  // Compacts the list in place: entries still doomed move to the front, and kept never overtakes
  // i. Attach adds nothing to the list here, since the collider was just found not to be doomed.
  size_t kept = 0;
  for (size_t i = 0; i < shelvedColliders.size(); ++i) {
    Collider* c = shelvedColliders[i].Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (Doomed(*c))
      shelvedColliders[kept++] = c;
    else
      Attach(*c);
  }
  shelvedColliders.resize(kept);
}

// ---------------------------------------------------------------- joints

void WorldCore::AddJoint(HingeJoint& h) {
  if (!h.state_) h.state_ = std::make_unique<JointState>();
  JointState& j = *h.state_;
  j.core = this;
  j.component = &h;
  j.broken = false;
  // The slot alone proves nothing, as it may be left over from an earlier registration; the entry
  // must also point back to this state.
  if (j.slot < joints.size() && joints[j.slot] == &j) return;
  j.slot = joints.size();
  joints.push_back(&j);
  TryCreateJoint(j);
}

void WorldCore::RemoveJoint(HingeJoint& h) {
  if (!h.state_) return;
  JointState& j = *h.state_;
  DestroyJointOf(j);
  if (j.slot < joints.size() && joints[j.slot] == &j) {
    joints[j.slot] = nullptr;
    ++holes;
  }
}

void WorldCore::DestroyJointOf(JointState& j) {
  if (!j.joint) return;
  world.DestroyJoint(j.joint);
  j.joint = nullptr;
}

// Returns whether the engine's joint exists afterwards, and can be called again after a failure. A
// setup problem is logged once until the checks pass.
bool WorldCore::TryCreateJoint(JointState& j) {
  HingeJoint& h = *j.component;
  if (j.joint || j.broken || !h.isActiveAndEnabled()) return j.joint != nullptr;
  auto fail = [&](const std::string& why) {
    if (!j.problemLogged) Log::Error(h.Path() + ": " + why);
    j.problemLogged = true;
    return false;
  };
  RigidBody* own = h.GetComponent<RigidBody>();
  if (!own || own->dying_) return fail("a hinge joint needs a RigidBody on its object");
  RigidBody* other = h.connectedBody_.Get();
  if (other == own) return fail("a hinge joint cannot connect a body to itself");
  // Not logged: a connected body on its way out is not a mistake in the joint's setup.
  if (other && other->dying_) return false;
  j.problemLogged = false;
  BodyState& a = EnsureBody(*own);
  b2Body* bodyB = other ? EnsureBody(*other).body : ground;

  // The connected body (or the ground) is the engine's first body, so that the joint's
  // angle, limits and motor are this body's turn relative to it.
  Vector3 anchorWorld = own->transform().TransformPoint({h.anchor_.x, h.anchor_.y, 0});
  b2Vec2 ownPoint(anchorWorld.x, anchorWorld.y);
  b2Vec2 otherPoint = ownPoint;
  // With automatic anchors both sides start at the same world point, so the joint pulls at nothing
  // when it appears, and the result is stored in connectedAnchor_. Otherwise the authored point is
  // used, and the solver draws the two points together.
  if (h.autoConfigure_) {
    Vector3 local = other ? other->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
    h.connectedAnchor_ = {local.x, local.y};
  } else if (other) {
    Vector3 w = other->transform().TransformPoint({h.connectedAnchor_.x, h.connectedAnchor_.y, 0});
    otherPoint.Set(w.x, w.y);
  } else {
    otherPoint = B2(h.connectedAnchor_);
  }
  b2RevoluteJointDef def;
  def.bodyA = bodyB;
  def.bodyB = a.body;
  def.localAnchorA = bodyB->GetLocalPoint(otherPoint);
  def.localAnchorB = a.body->GetLocalPoint(ownPoint);
  // The present turn between the bodies becomes angle zero for the limits. With this body at 30
  // degrees and the other at 10 the reference is 20, so limits of -45 and 45 allow a difference
  // from -25 to 65.
  def.referenceAngle = a.body->GetAngle() - bodyB->GetAngle();
  def.enableLimit = h.useLimits_;
  // Limits entered in the wrong order are swapped, since Box2D requires the lower one not to
  // exceed the upper.
  def.lowerAngle = std::fmin(h.lowerAngle_, h.upperAngle_) * kDegToRad;
  def.upperAngle = std::fmax(h.lowerAngle_, h.upperAngle_) * kDegToRad;
  def.enableMotor = h.useMotor_;
  def.motorSpeed = h.motorSpeed_ * kDegToRad;
  def.maxMotorTorque = std::fmax(h.maxMotorTorque_, 0.0f);
  // Against the ground the flag would turn off every static collider for this body.
  def.collideConnected = other ? h.enableCollision_ : true;
  j.joint = world.CreateJoint(&def);
  a.body->SetAwake(true);
  return true;
}

}  // namespace dv::physics_detail
