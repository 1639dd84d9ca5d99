/*
 * Checks when routines resume, how they nest and what ends them, by counting frames of 1/60 s. The
 * components record frame numbers and times around each wait, and the engine's routine count shows
 * whether finished or abandoned routines are gone.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace dv::test {
namespace {

// Frames from the routine's start to its resumption after Wait(seconds).
struct Waiter : Component {
  double seconds = 0.5;
  double startedAt = -1, resumedAt = -1;
  uint64_t startFrame = 0, resumeFrame = 0;
  int copies = 1;
  int resumed = 0;
  void OnStart() override {
    // Each call makes a separate coroutine, but all of them write to the same fields of this
    // component.
    for (int i = 0; i < copies; ++i) StartRoutine(Run());
  }
  Routine Run() {
    startedAt = Time::time();
    startFrame = Time::frameCount();
    co_await Wait(seconds);
    resumedAt = Time::time();
    resumeFrame = Time::frameCount();
    ++resumed;
  }
};

TEST(RoutineTest, WaitResumesOnTheFirstFrameAtOrAfterItsTime) {
  struct Case {
    float timeScale;
    double seconds;
    uint64_t frames;  // at 1/60 s real frames
  };
  // Waits use scaled time: 0.5 s takes 30 frames, or 60 at half speed. 0.51 s is 30.6 frames and
  // so resumes on the 31st, and a wait of 0 still takes one frame.
  for (Case c : {Case{1.0f, 0.5, 30}, Case{0.5f, 0.5, 60}, Case{1.0f, 0.0, 1}, Case{1.0f, 0.51, 31}}) {
    TestEngine t;
    t.engine.clock().SetTimeScale(c.timeScale);
    auto* w = t.engine.CreateObject("W")->AddComponent<Waiter>();
    w->seconds = c.seconds;
    t.Frames(100);
    ASSERT_EQ(w->resumed, 1);
    EXPECT_EQ(w->resumeFrame - w->startFrame, c.frames) << "scale " << c.timeScale << " wait " << c.seconds;
    EXPECT_GE(w->resumedAt - w->startedAt, c.seconds - 1e-9);
  }
}

TEST(RoutineTest, SeveralCopiesOfOneRoutineRunSideBySide) {
  TestEngine t;
  auto* w = t.engine.CreateObject("W")->AddComponent<Waiter>();
  w->copies = 3;
  t.Frames(40);
  EXPECT_EQ(w->resumed, 3);
}

TEST(RoutineTest, ARoutineOfADestroyedOwnerNeverResumesAndIsFreed) {
  struct Guard {
    int* freed;
    // Runs when the suspended coroutine is destroyed, which makes its release countable.
    ~Guard() { ++*freed; }
  };
  struct Sleeper : Component {
    int freed = 0;
    int* freedOut = nullptr;
    bool* resumedOut = nullptr;
    Routine Sleep() {
      Guard g{freedOut};
      co_await Wait(1.0);
      *resumedOut = true;
    }
  };
  TestEngine t;
  int freed = 0;
  bool resumed = false;
  SceneObject* o = t.engine.CreateObject("S");
  auto* s = o->AddComponent<Sleeper>();
  // The results live in the test, because the component is gone by the time they are read.
  s->freedOut = &freed;
  s->resumedOut = &resumed;
  s->StartRoutine(s->Sleep());
  EXPECT_EQ(t.engine.routines().count(), 1u);
  t.Frames(10);
  t.engine.Destroy(o);
  // Well past the 60 frames of the wait, so a routine that was still alive would have resumed.
  t.Frames(100);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(t.engine.routines().count(), 0u);
}

TEST(RoutineTest, RoutinesKeepRunningWhileTheirObjectIsInactive) {
  TestEngine t;
  SceneObject* o = t.engine.CreateObject("W");
  auto* w = o->AddComponent<Waiter>();
  // Lets OnStart begin the wait before the object is switched off.
  t.Frames(2);
  o->SetActive(false);
  t.Frames(40);
  EXPECT_EQ(w->resumed, 1);
}

TEST(RoutineTest, NextFrameNestedRoutinesAndFailures) {
  struct Steps : Component {
    std::vector<uint64_t> frames;
    Routine Inner() {
      frames.push_back(Time::frameCount());
      co_await NextFrame();
      frames.push_back(Time::frameCount());
    }
    Routine Outer() {
      // Outer goes on in the frame in which Inner ends. Inner records frames 1 and 2, and the next
      // wait leads to 3; if returning from Inner cost a frame, it would be 4.
      co_await Inner();
      co_await NextFrame();
      frames.push_back(Time::frameCount());
      throw std::runtime_error("broke after three frames");
    }
  };
  TestEngine t;
  LogCapture log;
  t.Frames(1);
  auto* s = t.engine.CreateObject("Steps")->AddComponent<Steps>();
  s->StartRoutine(s->Outer());
  t.Frames(5);
  EXPECT_EQ(s->frames, (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_TRUE(log.Contains(LogType::Exception, "Steps ("));
  EXPECT_TRUE(log.Contains(LogType::Exception, "broke after three frames"));
  // A routine that throws is removed like one that has finished.
  EXPECT_EQ(t.engine.routines().count(), 0u);
}

}  // namespace
}  // namespace dv::test
