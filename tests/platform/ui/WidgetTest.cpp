/*
 * Drives sliders, toggles, filled images and scroll views on a 720x1280 canvas, partly by setting
 * their fields and partly by pointer presses that go through the input system. Input is queued and
 * then consumed by a frame, so the pointer helpers of UiScene step one frame per event, while
 * tests that write a field directly step the frame themselves before they look at the result.
 * Listeners append to local vectors or bump a counter, which lets the tests check how often an
 * event fired as well as the final value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SliderWidget.h"
#include "platform/ui/ToggleWidget.h"

namespace dv::test {
namespace {

TEST(SliderTest, ValuesAreClampedToTheRangeAndRoundedWhenWhole) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Whole numbers must also stay inside fractional bounds: 0.5..9.5 leaves 1 to 9, so 0 becomes 1,
  // and 9.5 becomes 9 because rounding it up to 10 would pass the maximum. NaN has no place in the
  // range and falls to the minimum, 0. With the bounds reversed, 12 in 10..0 still stops at 10.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1},    {0, 1, false, -2, 0},     {0, 10, true, 3.4f, 3},
      {0, 10, true, 3.5f, 4},      {0, 10, true, 12, 10},     {0.5f, 9.5f, true, 0, 1}, {0.5f, 9.5f, true, 9.5f, 9},
      {0, 1, false, nan, 0},       {10, 0, false, 12, 10},  // a reversed range still bounds the value
  };
  for (const Case& c : cases) {
    // A new scene for each case keeps the previous slider's value and bounds out of the result.
    UiScene s;
    auto* slider = s.Box("Slider", {360, 640}, {400, 40})->AddComponent<SliderWidget>();
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value, c.expected) << c.set << " in " << c.min << ".." << c.max;
    // A value written directly is brought into the range by the next UI pass.
    slider->value = c.set;
    s.t.Frames(1);
    EXPECT_FLOAT_EQ(slider->value, c.expected) << "direct " << c.set;
  }
}

TEST(SliderTest, PressAndDragSetTheValueTellTheListenersAndMoveFillAndHandle) {
  UiScene s;
  SceneObject* o = s.Box("Slider", {360, 640}, {400, 40});  // x 160..560
  auto* slider = o->AddComponent<SliderWidget>();
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  auto* fill = s.t.engine.CreateObject("Fill", o)->AddComponent<RectLayout>();
  auto* handle = s.t.engine.CreateObject("Handle", o)->AddComponent<RectLayout>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });

  // The box is 400 wide from x 160, so this press at x 288 is 0.32 of the way along 0..10, giving
  // 3.2, which rounds to 3.
  s.Press({160 + 400 * 0.32f, 640});
  EXPECT_FLOAT_EQ(slider->value, 3);
  s.Drag({160 + 400 * 0.34f, 640});  // still 3: no event
  // This point lies right of the box (it ends at x 560) and at its lower edge is y 620, so also
  // below it: the slider keeps following a drag that began on it, and the value stops at 10.
  s.Drag({700, 600});                // past the end
  s.Release({700, 600});
  EXPECT_FLOAT_EQ(slider->value, 10);
  EXPECT_EQ(heard, (std::vector<float>{3, 10}));
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 1);

  // A press at x 200 would be a tenth of the way along and set 1, so an unchanged 10 shows that
  // the press was ignored.
  slider->interactable = false;
  s.Click({200, 640});
  EXPECT_FLOAT_EQ(slider->value, 10);
}

TEST(ToggleTest, AClickFlipsItTellsTheListenersAndShowsTheCheckMark) {
  UiScene s;
  SceneObject* o = s.Box("Toggle", {360, 640}, {80, 80});
  auto* toggle = o->AddComponent<ToggleWidget>();
  auto* mark = s.t.engine.CreateObject("Check", o)->AddComponent<ImageWidget>();
  toggle->graphic = mark;
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&heard](bool on) { heard.push_back(on); });
  s.Click({360, 640});
  EXPECT_TRUE(toggle->isOn);
  EXPECT_FLOAT_EQ(mark->DrawColor().a, 1);
  s.Click({360, 640});
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FLOAT_EQ(mark->DrawColor().a, 0);
  // Listeners hear changes, not calls, so the list below holds just the two clicks.
  toggle->SetIsOn(false);  // no change, no event
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(ImageTest, FillAmountIsClampedToZeroToOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {1.5f, 1}, {-0.2f, 0}, {nan, 0}, {1, 1}, {0, 0}};
  for (auto [set, expected] : cases) {
    UiScene s;
    auto* image = s.Box("Bar", {360, 640}, {400, 40})->AddComponent<ImageWidget>();
    image->imageType = ImageWidget::Type::Filled;
    image->fillAmount = set;
    // FillAmount() has to answer with the clamped value before any frame has run; the field itself
    // is corrected by the frame that follows. NaN counts as 0 on both routes.
    EXPECT_FLOAT_EQ(image->FillAmount(), expected) << set;
    s.t.Frames(1);
    EXPECT_FLOAT_EQ(image->fillAmount, expected) << set;
  }
}

struct ScrollFixture {
  UiScene s;
  ScrollView* scroll = nullptr;
  RectLayout* content = nullptr;
  int clicks = 0;
  // A 300-unit window (y 490..790) over a 1000-unit list with a button in its first row.
  ScrollFixture() {
    SceneObject* view = s.Box("Scroll", {360, 640}, {400, 300});
    scroll = view->AddComponent<ScrollView>();
    SceneObject* list = s.t.engine.CreateObject("Content", view);
    content = list->AddComponent<RectLayout>();
    // Both anchors sit on the window's top edge and the pivot is the content's own top, so the
    // list hangs down from there. The zero in sizeDelta makes it as wide as the window.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 1000};
    scroll->content = content;
    SceneObject* row = s.t.engine.CreateObject("Row0", list);
    auto* r = row->AddComponent<RectLayout>();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {0, 100};
    row->AddComponent<ImageWidget>();
    // The listener holds this fixture's address, so a fixture must stay where it was built and not
    // be copied or moved.
    row->AddComponent<ButtonWidget>()->onClick.AddListener([this] { ++clicks; });
  }
  // Takes the content's top edge through its world transform, so the result compares directly with
  // the window's y 490..790.
  float ContentTop() const { return content->world().Apply({0, content->rect().max.y}).y; }
};

TEST(ScrollViewTest, NormalizedPositionPlacesTheContentAndDraggingScrolls) {
  ScrollFixture f;
  f.s.t.Frames(1);
  // 1000 units of list less the 300 of the window.
  EXPECT_FLOAT_EQ(f.scroll->scrollableHeight(), 700);
  EXPECT_NEAR(f.ContentTop(), 790, 0.01f);  // 1: the top of the list at the top of the window
  f.scroll->normalizedPosition = 0;
  f.s.t.Frames(1);
  EXPECT_NEAR(f.ContentTop(), 790 + 700, 0.01f);  // 0: its bottom at the bottom
  f.scroll->normalizedPosition = 1;

  // A drag that starts on a row's button scrolls the list and does not click.
  f.s.Press({360, 760});
  f.s.Drag({360, 800});
  f.s.Drag({360, 900});
  f.s.Release({360, 900});
  EXPECT_EQ(f.clicks, 0);
  // The pointer rose from 760 to 900, so the list moved 140 of its 700 scrollable units: 1 - 0.2 =
  // 0.8.
  EXPECT_NEAR(f.scroll->normalizedPosition, 1 - 140.0f / 700, 1e-4f);
  f.s.t.Frames(1);
  EXPECT_NEAR(f.ContentTop(), 790 + 140, 0.01f);
}

TEST(ScrollViewTest, ContentOutsideTheWindowIsNotHit) {
  ScrollFixture f;
  f.s.t.Frames(1);
  f.s.Click({360, 760});  // the first row, in the window
  EXPECT_EQ(f.clicks, 1);
  f.scroll->normalizedPosition = 0.5f;  // the first row is now far above the window
  f.s.t.Frames(1);
  // The row is 100 units tall and starts at the content's top. At position 0.5 that top is at 790
  // + 350 = 1140, so the row's centre is at 1090: still on the screen, but above the window.
  float rowCentre = f.ContentTop() - 50;
  // Without this guard the click could land inside the window, or in the gap just above it, and
  // the test would prove nothing about clipping.
  ASSERT_GT(rowCentre, 800);
  f.s.Click({360, rowCentre});
  EXPECT_EQ(f.clicks, 1);
}

}  // namespace
}  // namespace dv::test
