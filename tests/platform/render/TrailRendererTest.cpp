#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/TrailRenderer.h"

namespace dv::test {
namespace {

struct TrailScene : ::testing::Test {
  TestEngine t;
  SceneObject* object = t.engine.CreateObject("Mouse Trail");
  TrailRenderer* trail = object->AddComponent<TrailRenderer>();
  void MoveAndStep(int frames, Vector2 step) {
    for (int i = 0; i < frames; ++i) {
      object->transform().Translate({step.x, step.y, 0});
      t.Frames(1);
    }
  }
};

TEST_F(TrailScene, NegativeTimeKeepsNoPoints) {
  trail->SetTime(-1);
  MoveAndStep(30, {0.1f, 0});
  EXPECT_EQ(trail->positionCount(), 0u);
  // A field write of -1 is seen on the next frame too.
  trail->time = 1;
  MoveAndStep(5, {0.1f, 0});
  EXPECT_GT(trail->positionCount(), 0u);
  trail->time = -1;
  MoveAndStep(1, {0.1f, 0});
  EXPECT_EQ(trail->positionCount(), 0u);
}

TEST_F(TrailScene, SetTimeBelowZeroDropsTheJump) {
  trail->time = 0.5f;
  MoveAndStep(10, {0.1f, 0});
  ASSERT_GT(trail->positionCount(), 1u);
  // As the touch handler does: hide the jump to the pointer, then trail again.
  trail->SetTime(-1);
  object->transform().SetPosition({-5, 3, 0});
  trail->SetTime(0.5f);
  EXPECT_EQ(trail->positionCount(), 0u);
  t.Frames(1);
  ASSERT_EQ(trail->positionCount(), 1u);
  EXPECT_EQ(trail->GetPosition(0), (Vector2{-5, 3}));
}

TEST_F(TrailScene, PointsLiveForTheTrailTime) {
  trail->time = 0.25f;
  MoveAndStep(6, {0.1f, 0});
  EXPECT_EQ(trail->positionCount(), 6u);
  t.Frames(30);  // standing still adds nothing and the old points expire
  EXPECT_EQ(trail->positionCount(), 0u);
  MoveAndStep(3, {0.1f, 0});
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0u);
}

TEST_F(TrailScene, BoundsCoverPointsAndWidth) {
  trail->time = 5;
  trail->startWidth = 1;
  object->transform().SetPosition({0, 0, 0});
  t.Frames(1);
  MoveAndStep(10, {0.2f, 0});
  Bounds b = trail->bounds();
  EXPECT_NEAR(b.min.x, -0.5f, 1e-4);
  EXPECT_NEAR(b.max.x, 2.5f, 1e-4);
  EXPECT_NEAR(b.max.y, 0.5f, 1e-4);
}

}  // namespace
}  // namespace dv::test
