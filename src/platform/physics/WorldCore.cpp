/*
 * Keeps a Box2D world and the scene's transforms in agreement over one fixed step. Moves made by
 * the game go into the world first, then the solver runs, then its poses go back to the objects,
 * and only then are enter hooks called. Transform versions and the engine's count of watched moves
 * let each direction skip what has not changed. The state lists are walked by index and may hold
 * null slots, because bodies, colliders and joints can drop out midway; the slots are closed as
 * the last act of the step.
 */
#include "platform/physics/WorldCore.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace dv::physics_detail {

namespace {

// A collider whose placement moved less than this keeps its pieces.
constexpr float kPlacementTolerance = 1e-4f;

bool SamePlacement(const ShapePlacement& a, const ShapePlacement& b) {
  // The tolerance is absolute up to a magnitude of 1 and relative above it: a scale of 0.5 may
  // differ by 0.0001, a translation of 200 by 0.02.
  auto near = [](float x, float y) { return std::fabs(x - y) <= kPlacementTolerance * std::fmax(1.0f, std::fabs(x)); };
  return near(a.scale.x, b.scale.x) && near(a.scale.y, b.scale.y) && near(a.translation.x, b.translation.x) &&
         near(a.translation.y, b.translation.y) && near(a.angle, b.angle);
}

}  // namespace

// ---------------------------------------------------------------- world

WorldCore::WorldCore(Engine& e, const PhysicsSettings& s) : engine(e), settings(s), world(B2(s.gravity)) {
  world.SetContactListener(&contacts);
  world.SetContactFilter(this);
  b2BodyDef def;
  def.type = b2_staticBody;
  // Colliders without a body of their own hang on this static body; their owner is null.
  ground = world.CreateBody(&def);
}

WorldCore::~WorldCore() {
  // The engine destroys its objects before its extensions, so nothing should be left;
  // whatever is gets cut loose rather than pointing into a freed world.
  for (BodyState* b : bodies)
    if (b) {
      b->body = nullptr;
      b->lock = nullptr;
      b->core = nullptr;
    }
  for (ColliderState* c : colliders)
    if (c) {
      c->fixtures.clear();
      c->mirror.clear();
      c->owner = nullptr;
      c->attached = false;
      c->core = nullptr;
    }
  for (JointState* j : joints)
    if (j) {
      j->joint = nullptr;
      j->core = nullptr;
    }
  // The contact book is declared after the world and so is destroyed before it; the world must not
  // keep a pointer to it.
  world.SetContactListener(nullptr);
  world.SetContactFilter(nullptr);
}

// ---------------------------------------------------------------- contacts

bool WorldCore::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider* a = ColliderOf(fa);
  Collider* b = ColliderOf(fb);
  // A fixture that stands for no collider is not filtered by layer.
  if (!a || !b) return true;
  return settings.LayersCollide(a->object().layer(), b->object().layer());
}

// ---------------------------------------------------------------- the step

void WorldCore::Sync() {
  // Bodies go before colliders, whose owner and placement are worked out against them. Joints stay
  // outside this test: one that could not be made yet is tried again at each sync, whether or not
  // anything moved.
  if (syncAll || engine.watchedMoves() != syncedMoves) {
    SyncBodies();
    SyncColliders();
    syncAll = false;
    syncedMoves = engine.watchedMoves();
  }
  for (size_t i = 0; i < joints.size(); ++i) {
    JointState* j = joints[i];
    if (j && !j->joint && !j->broken) TryCreateJoint(*j);
  }
}

void WorldCore::SyncBodies() {
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyState* b = bodies[i];
    if (!b || !b->body) continue;
    Transform& t = b->component->transform();
    uint32_t v = t.version();
    if (v == b->seenVersion) continue;
    b->seenVersion = v;
    // It may have moved under another parent.
    bool nested = false;
    for (SceneObject* o = b->component->object().parent(); o && !nested; o = o->parent())
      if (o->GetComponent<RigidBody>()) nested = true;
    // The total is adjusted only when the flag flips, so it stays equal to the number of nested
    // bodies that WriteBack relies on.
    if (nested != b->nested) {
      nestedBodies += nested ? 1 : -1;
      b->nested = nested;
    }
    Vector3 p = t.position();
    float angle = t.rotation() * kDegToRad;
    if (p.x != b->pose.x || p.y != b->pose.y || angle != b->angle) MoveBody(*b, b2Vec2(p.x, p.y), angle);
  }
}

void WorldCore::SyncColliders() {
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderState* s = colliders[i];
    if (!s) continue;
    Collider& c = *s->component;
    uint32_t v = c.transform().version();
    if (v == s->seenVersion && !s->needsBuild) continue;
    s->seenVersion = v;
    RigidBody* rb = OwnerOf(c);
    BodyState* want = rb && rb->state_ && rb->state_->body ? rb->state_.get() : nullptr;
    // A null state means the ground as well as a body that is not in the world yet, so the last
    // test tells the two apart and builds the collider again.
    if (s->needsBuild || want != s->owner || (rb && !want)) {
      Rebuild(c);
      continue;
    }
    // A collider that yielded no pieces and has logged why is not retried for a mere move; a new
    // owner or a requested build, tested above, still gets through.
    if (s->fixtures.empty() && s->problemLogged) continue;
    if (!SamePlacement(PlacementOf(c, rb), s->placement)) Rebuild(c);
  }
}

void WorldCore::Step(float seconds) {
  // What comes back from the shelf must be in the lists before Sync, so that it takes part in this
  // very step.
  if (!shelvedBodies.empty() || !shelvedColliders.empty()) Unshelve();
  ReleaseDisabledBodies();
  Sync();
  contacts.StartStep();
  using Timer = std::chrono::steady_clock;
  const bool timed = engine.collectingStats();
  const Timer::time_point start = timed ? Timer::now() : Timer::time_point();
  world.Step(seconds, settings.velocityIterations, settings.positionIterations);
  if (timed) engine.AddSolverSeconds(std::chrono::duration<double>(Timer::now() - start).count());
  WriteBack();
  OverlapPass();
  Deliver();
  contacts.FinishStep();
  CloseHoles();
}

void WorldCore::WriteBack() {
  // Nothing watched moved since Sync: after this pass's own writes, none needs it.
  const bool caughtUp = engine.watchedMoves() == syncedMoves && nestedBodies == 0;
  written.clear();
  auto write = [this](BodyState* b) {
    RigidBody& rb = *b->component;
    rb.velocity_ = V2(b->body->GetLinearVelocity());
    rb.angularVelocity_ = b->body->GetAngularVelocity() * kRadToDeg;
    const b2Vec2& p = b->body->GetPosition();
    float angle = b->body->GetAngle();
    // The velocities above are stored even for a body that stayed in place; leaving here keeps the
    // transform's version unchanged.
    if (p.x == b->pose.x && p.y == b->pose.y && angle == b->angle) return;
    b->pose = p;
    b->angle = angle;
    // A dynamic body's pose plays no part in the overlap pass, so only kinematic moves make it run
    // again.
    if (b->body->GetType() == b2_kinematicBody) ++overlapInputs;
    Transform& t = rb.transform();
    // Without a parent, local and world pose are the same and the conversion is saved. The
    // object's z is kept either way.
    if (!t.parent()) {
      t.SetLocalPosition({p.x, p.y, t.localPosition().z});
      t.SetLocalRotation(angle * kRadToDeg);
    } else {
      t.SetPosition({p.x, p.y, t.position().z});
      t.SetRotation(angle * kRadToDeg);
    }
    written.push_back(b);
  };
  nestedScratch.clear();
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyState* b = bodies[i];
    if (!b || !b->body || b->body->GetType() == b2_staticBody || !b->body->IsEnabled()) continue;
    const bool awake = b->body->IsAwake();
    // The first step that finds a body asleep still writes it, which stores its final velocity;
    // later steps skip it until it wakes.
    if (!awake && b->resting) continue;
    b->resting = !awake;
    if (b->nested && nestedBodies > 0) {
      nestedScratch.push_back(b);
      continue;
    }
    write(b);
  }
  if (!nestedScratch.empty()) {
    // A body under another body is written after it, so that its own pose wins.
    auto depth = [](const BodyState* b) {
      int d = 0;
      for (const SceneObject* o = &b->component->object(); o; o = o->parent()) ++d;
      return d;
    };
    // Depth counts the object itself, so a root has 1 and its grandchild 3. Writing a parent
    // carries its children along, hence the shallow ones first.
    std::stable_sort(nestedScratch.begin(), nestedScratch.end(),
                     [&](const BodyState* x, const BodyState* y) { return depth(x) < depth(y); });
    for (BodyState* b : nestedScratch) write(b);
  }
  // What the engine wrote is not a move by the game.
  for (BodyState* b : written) {
    // Without this the next Sync would read the pose back, and an angle that went from radians to
    // degrees and back may differ in its last bits and count as a move.
    b->seenVersion = b->component->transform().version();
    for (Collider* c : b->colliders) c->state_->seenVersion = c->transform().version();
  }
  if (caughtUp) syncedMoves = engine.watchedMoves();
}

void WorldCore::OverlapPass() {
  // The engine makes no contact between two bodies that are not dynamic; a trigger on a
  // kinematic body (a moving pin's head) still has to meet kinematic and static colliders.
  if (overlapInputs == overlapInputsSeen) return;
  overlapInputsSeen = overlapInputs;
  contacts.StartOverlaps();
  struct Query final : b2QueryCallback {
    WorldCore* core;
    Collider* self;
    b2Fixture* fixture;
    int32 child;
    // Returning true asks Box2D for the next fixture; false would end the query, so rejected
    // candidates return true as well.
    bool ReportFixture(b2Fixture* g) override {
      b2Body* other = g->GetBody();
      if (other == fixture->GetBody() || other->GetType() == b2_dynamicBody) return true;
      Collider* o = ColliderOf(g);
      if (!o || o == self || !(self->isTrigger() || o->isTrigger())) return true;
      if (!core->settings.LayersCollide(self->object().layer(), o->object().layer())) return true;
      uint64_t key = PairKey(self->state_->serial, o->state_->serial);
      // Colliders of several pieces can meet at more than one of them; the pair is recorded once,
      // at the first hit.
      if (core->contacts.HasOverlap(key)) return true;
      const b2AABB& box = fixture->GetAABB(child);
      for (int32 k = 0; k < g->GetShape()->GetChildCount(); ++k) {
        // The query works on Box2D's enlarged tree boxes, so the tighter boxes are compared first
        // and the costly shape test runs only when they meet.
        if (!b2TestOverlap(box, g->GetAABB(k))) continue;
        if (!b2TestOverlap(fixture->GetShape(), child, g->GetShape(), k, fixture->GetBody()->GetTransform(),
                           other->GetTransform()))
          continue;
        BegunContact e;
        e.key = key;
        e.trigger = true;
        bool selfFirst = self->state_->serial < o->state_->serial;
        e.a = selfFirst ? self : o;
        e.b = selfFirst ? o : self;
        // An approximate point, midway between the box centres: (0, 0) and (1, 0.5) give (0.5,
        // 0.25).
        e.point = V2(0.5f * (box.GetCenter() + g->GetAABB(k).GetCenter()));
        core->contacts.AddOverlap(e);
        break;
      }
      return true;
    }
  } query;
  query.core = this;
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyState* b = bodies[i];
    if (!b || !b->body || b->body->GetType() != b2_kinematicBody || !b->body->IsEnabled()) continue;
    for (Collider* c : b->colliders) {
      query.self = c;
      for (b2Fixture* f : c->state_->fixtures) {
        query.fixture = f;
        for (int32 k = 0; k < f->GetShape()->GetChildCount(); ++k) {
          query.child = k;
          world.QueryAABB(&query, f->GetAABB(k));
        }
      }
    }
  }
  contacts.FinishOverlaps();
}

void WorldCore::Deliver() {
  const std::vector<BegunContact>& events = contacts.TakeBegun();
  if (events.empty()) return;
  pending.clear();
  pending.reserve(events.size());
  // All pairs become weak references before the first hook runs, since a hook may destroy
  // colliders of pairs still waiting.
  for (size_t i = 0; i < events.size(); ++i) pending.push_back({Ref<Collider>(events[i].a), Ref<Collider>(events[i].b), i});
  for (Pending& p : pending) {
    // A pair one side of which left the world in an earlier hook of this step (destroyed,
    // marked for destruction, switched off) is not told.
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (!a || !b || !a->inWorld() || !b->inWorld()) continue;
    const BegunContact& e = events[p.event];
    Send(p.a, p.b, e, true);
    Send(p.b, p.a, e, false);
  }
  pending.clear();
}

void WorldCore::Send(Ref<Collider>& self, Ref<Collider>& other, const BegunContact& e, bool sideA) {
  Collider* s = self.Get();
  // Only the listening side has to be in the world. If the first side's hook switches its own
  // collider off, the second side still hears of the contact as long as that collider exists.
  Collider* o = other.Get();
  // A side that the other side's hooks took out of the world is not told.
  if (!s || !o || !s->inWorld()) return;
  Collision collision;
  if (!e.trigger) {
    collision.collider = o;
    collision.object = &o->object();
    collision.rigidBody = o->attachedRigidBody();
    collision.ownCollider = s;
    collision.point = e.point;
    // Both values are seen from the listener. With a stored normal of (0, 1), A moving at (0, -5)
    // and B at rest, A gets (0, -1) and (0, -5), B gets (0, 1) and (0, 5).
    collision.normal = sideA ? -e.normal : e.normal;
    collision.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
  }
  // The collider's own object hears first, then its body's object when that is an ancestor.
  Ref<SceneObject> targets[2] = {Ref<SceneObject>(&s->object()), Ref<SceneObject>()};
  if (RigidBody* rb = s->attachedRigidBody(); rb && &rb->object() != &s->object()) targets[1] = &rb->object();
  for (Ref<SceneObject>& target : targets) {
    // A hook may add or remove components or destroy either object, so the references and the list
    // size are read again on every round.
    for (size_t i = 0;; ++i) {
      SceneObject* obj = target.Get();
      o = other.Get();
      if (!obj || !o || i >= obj->components().size()) break;
      Component* c = obj->components()[i].get();
      if (!c->isActiveAndEnabled() || c->destroyQueued()) continue;
      if (e.trigger)
        engine.Invoke(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*o); });
      else
        engine.Invoke(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
    }
  }
}

void WorldCore::CloseHoles() {
  if (!holes) return;
  auto compact = [](auto& list) {
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      // The order is kept and each state learns its new index: in [A, null, C], C moves from slot
      // 2 to slot 1.
      list[i]->slot = out;
      list[out++] = list[i];
    }
    list.resize(out);
  };
  compact(bodies);
  compact(colliders);
  compact(joints);
  holes = 0;
}

}  // namespace dv::physics_detail
