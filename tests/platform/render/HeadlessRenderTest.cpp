/*
 * Draws small scenes without a display and compares single pixels with colours worked out from the
 * camera's scale. The first tests run a whole simulation from the fixture folder, through options
 * to exit code, printed text and PNG file. The tests on the Drawn fixture put a headless backend
 * into a test engine, build objects by hand, step a frame so that they are set up, then draw and
 * read pixels back. The rest cover failures to load or write, and when art and text are rasterised
 * again. A backend must be detached from the render system before it is destroyed.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "RenderTestSupport.h"
#include "app/SimRunner.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderResources.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"

namespace dv::test {
namespace {

const std::string kRenderFixtures = std::string(DROVANEL_TEST_FIXTURES) + "/render";

::testing::AssertionResult IsRgb(SDL_Color c, int r, int g, int b) {
  // The match is exact, so probes belong well inside a shape, away from blended edges. Alpha is
  // not compared. The int casts below make the channels print as numbers; a Uint8 would print as a
  // character.
  if (c.r == r && c.g == g && c.b == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel is (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << "), expected ("
                                       << r << ", " << g << ", " << b << ")";
}

TEST(HeadlessRender, SimScreenshotIsAPngOfTheDrawnScene) {
  std::string file = TempFile("shot.png");
  // A file left from before would let the load below succeed without a new screenshot.
  std::remove(file.c_str());
  SimOptions options;
  options.scene = "Shot";
  options.seconds = 0.5;
  // The shot is due halfway through the run of 0.5 s, so it is taken before the end.
  options.screenshots.push_back({0.25, file});
  std::ostringstream out, err;
  ASSERT_EQ(SimRunner(options, kRenderFixtures).Run(out, err), 0) << err.str();
  EXPECT_NE(out.str().find("screenshot " + file), std::string::npos) << out.str();

  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 720);
  EXPECT_EQ(png->h, 1280);
  // Camera size 5 at the origin: 128 pixels per unit, x from -2.8125, y down from +5.
  EXPECT_TRUE(IsRgb(PixelOf(png, 104, 640), 255, 0, 0));   // the red box at (-2, 0)
  // Traced: x = 360 + 1.5 * 128 = 552 and y = 640 - 2 * 128 = 384. The stroke probe below is 0.5 *
  // 128 = 64 pixels higher, at 320.
  EXPECT_TRUE(IsRgb(PixelOf(png, 552, 384), 0, 0, 255));   // the blue circle at (1.5, 2)
  EXPECT_TRUE(IsRgb(PixelOf(png, 552, 320), 255, 255, 255));  // its white stroke, 0.5 above
  EXPECT_TRUE(IsRgb(PixelOf(png, 552, 896), 0, 255, 0));   // the green SVG square at (1.5, -2)
  EXPECT_TRUE(IsRgb(PixelOf(png, 360, 640), 0, 0, 0));     // background between them
  EXPECT_TRUE(IsRgb(PixelOf(png, 300, 1200), 0, 0, 0));
  // Somewhere on the label's line at y = 4 there is gold text.
  bool gold = false;
  // World y = 4 is pixel row 640 - 4 * 128 = 128, so the scan takes ten rows to either side. One
  // pixel in a range of gold is enough, which keeps the test free of exact glyph shapes and
  // blended edges.
  for (int x = 0; x < 720 && !gold; ++x)
    for (int y = 118; y < 138 && !gold; ++y) {
      SDL_Color c = PixelOf(png, x, y);
      gold = c.r > 200 && c.g > 150 && c.g < 215 && c.b < 60;
    }
  EXPECT_TRUE(gold);
  SDL_FreeSurface(png);
  std::remove(file.c_str());
}

TEST(HeadlessRender, UnwritableScreenshotIsAClearMessage) {
  SimOptions options;
  options.scene = "Shot";
  options.seconds = 0.1;
  options.screenshots.push_back({0, "/nonexistent-folder/x.png"});
  std::ostringstream out, err;
  // A shot that can't be written gives exit code 2, while one that merely comes too late, in the
  // next test, leaves it at 0.
  EXPECT_EQ(SimRunner(options, kRenderFixtures).Run(out, err), 2);
  EXPECT_NE(err.str().find("/nonexistent-folder"), std::string::npos) << err.str();

  TestEngine t;
  std::string error;
  // The same failure one level down: Capture returns its problem as text, and an empty string
  // means success.
  auto backend = HeadlessBackend::Create(72, 128, error);
  ASSERT_TRUE(backend) << error;
  RenderSystem& render = t.engine.Extension<RenderSystem>();
  render.SetBackend(backend.get());
  std::string problem = render.Capture("/proc/definitely/not/here.png");
  EXPECT_FALSE(problem.empty());
  // The backend is declared after the engine and so is destroyed first; without this the render
  // system would be left with a pointer to a destroyed backend.
  render.SetBackend(nullptr);
}

TEST(HeadlessRender, ShotsAfterTheEndAreReported) {
  std::string file = TempFile("late.png");
  SimOptions options;
  options.scene = "Shot";
  options.seconds = 0.1;
  // Due at 5 s in a run of 0.1 s, so its time never comes.
  options.screenshots.push_back({5, file});
  std::ostringstream out, err;
  EXPECT_EQ(SimRunner(options, kRenderFixtures).Run(out, err), 0);
  EXPECT_NE(out.str().find("was not taken"), std::string::npos);
  // Opening for reading is the test of existence: no file may appear for a shot that was only
  // reported.
  std::FILE* f = std::fopen(file.c_str(), "rb");
  EXPECT_EQ(f, nullptr);
  if (f) std::fclose(f);
}

TEST(HeadlessRender, MissingArtIsALoadErrorNamingTheFile) {
  Engine engine(EngineOptions{kRenderFixtures, 1});
  // Check gives its findings back as text, which must name both the missing path and the field
  // that asked for it.
  std::string problem = engine.scenes().Check("MissingArt");
  EXPECT_NE(problem.find("art/nowhere.svg"), std::string::npos) << problem;
  EXPECT_NE(problem.find("sprite"), std::string::npos) << problem;
  // The capture has to be in place before the load, which reports a missing file through the log
  // and gives back an empty sprite.
  LogCapture log;
  Sprite s = Sprite::Load("art/also-missing.png");
  EXPECT_FALSE(s);
  EXPECT_TRUE(log.Contains(LogType::Error, "art/also-missing.png"));
}

// An engine with a 720x1280 headless backend and a camera of size 5, so one unit is 1280 / 10 =
// 128 pixels and the origin is at pixel (360, 640). Pixel y runs down while world y runs up.
// Members are destroyed in reverse order, the backend before the engine, which is why TearDown
// detaches it.
struct Drawn : ::testing::Test {
  TestEngine t;
  std::unique_ptr<HeadlessBackend> backend;
  RenderSystem* render = nullptr;
  void SetUp() override {
    std::string error;
    backend = HeadlessBackend::Create(720, 1280, error);
    ASSERT_TRUE(backend) << error;
    render = &t.engine.Extension<RenderSystem>();
    render->SetBackend(backend.get());
    // Opaque black, so that a probe of (0, 0, 0) means nothing was drawn there.
    AddCamera(t.engine, 5)->backgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    // TearDown also runs when the assertion in SetUp failed, and then render is still null.
    if (render) render->SetBackend(nullptr);
  }
};

TEST_F(Drawn, SortingOrderPutsHigherInFront) {
  // The front box is created first, so drawing in order of creation would cover it with the red
  // one and fail the test.
  ShapeRenderer* front = AddBox(t.engine, "Front", {0, 0}, {2, 2}, {0, 0, 1, 1});
  ShapeRenderer* back = AddBox(t.engine, "Back", {0, 0}, {3, 3}, {1, 0, 0, 1});
  front->sortingOrder = 2;
  back->sortingOrder = 1;
  t.Frames(1);
  render->DrawFrame();
  EXPECT_TRUE(IsRgb(backend->PixelAt(360, 640), 0, 0, 255));
  EXPECT_TRUE(IsRgb(backend->PixelAt(360 + 160, 640), 255, 0, 0));  // only the back box reaches 1.25 out
  back->sortingLayer = 1;  // a higher layer beats any order
  // No step comes between the change and the draw: the layer is read when the frame is drawn.
  render->DrawFrame();
  EXPECT_TRUE(IsRgb(backend->PixelAt(360, 640), 255, 0, 0));
}

TEST_F(Drawn, ConcaveOutlineFillsOnlyItsInside) {
  SceneObject* o = t.engine.CreateObject("Chamber");
  auto* shape = o->AddComponent<ShapeRenderer>();
  // An L: the notch at the top right stays empty.
  shape->SetOutline({{-2, -2}, {2, -2}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}});
  shape->color = {0, 1, 0, 1};
  t.Frames(1);
  render->DrawFrame();
  // 128 pixels are one unit, so the probes sit in the middle of the L's two arms and of its notch.
  // Filling the outline's bounding box would colour the notch too.
  EXPECT_TRUE(IsRgb(backend->PixelAt(360 - 128, 640 - 128), 0, 255, 0));  // (-1, 1)
  EXPECT_TRUE(IsRgb(backend->PixelAt(360 + 128, 640 + 128), 0, 255, 0));  // (1, -1)
  EXPECT_TRUE(IsRgb(backend->PixelAt(360 + 128, 640 - 128), 0, 0, 0));    // (1, 1): the notch
}

TEST_F(Drawn, ArtAndTextAreMadeOnceWhileUnchanged) {
  SceneObject* o = t.engine.CreateObject("Square");
  auto* sprite = o->AddComponent<SpriteRenderer>();
  std::string error;
  auto art = ArtLibrary::LoadFile("square.svg", kRenderFixtures + "/art/square.svg", error);
  ASSERT_TRUE(art) << error;
  sprite->sprite = Sprite(art);
  EXPECT_EQ(art->width, 100);
  // Art 100 pixels wide gives a sprite of one unit, so it is drawn 128 pixels wide at this camera.
  EXPECT_EQ(sprite->sprite.size(), (Vector2{1, 1}));
  SceneObject* l = t.engine.CreateObject("Label");
  auto* label = l->AddComponent<TextRenderer>();
  label->text = "<b>coins</b> 100";
  t.Frames(1);
  // Several frames in a row are what shows the reuse: each counter below must stay at 1 however
  // often the frame is drawn.
  for (int i = 0; i < 5; ++i) render->DrawFrame();
  RenderResources& res = backend->resources();
  EXPECT_EQ(res.rasterisations(), 1u);
  EXPECT_EQ(res.textRenders(), 1u);
  // Changing the text costs one new text render.
  label->text = "<b>coins</b> 120";
  render->DrawFrame();
  EXPECT_EQ(res.textRenders(), 2u);
  // A new drawn size (the window scale changed) rasterises the art again.
  o->transform().SetLocalScale({3, 3, 1});
  render->DrawFrame();
  EXPECT_EQ(res.rasterisations(), 2u);
  // At scale 3 the square reaches 1.5 * 128 = 192 pixels from its centre, so 170 is inside; at
  // scale 1 it ended at 64.
  EXPECT_TRUE(IsRgb(backend->PixelAt(360 + 170, 640), 0, 255, 0));
}

TEST_F(Drawn, AnUprightSpriteIgnoresItsObjectsTurn) {
  std::string error;
  auto art = ArtLibrary::LoadFile("square.svg", kRenderFixtures + "/art/square.svg", error);
  ASSERT_TRUE(art) << error;
  SceneObject* o = t.engine.CreateObject("Drop");
  o->transform().SetLocalRotation(45);
  o->transform().SetLocalScale({2, 2, 1});
  auto* sprite = o->AddComponent<SpriteRenderer>();
  sprite->sprite = Sprite(art);
  t.Frames(1);
  // (0.9, 0.9) lies in the upright 2x2 square, outside the same square turned by 45 degrees.
  const int x = 360 + 115, y = 640 - 115;
  render->DrawFrame();
  // The probe is 115 / 128, about 0.9 units, out on both axes. The turned square covers |x| + |y|
  // up to about 1.41, and 0.9 + 0.9 = 1.8 is beyond that, so the background shows.
  EXPECT_TRUE(IsRgb(backend->PixelAt(x, y), 0, 0, 0));
  sprite->upright = true;
  render->DrawFrame();
  EXPECT_TRUE(IsRgb(backend->PixelAt(x, y), 0, 255, 0));
}

TEST_F(Drawn, InTheBackgroundArtShowsAPictureOfItselfUntilItsOwnIsReady) {
  std::string error;
  auto art = ArtLibrary::LoadFile("square.svg", kRenderFixtures + "/art/square.svg", error);
  ASSERT_TRUE(art) << error;
  RenderResources& res = backend->resources();
  // From here on, big art that has no picture of the wanted size is not rasterised within the Art
  // call.
  res.SetRasteriseInBackground(true);
  auto width = [](SDL_Texture* texture) {
    int w = 0, h = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return w;
  };
  // Pictures are made in rounded-up sizes, so the expected widths go through the same rounding
  // instead of being 400 and 700.
  const int q400 = RenderResources::QuantiseSize(400), q700 = RenderResources::QuantiseSize(700);
  // New and big: a small picture of it at once, its own size in the background.
  EXPECT_LT(width(res.Art(*art, 400, 400)), q400 / 2);
  // Waiting here makes the result certain: the next Art call must find the finished picture,
  // whatever the speed of the machine.
  res.FinishBackground();
  EXPECT_EQ(width(res.Art(*art, 400, 400)), q400);
  // A new size shows the picture it has until its own is done.
  EXPECT_EQ(width(res.Art(*art, 700, 700)), q400);
  res.FinishBackground();
  EXPECT_EQ(width(res.Art(*art, 700, 700)), q700);
  // Small pictures, exact art seen for the first time and a frame that loads a scene
  // get their own picture at once.
  EXPECT_EQ(width(res.Art(*art, 60, 60)), RenderResources::QuantiseSize(60));
  // The same drawing under a new name and path, so the resources have no picture of it yet. The
  // temporary output stream ends with its statement, which flushes and closes the file before
  // LoadFile reads it.
  auto copyOfSquare = [&](const std::string& name) {
    std::string file = TempFile(name);
    std::ifstream in(kRenderFixtures + "/art/square.svg", std::ios::binary);
    std::ofstream(file, std::ios::binary) << in.rdbuf();
    return ArtLibrary::LoadFile(name, file, error);
  };
  auto exact = copyOfSquare("square-exact.svg");
  ASSERT_TRUE(exact) << error;
  // With the last argument true the size is kept as asked, 500, without rounding up.
  EXPECT_EQ(width(res.Art(*exact, 500, 500, true)), 500);
  auto loaded = copyOfSquare("square-loaded.svg");
  ASSERT_TRUE(loaded) << error;
  // This takes precedence over rasterising in the background, which is still switched on.
  res.SetRasteriseAtOnce(true);
  EXPECT_EQ(width(res.Art(*loaded, 400, 400)), q400);
}

TEST(RenderResources, QuantisesSizesUpwards) {
  // Small sizes just go up to the next whole pixel.
  EXPECT_EQ(RenderResources::QuantiseSize(10.2f), 11);
  for (float px : {17.0f, 33.3f, 100.0f, 511.0f, 1000.0f}) {
    int q = RenderResources::QuantiseSize(px);
    EXPECT_GE(q, px);
    // Rounding never shrinks, which would blur the art, and adds at most a fifth plus one pixel,
    // which bounds the wasted memory.
    EXPECT_LE(q, px * 1.2f + 1);
  }
  // Nearby sizes share one step, so a slight change of scale can reuse the picture.
  EXPECT_EQ(RenderResources::QuantiseSize(100), RenderResources::QuantiseSize(101));
}

}  // namespace
}  // namespace dv::test
