/*
 * Drives an engine frame by frame to check how game time turns into fixed steps, and draws from
 * seeded generators to check their ranges and repeatability. Each frame advances 1/60 s of real
 * time, scaled by the clock, while a fixed step lasts 0.02 s. The random test needs no engine.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "platform/engine/Random.h"

namespace dv::test {
namespace {

TEST(ClockTest, FixedStepsFollowScaledTime) {
  struct Counter : Component {
    int steps = 0;
    void OnFixedStep() override { ++steps; }
  };
  for (auto [scale, expected] : {std::pair{1.0f, 50}, std::pair{0.5f, 25}, std::pair{0.0f, 0}}) {
    TestEngine t;
    t.engine.clock().SetTimeScale(scale);
    auto* c = t.engine.CreateObject("C")->AddComponent<Counter>();
    t.Frames(1);  // first frame: the counter starts
    c->steps = 0;
    // With the first frame, 61 frames at scale 1 make 1.0167 s or 50.8 steps, and at 0.5 they make
    // 25.4. Neither total lies on a step boundary, where rounding could add or lose a step.
    t.Frames(60);
    EXPECT_EQ(c->steps, expected) << "time scale " << scale;
    EXPECT_NEAR(t.engine.clock().time(), 61.0 / 60 * scale, 1e-9);
  }
}

TEST(ClockTest, DeltaTimeIsTheStepLengthInsideAFixedStep) {
  struct Probe : Component {
    float inStep = 0, inFrame = 0;
    void OnFixedStep() override { inStep = Time::deltaTime(); }
    void OnUpdate() override { inFrame = Time::deltaTime(); }
  };
  TestEngine t;
  auto* p = t.engine.CreateObject("P")->AddComponent<Probe>();
  // Three frames make 0.05 s, enough for two fixed steps; after one frame inStep would still be 0.
  t.Frames(3);
  EXPECT_FLOAT_EQ(p->inStep, 0.02f);
  EXPECT_FLOAT_EQ(p->inFrame, 1.0f / 60);
}

TEST(RandomTest, DrawsStayInTheirRangesAndRepeatPerSeed) {
  RandomGenerator a(7), b(7), c(8);
  std::set<int> ints, percents;
  bool sameAsB = true, sameAsC = true;
  for (int i = 0; i < 5000; ++i) {
    int x = a.Range(3, 10);
    sameAsB &= x == b.Range(3, 10);
    sameAsC &= x == c.Range(3, 10);
    ints.insert(x);
    percents.insert(a.Percent());
    // b repeats a's draws even where the result is unused, to stay at the same place in its
    // sequence.
    b.Percent();
    float f = a.Range(-1.5f, 2.5f);
    b.Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_TRUE(sameAsB);
  EXPECT_FALSE(sameAsC);
  EXPECT_EQ(ints, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));  // max is excluded
  EXPECT_EQ(percents.size(), 100u);
  EXPECT_EQ(*percents.begin(), 0);
  EXPECT_EQ(*percents.rbegin(), 99);
  EXPECT_EQ(a.Range(5, 5), 5);  // an empty range gives its minimum
  EXPECT_EQ(a.Range(5, 2), 5);
  EXPECT_EQ(a.Range(1.0f, 1.0f), 1.0f);
}

}  // namespace
}  // namespace dv::test
