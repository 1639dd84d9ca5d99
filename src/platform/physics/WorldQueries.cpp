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
      if (!c || !mask.Contains(c->object().layer()) || !WorldCore::Before(c, best)) return true;
      if (f->TestPoint(point)) best = c;
      return true;
    }
  } query;
  query.point = B2(p);
  query.mask = mask;
  b2AABB box;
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
  // The engine's ray misses a shape it starts in; that shape is the first one met.
  PhysicsHit inside = PointQuery(a, mask);
  if (inside) {
    inside.normal = -(d / length);
    return inside;
  }
  struct Ray final : b2RayCastCallback {
    LayerMask mask;
    Collider* best = nullptr;
    float fraction = 2;
    b2Vec2 point, normal;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      Collider* c = ColliderOf(f);
      if (!c || !mask.Contains(c->object().layer())) return -1.0f;  // ignore and go on
      if (fr < fraction || (fr == fraction && WorldCore::Before(c, best))) {
        best = c;
        fraction = fr;
        point = p;
        normal = n;
      }
      return fr;  // only nearer hits from now on
    }
  } ray;
  ray.mask = mask;
  world.RayCast(&ray, B2(a), B2(b));
  PhysicsHit hit;
  if (ray.best) {
    hit.collider = ray.best;
    hit.point = V2(ray.point);
    hit.normal = V2(ray.normal);
    hit.fraction = ray.fraction;
    hit.distance = ray.fraction * length;
  }
  return hit;
}

PhysicsHit WorldCore::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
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
        input.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &input);
        float distance = out.distance;
        if (!best || distance < bestDistance || (distance == bestDistance && WorldCore::Before(c, best))) {
          best = c;
          bestDistance = distance;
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
