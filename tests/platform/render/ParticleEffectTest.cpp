/*
 * Runs particle effects for a counted number of frames, 60 to the second, and checks how many
 * particles live. The tests keep two spans apart: the cycle, during which an effect plays and
 * emits, and the lifetime of each particle, which may outlast it. The stop action waits for both
 * to end.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/ParticleEffect.h"

namespace dv::test {
namespace {

TEST(ParticleEffect, BurstLivesItsLifetimeAndDeactivatesWhenAsked) {
  TestEngine t;
  SceneObject* o = t.engine.CreateObject("Blood");
  // Inactive while it is set up, so that the activation below starts it with these settings.
  o->SetActive(false);
  auto* fx = o->AddComponent<ParticleEffect>();
  fx->bursts = {{0, 12}};
  fx->startLifetime = {0.5f, 0.5f};
  fx->duration = 0.2f;
  fx->stopAction = ParticleEffect::STOP_ACTION::DEACTIVATE;
  o->SetActive(true);  // playOnAwake: activation plays it
  EXPECT_TRUE(fx->isPlaying());
  t.Frames(1);
  EXPECT_EQ(fx->particleCount(), 12u);
  // 16 frames are about 0.27 s, past the cycle of 0.2 s but short of the 0.5 s lifetime. The 20
  // more below make 0.6 s, past both.
  t.Frames(15);  // the cycle is over, the particles still live
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_TRUE(fx->IsAlive());
  EXPECT_TRUE(o->activeSelf());
  t.Frames(20);
  EXPECT_EQ(fx->particleCount(), 0u);
  EXPECT_FALSE(o->activeSelf());
  // Activated again, it plays again.
  o->SetActive(true);
  t.Frames(1);
  EXPECT_EQ(fx->particleCount(), 12u);
}

TEST(ParticleEffect, RateEmitsOverTheCycleAndGravityPulls) {
  TestEngine t;
  SceneObject* o = t.engine.CreateObject("Smoke");
  auto* fx = o->AddComponent<ParticleEffect>();
  fx->bursts.clear();
  fx->rateOverTime = 30;
  fx->duration = 1;
  fx->startLifetime = {5, 5};
  fx->startSpeed = {0, 0};
  fx->gravity = {0, -10};
  t.Frames(60);
  // 30 a second for one second, give or take one at the ends of the cycle. The lifetime of 5 s
  // keeps any from expiring.
  EXPECT_NEAR(static_cast<double>(fx->particleCount()), 30, 1);
  EXPECT_FALSE(fx->isPlaying());
  Bounds b = fx->bounds();
  EXPECT_LT(b.min.y, -1.0f);  // the first ones have fallen
  fx->Stop();
  // Stop only ends emission; the living particles go with Clear.
  fx->Clear();
  EXPECT_FALSE(fx->IsAlive());
}

TEST(ParticleEffect, StopEndsEmissionAndLoopingRepeats) {
  TestEngine t;
  SceneObject* o = t.engine.CreateObject("Sparkles");
  auto* fx = o->AddComponent<ParticleEffect>();
  fx->looping = true;
  fx->duration = 0.5f;
  fx->bursts = {{0, 3}};
  fx->startLifetime = {10, 10};
  // The lifetime of 10 s outlasts the whole test, so the count can only grow: 3 bursts of 3 make
  // 9, and still 9 after Stop.
  t.Frames(61);  // bursts at 0, 0.5 and 1.0 s
  EXPECT_EQ(fx->particleCount(), 9u);
  EXPECT_TRUE(fx->isPlaying());
  fx->Stop();
  t.Frames(60);
  EXPECT_EQ(fx->particleCount(), 9u);
  EXPECT_FALSE(fx->isPlaying());
}

}  // namespace
}  // namespace dv::test
