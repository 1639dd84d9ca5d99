/*
 * Answers three spatial questions against the Box2D world: what lies at a point, what a segment
 * meets first, and which shape touching a disc is nearest its centre. Each query lets the broad
 * phase propose candidates, drops fixtures without a collider or outside the layer mask, then runs
 * an exact shape test. WorldCore::Before ranks colliders that are equally good, so the order in
 * which the tree yields fixtures does not pick the winner. Linecast and OverlapCircle fall back to
 * PointQuery when the length or radius is too small to use.
 */
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/physics/WorldCore.h"

namespace dv::physics_detail {

namespace {

// Farther than any level reaches; keeps an infinite ray finite for the engine.
constexpr float kMaxQueryDistance = 1e5f;

}  // namespace

PhysicsHit WorldCore::PointQuery(Vector2 p, LayerMask mask) {
  struct Query final : b2QueryCallback {
    b2Vec2 point;
    LayerMask mask;
    Collider* best = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider* c = ColliderOf(f);
      // Ranking comes before the exact test, so a collider that could not replace best skips
      // TestPoint. Returning true keeps the search going, since a later fixture may rank higher.
      if (!c || !mask.Contains(c->object().layer()) || !WorldCore::Before(c, best)) return true;
      if (f->TestPoint(point)) best = c;
      return true;
    }
  } query;
  query.point = B2(p);
  query.mask = mask;
  b2AABB box;
  // The box only gathers candidates: x = 2 searches from 1.9999 to 2.0001, and TestPoint then
  // decides at the exact point.
  box.lowerBound = query.point - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = query.point + b2Vec2(1e-4f, 1e-4f);
  world.QueryAABB(&query, box);
  PhysicsHit hit;
  if (query.best) {
    hit.collider = query.best;
    hit.point = p;
  }
  return hit;
}

PhysicsHit WorldCore::Linecast(Vector2 a, Vector2 b, LayerMask mask) {
  Vector2 d = b - a;
  float length = d.Magnitude();
  if (!std::isfinite(length) || !std::isfinite(a.x) || !std::isfinite(a.y)) return {};
  if (length < 1e-6f) return PointQuery(a, mask);
  // One walk of the broad phase finds both what the line starts in (the engine's ray
  // misses a shape it starts in; that shape is the first one met) and what it crosses.
  struct Walk {
    const b2BroadPhase* broadPhase;
    LayerMask mask;
    b2Vec2 start;
    Collider* inside = nullptr;
    Collider* best = nullptr;
    float fraction = 2;
    b2Vec2 point, normal;
    float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
      auto* fp = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxy));
      b2Fixture* f = fp->fixture;
      Collider* c = ColliderOf(f);
      if (!c || !mask.Contains(c->object().layer())) return input.maxFraction;
      // The value returned here is tiny but not 0, because 0 would end the walk and miss other
      // shapes that also hold the start and may rank first.
      if (f->TestPoint(start)) {
        if (WorldCore::Before(c, inside)) inside = c;
        // Only what also holds the start can matter now.
        return std::fmin(input.maxFraction, 1e-6f);
      }
      if (inside) return input.maxFraction;
      b2RayCastOutput out;
      if (!f->RayCast(&out, input, fp->childIndex)) return input.maxFraction;
      if (out.fraction < fraction || (out.fraction == fraction && WorldCore::Before(c, best))) {
        best = c;
        fraction = out.fraction;
        // The fraction is measured along the whole segment even after maxFraction has shrunk, so
        // p1 and p2 give the point directly.
        point = input.p1 + out.fraction * (input.p2 - input.p1);
        normal = out.normal;
      }
      return out.fraction;  // only nearer hits from now on
    }
  } walk;
  walk.broadPhase = &world.GetContactManager().m_broadPhase;
  walk.mask = mask;
  walk.start = B2(a);
  b2RayCastInput input;
  input.p1 = B2(a);
  input.p2 = B2(b);
  input.maxFraction = 1;
  walk.broadPhase->RayCast(&walk, input);
  PhysicsHit hit;
  if (walk.inside) {
    hit.collider = walk.inside;
    hit.point = a;
    hit.normal = -(d / length);
  } else if (walk.best) {
    hit.collider = walk.best;
    hit.point = V2(walk.point);
    hit.normal = V2(walk.normal);
    hit.fraction = walk.fraction;
    // From (0, 0) to (10, 0), a hit at x = 4 has fraction 0.4 and distance 4.
    hit.distance = walk.fraction * length;
  }
  return hit;
}

PhysicsHit WorldCore::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
  // Written as a negation so that NaN also goes to the point query, along with zero and negative
  // radii.
  if (!(radius > 0) || !std::isfinite(radius)) return PointQuery(center, mask);
  b2CircleShape disc;
  disc.m_p = B2(center);
  disc.m_radius = radius;
  struct Query final : b2QueryCallback {
    const b2CircleShape* disc;
    LayerMask mask;
    Collider* best = nullptr;
    float bestDistance = 0;
    b2Vec2 bestPoint;
    bool ReportFixture(b2Fixture* f) override {
      Collider* c = ColliderOf(f);
      if (!c || !mask.Contains(c->object().layer())) return true;
      b2Transform identity;
      identity.SetIdentity();
      const b2Transform& xf = f->GetBody()->GetTransform();
      for (int32 k = 0; k < f->GetShape()->GetChildCount(); ++k) {
        if (!b2TestOverlap(disc, 0, f->GetShape(), k, identity, xf)) continue;
        // The one nearest the centre wins; the centre's distance to the shape decides.
        b2DistanceInput input;
        b2CircleShape point;
        point.m_p = disc->m_p;
        point.m_radius = 0;
        input.proxyA.Set(&point, 0);
        input.proxyB.Set(f->GetShape(), k);
        input.transformA = identity;
        input.transformB = xf;
        // Counts the shape's own radius: a centre at (0, 0) and a circle of radius 1.5 at (3, 0)
        // give distance 1.5 and nearest point (1.5, 0).
        input.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &input);
        float distance = out.distance;
        if (!best || distance < bestDistance || (distance == bestDistance && WorldCore::Before(c, best))) {
          best = c;
          bestDistance = distance;
          // At distance 0 the centre is inside or on the shape, so the centre itself is reported.
          bestPoint = distance > 0 ? out.pointB : disc->m_p;
        }
      }
      return true;
    }
  } query;
  query.disc = &disc;
  query.mask = mask;
  b2AABB box;
  disc.ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
  world.QueryAABB(&query, box);
  PhysicsHit hit;
  if (query.best) {
    hit.collider = query.best;
    hit.point = V2(query.bestPoint);
    hit.distance = query.bestDistance;
  }
  return hit;
}

}  // namespace dv::physics_detail
