/*
 * Checks text from layout to its place in the world: wrapping and alignment, coloured runs turned
 * into pieces, and the bounds of a text component. Expected sizes are measured from a first layout
 * or kept as loose limits, so they don't depend on exact font metrics. The last test covers the
 * triangulation of outlines, by comparing areas.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/Geometry.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextRenderer.h"

namespace dv::test {
namespace {

TEST(TextLayout, WrapsAtSpacesAndAlignsLines) {
  TextBlock b;
  b.text = "Pull the pins and guide the flow";
  b.fontSize = 32;
  // No wrap width is set yet, so this is the text on one line, and its size serves as the measure
  // for the wrapped layout.
  TextLayout one = LayoutText(b);
  ASSERT_GT(one.width, 0) << "the DejaVu font is needed (fonts-dejavu-core)";
  int lineHeight = one.height;
  // Half the width can't hold the whole text, so at least two lines must come out.
  b.wrapWidth = one.width / 2;
  TextLayout wrapped = LayoutText(b);
  EXPECT_GE(wrapped.height, 2 * lineHeight);
  // The block is as wide as the wrap width, not as its longest line, which gives alignment a fixed
  // width to work in.
  EXPECT_EQ(wrapped.width, b.wrapWidth);
  int lines = 0, lastY = -1;
  for (const auto& p : wrapped.pieces) {
    EXPECT_LE(p.x + p.width, wrapped.width + 32) << p.text;  // trailing space may hang over
    // A change of y marks a new line, which relies on pieces coming line by line. Starting from -1
    // makes the first line count too.
    if (p.y != lastY) ++lines, lastY = p.y;
  }
  EXPECT_GE(lines, 2);
  b.alignment = TextAnchor::UpperLeft;
  for (const auto& p : LayoutText(b).pieces) EXPECT_EQ(p.x, 0);
  b.text = "a\nb";
  EXPECT_EQ(LayoutText(b).pieces.size(), 2u);
}

TEST(TextLayout, RichRunsBecomePiecesOfTheirColour) {
  TextBlock b;
  b.text = "<color=#FFBC01> LEVEL 05</color> SAVE HER";
  b.color = {1, 1, 1, 1};
  TextLayout l = LayoutText(b);
  // One piece for each run, in reading order. The second has no colour of its own and takes the
  // block's.
  ASSERT_EQ(l.pieces.size(), 2u);
  EXPECT_EQ(l.pieces[0].text, " LEVEL 05");
  EXPECT_NEAR(l.pieces[0].color.g, 0xBC / 255.0f, 1e-4);
  EXPECT_EQ(l.pieces[1].color, (Color{1, 1, 1, 1}));
  EXPECT_GT(l.pieces[1].x, l.pieces[0].x);
  b.richText = false;
  EXPECT_EQ(LayoutText(b).pieces.size(), 1u);  // tags shown as they are
  // A malformed tag is laid out as plain text, never dropped.
  b.richText = true;
  b.text = "<color=nope>x";
  ASSERT_EQ(LayoutText(b).pieces.size(), 1u);
  EXPECT_EQ(LayoutText(b).pieces[0].text, "<color=nope>x");
}

TEST(TextRenderer, BoundsFollowAlignment) {
  TestEngine t;
  SceneObject* o = t.engine.CreateObject("Label");
  o->transform().SetPosition({1, 2, 0});
  auto* label = o->AddComponent<TextRenderer>();
  label->text = "SAVE HER";
  label->fontSize = 0.5f;
  Vector2 size = label->PreferredSize();
  EXPECT_GT(size.x, 1.0f);
  EXPECT_GT(size.y, 0.4f);
  // By default the text is centred on its object's position, here (1, 2).
  Bounds centred = label->bounds();
  EXPECT_NEAR(centred.center().x, 1, 1e-3);
  EXPECT_NEAR(centred.center().y, 2, 1e-3);
  // Now the upper left corner sits on that position and the text extends right and down, hence the
  // checks of min.x and max.y at the end.
  label->alignment = TextAnchor::UpperLeft;
  Bounds left = label->bounds();
  {
    LogCapture log;
    label->text = "<color=blurple>oops</color>";
    label->bounds();
    label->bounds();  // once per change of text
    // Two calls of bounds but only one set of warnings: the text is parsed again only after it
    // changes.
    EXPECT_EQ(log.Count(LogType::Warning), 2);  // the colour, and the </color> it leaves unopened
    EXPECT_TRUE(log.Contains(LogType::Warning, "blurple"));
    label->text = "SAVE HER";
  }
  EXPECT_NEAR(left.min.x, 1, 1e-3);
  EXPECT_NEAR(left.max.y, 2, 1e-3);
}

TEST(Geometry, TriangulatesConcaveOutlinesOfEitherWinding) {
  // The area is 4 * 1 for the foot plus 1 * 2 for the upright.
  std::vector<Vector2> l{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};  // area 6
  for (bool reversed : {false, true}) {
    std::vector<Vector2> p = l;
    if (reversed) std::reverse(p.begin(), p.end());
    std::vector<int> tris = Triangulate(p);
    // An outline of n points gives n - 2 triangles of three indices each: 6 points make 12
    // indices.
    ASSERT_EQ(tris.size(), 3u * (p.size() - 2));
    float area = 0;
    // SignedArea2 is twice the area and its sign depends on the winding, hence the absolute value
    // and the half. A triangle across the notch would push the sum above 6.
    for (size_t i = 0; i < tris.size(); i += 3) area += std::fabs(SignedArea2({p[tris[i]], p[tris[i + 1]], p[tris[i + 2]]})) / 2;
    EXPECT_NEAR(area, 6, 1e-4);
  }
  // Two points enclose nothing, so there are no triangles.
  EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}}).empty());
}

}  // namespace
}  // namespace dv::test
