/*
 * Checks the line, ray, point and circle queries of Physics against small worlds whose answers can
 * be worked out by hand. Most tests start from QueryWorld, which builds an engine and four
 * objects; the edge test builds its own wall. The Physics calls name no engine, so the world has
 * to exist before a query runs. Later tests change that world by switching objects off, moving
 * them or destroying them, and then ask the same questions again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestSupport.h"
#include "platform/physics/EdgeCollider.h"

namespace dv::test {
namespace {

// A small world: a wide box "Near" at x = 2, a box "Far" at x = 5 on layer 3, a trigger
// circle "Zone" at (0, 4) on layer 4, and a circle "Ball" with a body at (0, -3).
struct QueryWorld {
  // Declared first because members are initialised in declaration order and the four objects below
  // are created in t.engine.
  TestEngine t;
  SceneObject* near = MakeObject(t.engine, "Near", {2, 0});
  SceneObject* far = MakeObject(t.engine, "Far", {5, 0});
  SceneObject* zone = MakeObject(t.engine, "Zone", {0, 4});
  SceneObject* ball = MakeObject(t.engine, "Ball", {0, -3});
  QueryWorld() {
    // Sizes are full extents: Near covers x 1.5 to 2.5 and y -1 to 1, Far covers x 4.5 to 5.5. The
    // distances expected in the tests come from these faces.
    AddBox(near, {1, 2});
    far->SetLayer(3);
    AddBox(far, {1, 2});
    zone->SetLayer(4);
    AddCircle(zone, 0.5f, true);
    // A kinematic body is not pulled by gravity, so the ball stays where a test put it while steps
    // run.
    AddBody(ball, RigidBodyType::Kinematic);
    AddCircle(ball, 0.5f);
  }
};

TEST(QueryTest, LineRayAndCircleQueries) {
  struct Case {
    const char* what;
    std::function<PhysicsHit()> query;
    const char* expected;  // object name, or "" for nothing
    float distance;        // checked when something is expected
  };
  const LayerMask all = LayerMask::Everything();
  // The queries are lambdas because the table is filled before the world below exists; they run in
  // the loop.
  const std::vector<Case> cases = {
      {"nearest of two along the line", [&] { return Physics::Linecast({-1, 0}, {8, 0}, all); }, "Near", 2.5f},
      {"the same line from the far end", [&] { return Physics::Linecast({8, 0}, {-1, 0}, all); }, "Far", 2.5f},
      {"mask excludes the nearer one",
       [&] { return Physics::Linecast({8, 0}, {-1, 0}, ~LayerMask::Layer(3)); }, "Near", 5.5f},
      {"mask excludes the only one", [&] { return Physics::Linecast({4, -3}, {6, 3}, ~LayerMask::Layer(3)); }, "", 0},
      {"start inside a collider", [&] { return Physics::Linecast({2, 0.5f}, {8, 0.5f}, all); }, "Near", 0},
      {"start inside, masked out, goes on to the next",
       [&] { return Physics::Linecast({5, 0.5f}, {-1, 0.5f}, ~LayerMask::Layer(3)); }, "Near", 2.5f},
      {"a line that misses", [&] { return Physics::Linecast({-1, 2}, {8, 2}, all); }, "", 0},
      {"a line that stops short", [&] { return Physics::Linecast({-1, 0}, {1.4f, 0}, all); }, "", 0},
      {"triggers are seen", [&] { return Physics::Linecast({0, 0}, {0, 10}, all); }, "Zone", 3.5f},
      {"ray along a direction", [&] { return Physics::Raycast({0, 0}, {0, -2}, 10, all); }, "Ball", 2.5f},
      {"ray too short", [&] { return Physics::Raycast({0, 0}, {0, -1}, 2, all); }, "", 0},
      {"zero-length point query inside", [&] { return Physics::Raycast({0.1f, 4.1f}, {0, 0}, 0, all); }, "Zone", 0},
      {"zero-length point query outside", [&] { return Physics::Raycast({0.1f, 3}, {0, 0}, 0, all); }, "", 0},
      {"point query masked out", [&] { return Physics::Raycast({0, 4}, {0, 0}, 0, LayerMask::Layer(0)); }, "", 0},
      {"circle overlap", [&] { return Physics::OverlapCircle({0, -2.3f}, 0.3f, all); }, "Ball", 0.2f},
      {"circle overlap nearest of two", [&] { return Physics::OverlapCircle({3.6f, 0}, 1.2f, all); }, "Far", 0.89f},
      {"circle overlap missing", [&] { return Physics::OverlapCircle({0, 1}, 0.3f, all); }, "", 0},
  };
  QueryWorld w;
  for (const Case& c : cases) {
    PhysicsHit hit = c.query();
    // A miss must still answer its accessors: null object, empty tag and layer -1.
    if (std::string(c.expected).empty()) {
      EXPECT_FALSE(hit) << c.what << ": hit " << hit.name();
      EXPECT_EQ(hit.object(), nullptr);
      EXPECT_EQ(hit.tag(), "");
      EXPECT_EQ(hit.layer(), -1);
      continue;
    }
    // Asserted, not just expected, since the lines below go through hit.collider.
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit.name(), c.expected) << c.what;
    EXPECT_EQ(hit.object(), hit.collider->object().engine()->FindObject(c.expected)) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
  }
}

TEST(QueryTest, AHitNamesTheColliderItsObjectAndThePoint) {
  QueryWorld w;
  w.near->SetTag("StickBarrie");
  // No mask is passed here. The line enters Near's left face at (1.5, 0.5), 2.5 along a length of
  // 9, which gives the fraction below and a normal pointing back along -x.
  PhysicsHit hit = Physics::Linecast({-1, 0.5f}, {8, 0.5f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider.Get(), w.near->GetComponent<Collider>());
  EXPECT_TRUE(hit.CompareTag("StickBarrie"));
  EXPECT_EQ(hit.layer(), 0);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.fraction, 2.5f / 9.0f, 1e-3f);
  // Near has a collider without a body, so its hit has none to give; the ball was given one.
  EXPECT_EQ(hit.rigidBody(), nullptr);
  EXPECT_NE(Physics::Raycast({0, 0}, {0, -1}).rigidBody(), nullptr);
  // A kept result reads as nothing once its collider is gone.
  w.t.engine.DestroyImmediate(w.near);
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.tag(), "");
}

// Switching an object off or on shows in the next query, with no step or sync in between.
TEST(QueryTest, OnlyCollidersInTheWorldCount) {
  QueryWorld w;
  EXPECT_TRUE(Physics::OverlapPoint({2, 0}));
  w.near->SetActive(false);
  EXPECT_FALSE(Physics::OverlapPoint({2, 0}));
  EXPECT_EQ(Physics::Linecast({-1, 0}, {8, 0}).name(), "Far");
  w.near->SetActive(true);
  EXPECT_EQ(Physics::Linecast({-1, 0}, {8, 0}).name(), "Near");
  // The ball's collider is left alone here: disabling its body is enough to take it out of the
  // queries.
  w.ball->GetComponent<RigidBody>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0}, {0, -1}, 10));
  w.ball->GetComponent<RigidBody>()->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 0}, {0, -1}, 10));
}

// Moves reach the queries in two ways: an explicit SyncTransforms, or a physics step. The ball
// moved to y = -6 has its top at -5.5, hence the last distance.
TEST(QueryTest, QueriesFollowObjectsMovedBeforeTheStep) {
  QueryWorld w;
  w.near->transform().SetPosition({2, 10, 0});
  Physics::SyncTransforms();
  EXPECT_EQ(Physics::Linecast({-1, 0}, {8, 0}).name(), "Far");
  EXPECT_EQ(Physics::OverlapPoint({2, 10}).name(), "Near");
  w.ball->transform().SetPosition({0, -6, 0});
  Steps(w.t, 1);
  EXPECT_NEAR(Physics::Raycast({0, 0}, {0, -1}, 10).distance, 5.5f, 0.02f);
}

// An edge has no inside: a point lying exactly on it finds nothing, while a circle 0.1 away with
// radius 0.2 reaches it.
TEST(QueryTest, EdgesAreHitFromBothSidesAndHoldNoPoint) {
  TestEngine t;
  SceneObject* wall = MakeObject(t.engine, "Wall", {0, 0});
  auto* edge = wall->AddComponent<EdgeCollider>();
  edge->SetPoints({{0, -1}, {0, 1}});
  EXPECT_NEAR(Physics::Linecast({-2, 0}, {2, 0}).distance, 2.0f, 1e-3f);
  EXPECT_NEAR(Physics::Linecast({2, 0}, {-2, 0}).distance, 2.0f, 1e-3f);
  EXPECT_FALSE(Physics::OverlapPoint({0, 0.5f}));
  EXPECT_TRUE(Physics::OverlapCircle({0.1f, 0.5f}, 0.2f));
}

}  // namespace
}  // namespace dv::test
