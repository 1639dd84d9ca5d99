#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderResources.h"
#include "platform/ui/TextWidget.h"

namespace dv::test {
namespace {

struct TextScreen : ::testing::Test {
  UiScene s;
  std::unique_ptr<HeadlessBackend> backend;
  RenderSystem& render = s.t.engine.Extension<RenderSystem>();
  TextWidget* label = nullptr;

  void SetUp() override {
    std::string error;
    backend = HeadlessBackend::Create(720, 1280, error);
    ASSERT_TRUE(backend) << error;
    render.SetBackend(backend.get());
    // A 400x60 box whose top edge is at y 700 (pixel row 580).
    label = s.Box("Label", {360, 670}, {400, 60})->AddComponent<TextWidget>();
    label->fontSize = 40;
    label->alignment = TextAnchor::UpperLeft;
  }
  void TearDown() override { render.SetBackend(nullptr); }
  // Whether any pixel of a row is lit by the white text on the black background.
  bool RowHasInk(int row) {
    for (int x = 160; x < 560; ++x)
      if (backend->PixelAt(x, row).r > 128) return true;
    return false;
  }
};

TEST_F(TextScreen, TheBlockIsRenderedOnceUntilItsTextChanges) {
  label->text = "LEVEL 1";
  for (int i = 0; i < 3; ++i) render.DrawFrame();
  EXPECT_EQ(backend->resources().textRenders(), 1u);
  label->text = "LEVEL 2";
  render.DrawFrame();
  render.DrawFrame();
  EXPECT_EQ(backend->resources().textRenders(), 2u);
}

TEST_F(TextScreen, TruncatedTextStopsAtTheRectAndOverflowingTextRunsOn) {
  // Wrapped at the rect's width into several lines, far taller than 60 units.
  label->text = "one two three four five six seven eight nine ten eleven twelve";
  render.DrawFrame();
  EXPECT_TRUE(RowHasInk(600));
  EXPECT_FALSE(RowHasInk(700));  // below the rect's bottom edge (row 640)
  label->verticalOverflow = TextWidget::VerticalOverflow::Overflow;
  render.DrawFrame();
  EXPECT_TRUE(RowHasInk(700) || RowHasInk(720) || RowHasInk(740));
}

TEST_F(TextScreen, AVeryTallTextIsDrawnOnlyWhereTheScreenShowsIt) {
  // 400 lines (some 19,000 pixels) with the box's top far above the screen.
  std::string text;
  for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + " of the log\n";
  label->text = text;
  label->verticalOverflow = TextWidget::VerticalOverflow::Overflow;
  auto* rect = label->GetComponent<RectLayout>();
  rect->anchoredPosition = {360, 1280 + 6000 - 300};
  rect->sizeDelta = {400, 600};
  render.DrawFrame();
  EXPECT_GT(label->laidOutHeight(), 15000);
  for (int row : {20, 400, 800, 1250}) {
    bool ink = false;
    for (int r = row; r < row + 50 && !ink; ++r) ink = RowHasInk(r);
    EXPECT_TRUE(ink) << row;
  }
  size_t renders = backend->resources().textRenders();
  EXPECT_LE(renders, 1u);
  render.DrawFrame();
  EXPECT_EQ(backend->resources().textRenders(), renders);
}

}  // namespace
}  // namespace dv::test
