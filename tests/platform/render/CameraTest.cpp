/*
 * Checks an orthographic camera's conversion between screen pixels and world points, and which
 * camera counts as the main one. The round trip runs once for each listed view size, screen and
 * camera position. It first pins corners and centre to values worked out apart from the camera,
 * because two conversions with matching errors would still undo each other. Only then does it go
 * from screen to world and back, and from world to screen and back. The last test uses the
 * engine's own headless screen instead of passing one in.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace dv::test {
namespace {

// The size is half the height of the view in world units, and the width follows from the screen:
// size 5 on 720x1280 reaches 5 * 720 / 1280 = 2.8125 to either side.
struct Case {
  float size;
  Vector2 screen;
  Vector3 position;
};

class CameraRoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(CameraRoundTrip, ScreenToWorldAndBack) {
  TestEngine t;
  const Case& k = GetParam();
  Camera* cam = AddCamera(t.engine, k.size, k.position);
  // Screen origin is bottom-left, y up: the corners of the screen are the corners of the view.
  float halfW = k.size * k.screen.x / k.screen.y;
  Vector3 bottomLeft = cam->ScreenToWorldPoint({0, 0, 0}, k.screen);
  EXPECT_NEAR(bottomLeft.x, k.position.x - halfW, 1e-4);
  EXPECT_NEAR(bottomLeft.y, k.position.y - k.size, 1e-4);
  Vector3 topRight = cam->ScreenToWorldPoint({k.screen.x, k.screen.y, 0}, k.screen);
  EXPECT_NEAR(topRight.x, k.position.x + halfW, 1e-4);
  EXPECT_NEAR(topRight.y, k.position.y + k.size, 1e-4);
  Vector3 centre = cam->ScreenToWorldPoint({k.screen.x / 2, k.screen.y / 2, 5}, k.screen);
  EXPECT_NEAR(centre.x, k.position.x, 1e-4);
  EXPECT_NEAR(centre.y, k.position.y, 1e-4);
  EXPECT_NEAR(centre.z, k.position.z + 5, 1e-4);  // the depth is in front of the camera

  // The last point has x = -40, off the left of every screen used here, so the conversion must not
  // clamp to the screen. Pixels get a looser tolerance than depth because their values run into
  // the thousands.
  for (Vector3 screen : {Vector3{13, 27, 0}, Vector3{k.screen.x * 0.7f, k.screen.y * 0.2f, 5}, Vector3{-40, 2000, 1}}) {
    Vector3 world = cam->ScreenToWorldPoint(screen, k.screen);
    Vector3 back = cam->WorldToScreenPoint(world, k.screen);
    EXPECT_NEAR(back.x, screen.x, 1e-2);
    EXPECT_NEAR(back.y, screen.y, 1e-2);
    EXPECT_NEAR(back.z, screen.z, 1e-4);
  }
  // The depth found on the way out is handed back in screen.z; only x and y are compared.
  for (Vector3 world : {Vector3{0, 0, 0}, Vector3{1.25f, -3.5f, 0}, Vector3{-7, 9, 0}}) {
    Vector3 screen = cam->WorldToScreenPoint(world, k.screen);
    Vector3 back = cam->ScreenToWorldPoint(screen, k.screen);
    EXPECT_NEAR(back.x, world.x, 1e-3);
    EXPECT_NEAR(back.y, world.y, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(SizesAndAspects, CameraRoundTrip,
                         ::testing::Values(Case{5, {720, 1280}, {0, 0, -10}}, Case{8, {540, 960}, {1.5f, -2, -10}},
                                           Case{3.2f, {1280, 720}, {-4, 7, -5}}, Case{10, {1000, 1000}, {0, 0, 0}},
                                           Case{0.5f, {1080, 2400}, {100, -50, -10}}));

TEST(Camera, UsesTheHeadlessScreenAndTheMainCameraTag) {
  TestEngine t;
  SceneObject* other = t.engine.CreateObject("Other");
  Camera* first = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);  // the only camera
  Camera* tagged = AddCamera(t.engine, 5);
  EXPECT_EQ(Camera::main(), tagged);  // a MainCamera tag wins
  // Disabling the tagged camera must bring back the untagged one, so a disabled camera doesn't
  // count even with the tag.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  EXPECT_EQ(first->screenSize(), (Vector2{720, 1280}));
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  Bounds view = first->viewBounds();
  // No size was set on this camera, so the numbers also pin its default of 5: a view 10 high and
  // 5.625 wide.
  EXPECT_NEAR(view.max.x - view.min.x, 2 * 5 * 720.0f / 1280.0f, 1e-4);
  EXPECT_NEAR(view.max.y - view.min.y, 10, 1e-4);
  // The default conversion follows the main camera.
  Vector3 s = Camera::MainWorldToScreen(t.engine, {0, 0, 0});
  EXPECT_NEAR(s.x, 360, 1e-3);
  EXPECT_NEAR(s.y, 640, 1e-3);
}

}  // namespace
}  // namespace dv::test
