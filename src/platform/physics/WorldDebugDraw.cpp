/*
 * Draws the world's colliders and hinge joints as circles and line segments into a sink. DebugDraw
 * walks the fixtures Box2D holds, so the picture shows the pieces after scaling and welding rather
 * than the authored outlines, coloured by ColorOf from the state of their body. It changes nothing
 * and may run between steps, when the lists still have null slots.
 */
#include "platform/physics/DebugDrawSink.h"
#include "platform/physics/WorldCore.h"

namespace dv::physics_detail {

namespace {

const Color kStatic{0.35f, 0.85f, 0.35f};
const Color kKinematic{0.40f, 0.60f, 1.00f};
const Color kDynamic{1.00f, 0.45f, 0.70f};
const Color kAsleep{0.60f, 0.60f, 0.60f};
const Color kTrigger{1.00f, 0.90f, 0.20f};
const Color kJoint{0.30f, 0.90f, 0.90f};

Color ColorOf(const b2Fixture& f) {
  // Tested before the body type, so a trigger looks the same on any body, awake or asleep.
  if (f.IsSensor()) return kTrigger;
  const b2Body& b = *f.GetBody();
  switch (b.GetType()) {
    case b2_staticBody: return kStatic;
    case b2_kinematicBody: return kKinematic;
    default: return b.IsAwake() ? kDynamic : kAsleep;
  }
}

}  // namespace

void WorldCore::DebugDraw(DebugDrawSink& sink) const {
  for (const ColliderState* s : colliders) {
    if (!s) continue;
    for (size_t i = 0; i < s->fixtures.size(); ++i) {
      const b2Fixture& f = *s->fixtures[i];
      // mirror runs parallel to fixtures, index for index; without this test an edge chain would
      // be drawn twice.
      if (s->mirror[i] || !f.GetBody()->IsEnabled()) continue;
      const b2Transform& xf = f.GetBody()->GetTransform();
      Color color = ColorOf(f);
      const b2Shape* shape = f.GetShape();
      switch (shape->GetType()) {
        case b2Shape::e_circle: {
          auto* c = static_cast<const b2CircleShape*>(shape);
          b2Vec2 center = b2Mul(xf, c->m_p);
          sink.Circle(V2(center), c->m_radius, color);
          // A spoke shows how the body has turned.
          sink.Segment(V2(center), V2(center + c->m_radius * xf.q.GetXAxis()), color);
          break;
        }
        case b2Shape::e_polygon: {
          auto* p = static_cast<const b2PolygonShape*>(shape);
          // The modulo closes the outline: with 4 corners, k = 3 joins corner 3 to corner 0.
          for (int32 k = 0; k < p->m_count; ++k)
            sink.Segment(V2(b2Mul(xf, p->m_vertices[k])), V2(b2Mul(xf, p->m_vertices[(k + 1) % p->m_count])), color);
          break;
        }
        case b2Shape::e_chain: {
          auto* c = static_cast<const b2ChainShape*>(shape);
          // No wrap is needed: Box2D stores a loop's first vertex again at its end, so the closing
          // edge is among these.
          for (int32 k = 0; k + 1 < c->m_count; ++k)
            sink.Segment(V2(b2Mul(xf, c->m_vertices[k])), V2(b2Mul(xf, c->m_vertices[k + 1])), color);
          break;
        }
        case b2Shape::e_edge: {
          auto* e = static_cast<const b2EdgeShape*>(shape);
          sink.Segment(V2(b2Mul(xf, e->m_vertex1)), V2(b2Mul(xf, e->m_vertex2)), color);
          break;
        }
        default: break;
      }
    }
  }
  for (const JointState* j : joints) {
    if (!j || !j->joint) continue;
    b2Vec2 a = j->joint->GetAnchorA(), b = j->joint->GetAnchorB();
    b2Body* bodyA = j->joint->GetBodyA();
    b2Body* bodyB = j->joint->GetBodyB();
    // The ground's position is the origin, and a line from there to the anchor would mean nothing.
    if (bodyA != ground) sink.Segment(V2(bodyA->GetPosition()), V2(a), kJoint);
    sink.Segment(V2(a), V2(b), kJoint);
    sink.Segment(V2(b), V2(bodyB->GetPosition()), kJoint);
    sink.Circle(V2(b), 0.05f, kJoint);
  }
}

}  // namespace dv::physics_detail
