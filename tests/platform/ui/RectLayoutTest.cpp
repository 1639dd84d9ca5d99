/*
 * Checks how anchors, pivot, position and size turn into a screen rectangle, and how rotation,
 * scale and screen shape affect it. Each test builds a small canvas scene, sets the layout fields,
 * calls Refresh to have the layout worked out, and only then reads the result. Expected values are
 * in canvas units, which the canvas scale turns into pixels.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace dv::test {
namespace {

// Screen rect (pixels, y up) of an object's layout.
UiRect ScreenRect(const RectLayout& r) {
  // Maps only two opposite corners, so the result is a proper rectangle only for a layout that is
  // not rotated.
  return {r.world().Apply(r.rect().min), r.world().Apply(r.rect().max)};
}

void ExpectNear(Vector2 a, Vector2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 0.01f) << what;
  EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

TEST(RectLayoutTest, AnchorsPivotsAndSizesAtTwoScreenSizes) {
  struct Case {
    const char* what;
    // The size is added to the span between the anchors. In the top strip case the anchors span
    // the panel's 400 width at y 940, so size (0, 80) gives 400 by 80; the pivot is on the top
    // edge and the position is 10 down, so it runs from y 850 to 930. A negative size leaves
    // margins: 400 less 40 is 360, from x 180 to 540.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    UiRect expected;  // canvas units; the screen rect is this times the canvas scale
  };
  // The parent: a 400x600 panel centred on the 720x1280 canvas, from (160, 340) to (560, 940).
  const Case cases[] = {
      {"stretch fills the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{160, 340}, {560, 940}}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {{180, 390}, {540, 890}}},
      {"stretch across the top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {{160, 850}, {560, 930}}},
      {"fixed at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{310, 615}, {410, 665}}},
      {"fixed at the bottom-left, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {{180, 370}, {280, 420}}},
      {"fixed at the top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {{440, 860}, {540, 910}}},
      {"pivot moves the rect about the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {{360, 590}, {460, 640}}},
      {"half stretch", {0.5f, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{360, 340}, {560, 640}}},
  };
  for (Vector2 screen : {Vector2{720, 1280}, Vector2{450, 800}}) {
    // Both screens have the same shape, so one factor serves both axes: 450 / 720 and 800 / 1280
    // are each 0.625. The stretched child's left edge at 160 then lands on pixel 100.
    float scale = screen.x / 720;
    for (const Case& c : cases) {
      UiScene s;
      s.t.engine.Extension<RenderSystem>().SetScreenSize(screen);
      SceneObject* panel = s.Box("Panel", {360, 640}, {400, 600});
      SceneObject* child = s.t.engine.CreateObject("Child", panel);
      auto* r = child->AddComponent<RectLayout>();
      r->anchorMin = c.anchorMin;
      r->anchorMax = c.anchorMax;
      r->pivot = c.pivot;
      r->anchoredPosition = c.position;
      r->sizeDelta = c.size;
      s.ui.Refresh();
      UiRect got = ScreenRect(*r);
      std::string what = std::string(c.what) + " at " + std::to_string(int(screen.x)) + " px wide";
      ExpectNear(got.min, c.expected.min * scale, what);
      ExpectNear(got.max, c.expected.max * scale, what);
    }
  }
}

TEST(RectLayoutTest, RotationAndScaleTurnAboutThePivotAndReachChildren) {
  UiScene s;
  SceneObject* box = s.Box("Box", {360, 640}, {200, 100});
  box->transform().SetLocalRotation(90);
  box->transform().SetLocalScale({2, 2, 1});
  SceneObject* child = s.t.engine.CreateObject("Corner", box);
  auto* c = child->AddComponent<RectLayout>();
  c->anchorMin = c->anchorMax = {1, 1};  // the box's top-right corner
  // With no size the rect shrinks to a point, so the child's local origin is the box corner
  // itself.
  c->sizeDelta = {0, 0};
  s.ui.Refresh();
  // Local top-right (100, 50), scaled by 2 and turned a quarter anticlockwise: (-100, 200) from the centre.
  ExpectNear(c->world().Apply({0, 0}), {260, 840}, "corner");
}

TEST(RectLayoutTest, AWiderScreenStretchesTheCanvasAndKeepsItsScale) {
  UiScene s;
  s.t.engine.Extension<RenderSystem>().SetScreenSize({1440, 1280});
  SceneObject* bar = s.t.engine.CreateObject("Bar", s.canvas);
  auto* r = bar->AddComponent<RectLayout>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 0};
  r->pivot = {0.5f, 0};
  r->sizeDelta = {0, 100};
  s.ui.Refresh();
  // The screen is twice the usual 720 width at the same 1280 height. The scale stays 1, so the
  // canvas itself grows to 1440 units and the bar anchored to both sides grows with it.
  EXPECT_FLOAT_EQ(s.canvas->GetComponent<Canvas>()->scaleFactor(), 1);
  ExpectNear(ScreenRect(*r).max, {1440, 100}, "full width");
}

}  // namespace
}  // namespace dv::test
