/*
 * Checks the pure geometry behind polygon and edge colliders, then what the physics world draws
 * for debugging. The geometry tests feed outlines to the shape functions and judge the pieces by
 * properties such as area, convexity and corner count, so they do not depend on one particular way
 * of splitting. The drawing test builds a small scene and counts the calls that reach a recording
 * sink.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/physics/DebugDrawSink.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/ShapeGeometry.h"

namespace dv::test {
namespace {

// The areas are summed with their signs, so a piece wound the wrong way would subtract and spoil
// the total.
float Area(const std::vector<std::vector<Vector2>>& pieces) {
  float sum = 0;
  for (const auto& p : pieces) sum += shape::SignedArea(p);
  return sum;
}

// Takes the cross product of the two edges meeting at each corner and wants it strictly positive.
// That demands counter-clockwise winding and also rejects collinear corners. For (0,0), (1,0),
// (0,1) the first corner gives 1*1 - 0*(-1) = 1.
bool Convex(const std::vector<Vector2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0) return false;
  }
  return true;
}

TEST(ShapeGeometryTest, OutlinesSplitIntoConvexPiecesOfTheSameArea) {
  struct Case {
    const char* what;
    std::vector<Vector2> outline;
    size_t maxPieces;
  };
  // The star has ten corners 36 degrees apart with radii alternating between 1 and 0.4, which
  // makes five of them reflex. The circle has twenty corners 18 degrees apart.
  std::vector<Vector2> star, circle;
  for (int i = 0; i < 10; ++i) {
    float a = float(i) * 0.6283185f;
    float r = i % 2 ? 0.4f : 1.0f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (int i = 0; i < 20; ++i) {
    float a = float(i) * 0.31415927f;
    circle.push_back({std::cos(a), std::sin(a)});
  }
  // The last number is a ceiling, not an exact count, so a split into fewer pieces passes too.
  const std::vector<Case> cases = {
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 1},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
      {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
      {"U", {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4},
      {"star", star, 6},
      {"twenty-sided", circle, 4},
      {"collinear corners dropped", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shape::OutlineProblem(c.outline), "") << c.what;
    auto pieces = shape::ConvexPieces(c.outline);
    ASSERT_FALSE(pieces.empty()) << c.what;
    EXPECT_LE(pieces.size(), c.maxPieces) << c.what;
    // The outline may wind either way, as the clockwise square does, so its area is taken without
    // sign. The L, for example, must add up to 2 + 1 = 3.
    EXPECT_NEAR(Area(pieces), std::fabs(shape::SignedArea(c.outline)), 1e-4f) << c.what;
    for (const auto& p : pieces) {
      EXPECT_LE(p.size(), size_t(shape::kMaxPieceVertices)) << c.what;
      EXPECT_TRUE(Convex(p)) << c.what;
      std::vector<Vector2> hull;
      // A piece must also survive the hull step, which welds points lying closer together than the
      // given distance.
      EXPECT_TRUE(shape::ConvexHull(p, 0.0025f, hull)) << c.what;
    }
  }
}

// An empty string means the points are usable; other text names the problem.
TEST(ShapeGeometryTest, ProblemsOfOutlinesAndChains) {
  EXPECT_NE(shape::OutlineProblem({{0, 0}, {1, 0}}), "");
  // Three points, but a repeated one leaves two different corners.
  EXPECT_NE(shape::OutlineProblem({{0, 0}, {1, 0}, {1, 0}}), "");
  EXPECT_NE(shape::OutlineProblem({{0, 0}, {0, 0}, {0, 0}, {0, 0}}), "");
  // A bow tie: the edges (0,0)-(2,2) and (2,0)-(0,2) meet at (1,1).
  EXPECT_NE(shape::OutlineProblem({{0, 0}, {2, 2}, {2, 0}, {0, 2}}).find("crosses itself"), std::string::npos);
  // Touching itself at a corner is a crossing too.
  EXPECT_NE(shape::OutlineProblem({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}).find("crosses"), std::string::npos);
  EXPECT_NE(shape::OutlineProblem({{0, 0}, {NAN, 0}, {1, 1}}), "");
  // The flag asks for a closed loop: two points make an open chain but cannot enclose anything.
  EXPECT_EQ(shape::ChainProblem({{0, 0}, {1, 0}}, false), "");
  EXPECT_NE(shape::ChainProblem({{0, 0}, {1, 0}}, true), "");
  EXPECT_NE(shape::ChainProblem({{0, 0}}, false), "");
  EXPECT_EQ(shape::ChainProblem({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true), "") << "a repeated first point closes it";
  std::vector<Vector2> hull;
  EXPECT_FALSE(shape::ConvexHull({{0, 0}, {0.001f, 0}, {0, 0.001f}}, 0.0025f, hull)) << "welded to one point";
  EXPECT_FALSE(shape::ConvexHull({{0, 0}, {1, 0}, {2, 0}}, 0.0025f, hull)) << "no area";
}

// Stands in for a renderer and tallies the calls that PhysicsWorld::DebugDraw makes.
struct RecordingSink : DebugDrawSink {
  int segments = 0, circles = 0;
  std::vector<Color> colors;
  void Segment(Vector2, Vector2, Color c) override {
    ++segments;
    colors.push_back(c);
  }
  void Circle(Vector2, float, Color c) override {
    ++circles;
    colors.push_back(c);
  }
};

TEST(ShapeGeometryTest, TheDebugDrawShowsCollidersAndJoints) {
  TestEngine t;
  PhysicsWorld& world = PhysicsWorld::Of(t.engine);
  EXPECT_FALSE(world.debugDrawEnabled());
  world.ToggleDebugDraw();
  EXPECT_TRUE(world.debugDrawEnabled());
  AddBox(MakeObject(t.engine, "Box", {0, 0}), {1, 1});                    // 4 segments
  AddCircle(MakeObject(t.engine, "Zone", {3, 0}), 0.5f, true);            // circle and spoke
  SceneObject* ball = MakeObject(t.engine, "Ball", {0, 3});
  AddBody(ball, RigidBodyType::Dynamic);
  AddCircle(ball, 0.2f);                                                   // circle and spoke
  ball->AddComponent<HingeJoint>()->SetAnchor({0, 1});                     // 2 segments and a circle
  auto* edge = MakeObject(t.engine, "Edge", {0, -2})->AddComponent<EdgeCollider>();
  edge->SetPoints({{-1, 0}, {0, 0}, {1, 0.5f}});                           // 2 segments, drawn once
  Steps(t, 1);
  RecordingSink sink;
  world.DebugDraw(sink);
  // In order: the box, the spokes of Zone and Ball, the hinge, and the edge. The circles are Zone,
  // Ball and the hinge. The counts do not depend on where the step has moved the ball.
  EXPECT_EQ(sink.segments, 4 + 1 + 1 + 2 + 2);
  EXPECT_EQ(sink.circles, 1 + 1 + 1);
  world.SetDebugDrawEnabled(false);
  EXPECT_FALSE(world.debugDrawEnabled());
}

}  // namespace
}  // namespace dv::test
