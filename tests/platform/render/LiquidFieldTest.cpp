/*
 * Tests the sampled field behind the liquid's shape: Resize sets up the grid, Splat adds a drop to
 * it, and a sample of 1 or more counts as covered. Shapes() counts connected covered areas by
 * flood fill, which tells merged drops from separate ones, while Covers() is asked about single
 * points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/LiquidField.h"

namespace dv::test {
namespace {

// Separate shapes among the covered samples (4-connected).
int Shapes(const LiquidField& field) {
  const int w = field.columns(), h = field.rows();
  // Samples are numbered row by row, k = j * w + i, here and in the stack.
  std::vector<char> seen(static_cast<size_t>(w) * h, 0);
  int shapes = 0;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (seen[start] || field.At(start % w, start / w) < 1) continue;
    ++shapes;
    stack.assign(1, start);
    // Marked when pushed, not when popped, so that a sample reached from several neighbours enters
    // the stack once.
    seen[start] = 1;
    while (!stack.empty()) {
      int k = stack.back();
      stack.pop_back();
      int i = k % w, j = k / w;
      const int next[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
      for (const auto& n : next) {
        // Has to come before the index is computed: one step right of the last column would
        // otherwise land on the first sample of the next row.
        if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
        int m = n[1] * w + n[0];
        if (!seen[m] && field.At(n[0], n[1]) >= 1) {
          seen[m] = 1;
          stack.push_back(m);
        }
      }
    }
  }
  return shapes;
}

TEST(LiquidField, DropsCloserThanTheirJoinedRadiiMergeAndFarOnesStayApart) {
  constexpr float kRadius = 12, kReach = 2;
  struct Case {
    float apart;  // centre to centre, in radii
    int shapes;
  };
  // With a radius of 12, 1.9 radii is 22.8 between centres, less than the two radii together (24);
  // 4 radii is 48, a clear gap.
  for (Case c : {Case{1.2f, 1}, Case{1.9f, 1}, Case{4.0f, 2}, Case{8.0f, 2}}) {
    LiquidField field;
    field.Resize(400, 200, 4);
    Vector2 a{100, 100}, b{100 + c.apart * kRadius, 100};
    field.Splat(a, kRadius, kReach);
    field.Splat(b, kRadius, kReach);
    EXPECT_EQ(Shapes(field), c.shapes) << c.apart;
    EXPECT_EQ(field.Covers((a + b) * 0.5f), c.shapes == 1) << c.apart;
  }
}

TEST(LiquidField, ALoneDropIsADiscOfItsRadius) {
  LiquidField field;
  field.Resize(200, 200, 4);
  field.Splat({100, 100}, 20, 2.5f);
  EXPECT_EQ(Shapes(field), 1);
  // Two axes and a diagonal of length 1, so a square or diamond shape would fail. 18 and 22 lie on
  // either side of the radius of 20.
  for (Vector2 dir : {Vector2{1, 0}, Vector2{0, 1}, Vector2{-0.7071f, 0.7071f}}) {
    EXPECT_TRUE(field.Covers(Vector2{100, 100} + dir * 18)) << dir.x << "," << dir.y;
    EXPECT_FALSE(field.Covers(Vector2{100, 100} + dir * 22)) << dir.x << "," << dir.y;
  }
}

TEST(LiquidField, NoDropsCoverNothingAndClearingForgetsTheLastFrame) {
  LiquidField field;
  field.Resize(120, 80, 4);
  EXPECT_TRUE(field.touched().empty());
  EXPECT_EQ(Shapes(field), 0);
  field.Splat({60, 40}, 10, 2);
  field.Splat({-500, 40}, 10, 2);  // off the field: no effect
  EXPECT_FALSE(field.touched().empty());
  field.Clear();
  EXPECT_TRUE(field.touched().empty());
  // Compares with exactly 0, since a leftover below 1 would not show in Covers() or Shapes() but
  // would add to the next frame's drops.
  for (int j = 0; j < field.rows(); ++j)
    for (int i = 0; i < field.columns(); ++i) ASSERT_EQ(field.At(i, j), 0.0f) << i << "," << j;
}

}  // namespace
}  // namespace dv::test
