/*
 * Draws liquid drops into a headless 180x320 picture and compares single pixels with the expected
 * colours. The fixture ties an engine, a backend and a camera together; tests place drops with
 * Drop(), call DrawFrame() and look up world positions with At(). Flat styles leave no shading to
 * allow for, so a pixel shows the liquid, a box or the black background. The last test needs no
 * scene and checks how a style's text is parsed and refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "RenderTestSupport.h"
#include "platform/engine/LoadError.h"
#include "platform/render/LiquidDrop.h"
#include "platform/render/LiquidStyle.h"
#include "platform/render/LiquidSystem.h"
#include "platform/render/RenderBackend.h"

namespace dv::test {
namespace {

// One flat colour everywhere, so that a pixel inside the liquid has exactly it.
AssetRef<LiquidStyle> Flat(const char* colour, float opacity = 1) {
  std::string c = std::string("\"") + colour + "\"";
  return AssetRef<LiquidStyle>(LiquidStyle::FromText(
      R"({ "body": )" + c + R"(, "deep": )" + c + R"(, "surface": )" + c + R"(, "rim": )" + c +
          R"(, "band": 0, "rimWidth": 0, "blob": 1, "reach": 2, "opacity": )" + std::to_string(opacity) + " }",
      "flat.json"));
}

// Compares channel by channel and ignores alpha; the tolerance absorbs rounding in blending.
bool Near(SDL_Color c, int r, int g, int b, int tolerance = 3) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// A 180x320 field: camera size 5 at the origin, 32 pixels per unit.
struct LiquidScene : ::testing::Test {
  // Declared before render, which is a reference into this engine and is bound while the fixture
  // is constructed.
  TestEngine t;
  std::unique_ptr<HeadlessBackend> backend;
  RenderSystem& render = t.engine.Extension<RenderSystem>();

  void SetUp() override {
    std::string error;
    backend = HeadlessBackend::Create(180, 320, error);
    ASSERT_TRUE(backend) << error;
    render.SetBackend(backend.get());
    AddCamera(t.engine, 5)->backgroundColor = {0, 0, 0, 1};
  }
  // The backend is declared after the engine and so is destroyed before it; without this the
  // render system would be left with a dangling pointer.
  void TearDown() override { render.SetBackend(nullptr); }

  LiquidDrop* Drop(const AssetRef<LiquidStyle>& look, Vector2 at, float radius = 0.5f) {
    SceneObject* o = t.engine.CreateObject("Drop");
    o->SetActive(false);  // given its look before it is enabled, as a template's drop is
    o->transform().SetPosition({at.x, at.y, 0});
    auto* d = o->AddComponent<LiquidDrop>();
    d->liquid = look;
    d->radius = radius;
    // Lies between the backdrop at -20 and the pin at 10 in the drawing order test.
    d->sortingOrder = -1;
    o->SetActive(true);
    return d;
  }
  SDL_Color At(Vector2 world) {
    // The view is 5.625 units wide and 10 high, so its left edge is x = -2.8125 and its top is y =
    // 5; pixel rows count downwards. World {-0.9, 2} gives 1.9125 * 32 = 61 and 3 * 32 = 96.
    return backend->PixelAt(static_cast<int>((world.x + 2.8125f) * 32), static_cast<int>((5 - world.y) * 32));
  }
};

TEST_F(LiquidScene, NeighboursMergeIntoOneBodyAndDistantDropsStayApart) {
  auto water = Flat("#2060E0");
  Drop(water, {-1.25f, 2}), Drop(water, {-0.55f, 2});  // 1.4 radii apart
  Drop(water, {-1.25f, -2}), Drop(water, {1.25f, -2});  // 5 radii apart
  render.DrawFrame();
  EXPECT_TRUE(Near(At({-0.9f, 2}), 0x20, 0x60, 0xE0));   // between the pair: one body
  EXPECT_TRUE(Near(At({-1.25f, -2}), 0x20, 0x60, 0xE0));  // a lone drop is a round drop
  // 0.4 above the centre, inside the radius of 0.5. The last check of this test looks 0.6 above
  // it, just outside.
  EXPECT_TRUE(Near(At({-1.25f, -1.6f}), 0x20, 0x60, 0xE0));
  EXPECT_TRUE(Near(At({0, -2}), 0, 0, 0));                // nothing between far drops
  EXPECT_TRUE(Near(At({-1.25f, -1.4f}), 0, 0, 0));        // nor beyond a drop's radius
}

TEST_F(LiquidScene, DropsThatLeaveTheirGroupAreNoLongerDrawn) {
  auto water = Flat("#2060E0");
  LiquidDrop* pooled = Drop(water, {0, 0});
  LiquidDrop* destroyed = Drop(water, {0, 3});
  render.DrawFrame();
  ASSERT_TRUE(Near(At({0, 0}), 0x20, 0x60, 0xE0));
  ASSERT_EQ(t.engine.Extension<LiquidSystem>().DropsOf(water.Get()), 2u);

  // The two ways to leave a group: one drop is switched off and can return, the other is
  // destroyed. Both must be gone from the count and from the picture.
  pooled->object().SetActive(false);
  t.engine.Destroy(&destroyed->object());
  t.engine.Frame(1.0 / 60);
  render.DrawFrame();
  EXPECT_EQ(t.engine.Extension<LiquidSystem>().DropsOf(water.Get()), 0u);
  // A drop is 32 pixels across, so a grid of every 4th pixel cannot miss one. The assertion stops
  // at the first bad pixel instead of reporting up to 3600.
  for (int y = 0; y < 320; y += 4)
    for (int x = 0; x < 180; x += 4) ASSERT_TRUE(Near(backend->PixelAt(x, y), 0, 0, 0)) << x << "," << y;

  // Activating the object is enough to rejoin the group; its liquid and radius are not set again.
  pooled->object().SetActive(true);  // back from the pool
  render.DrawFrame();
  EXPECT_TRUE(Near(At({0, 0}), 0x20, 0x60, 0xE0));
}

TEST_F(LiquidScene, TheLiquidIsDrawnInItsPlaceAmongTheWorldsRenderers) {
  AddBox(t.engine, "Backdrop", {0, 0}, {20, 20}, {1, 0, 0, 1})->sortingOrder = -20;
  AddBox(t.engine, "Pin", {0.5f, 0}, {1, 0.2f}, {1, 1, 0, 1})->sortingOrder = 10;
  auto water = Flat("#2060E0");
  // Centres 0.4 apart with a radius of 0.5 overlap, so this is one bar of liquid that passes both
  // behind the pin and in front of the backdrop.
  for (float x : {-0.6f, -0.2f, 0.2f, 0.6f}) Drop(water, {x, 0});
  auto gas = Flat("#00FF00", 0.5f);
  Drop(gas, {0, -3});
  render.DrawFrame();
  EXPECT_TRUE(Near(At({0.5f, 0}), 255, 255, 0));      // the pin in front of the liquid
  EXPECT_TRUE(Near(At({-0.5f, 0}), 0x20, 0x60, 0xE0));  // the liquid in front of the backdrop
  EXPECT_TRUE(Near(At({0, 2}), 255, 0, 0));
  // Half green over full red: 255 * 0.5 is 127.5 in both channels, hence 128 with a slightly wider
  // tolerance.
  EXPECT_TRUE(Near(At({0, -3}), 128, 128, 0, 4));     // a translucent liquid shows what is behind
}

TEST(LiquidStyle, BadDataIsALoadErrorNamingTheFileAndKey) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Each text is wrong in one way: an unknown key, a number out of range, a bad colour, an unknown
  // pattern name, a root that is no object, and JSON that breaks off.
  for (Case c : {Case{R"({ "colour": "#FFFFFF" })", "unknown key \"colour\""},
                 Case{R"({ "reach": 0.5 })", "reach: expected a number in 1.1..4"},
                 Case{R"({ "body": "blue" })", "body: expected a colour"},
                 Case{R"({ "pattern": "STRIPES" })", "pattern: expected NONE, WAVES, CRUST or CLOUD"},
                 Case{R"([1, 2])", "expected an object"}, Case{R"({ "band": )", "malformed JSON"}}) {
    try {
      LiquidStyle::FromText(c.text, "config/liquids/odd.json");
      // Reached only when the bad text was accepted without an exception.
      ADD_FAILURE() << c.text;
    } catch (const LoadError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("config/liquids/odd.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
  // The accepted counterpart: keys may be left out, and a colour may have eight digits.
  auto lava = LiquidStyle::FromText(R"({ "pattern": "CRUST", "opacity": 0.5, "rim": "#FF000080" })", "lava.json");
  EXPECT_EQ(lava->pattern, LiquidStyle::Pattern::CRUST);
  EXPECT_EQ(lava->tile.size(), static_cast<size_t>(LiquidStyle::kTile * LiquidStyle::kTile));
  EXPECT_FLOAT_EQ(lava->opacity, 0.5f);
}

}  // namespace
}  // namespace dv::test
