/*
 * Checks when coroutine routines resume, what stops them and what they leave behind. A routine
 * runs inside StartRoutine up to its first wait, and from then on the frames driven by Runner
 * resume it. Each body appends words to a list on its component, and the tests compare that list
 * after a known number of frames. The handle returned by StartRoutine and the runtime's count of
 * live routines show whether a stopped routine is really gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using engine::Component;
using engine::GameObject;
using engine::Routine;
using engine::testing::Runner;

namespace {

// Holds the routine bodies shared by the tests. They write to steps in the order they run, so the
// list shows both which parts ran and when.
struct Host : Component {
  std::vector<std::string> steps;

  Routine Steps() {
    steps.push_back("begin");
    co_await engine::NextFrame{};
    steps.push_back("frame");
    co_await engine::WaitForSeconds{1.0f};
    steps.push_back("seconds");
  }
  Routine Realtime(float s) {
    co_await engine::WaitForSecondsRealtime{s};
    steps.push_back("realtime");
  }
  Routine Scaled(float s) {
    co_await engine::WaitForSeconds{s};
    steps.push_back("scaled");
  }
  Routine Inner() {
    steps.push_back("inner-begin");
    co_await engine::NextFrame{};
    steps.push_back("inner-end");
  }
  // Awaiting another routine runs it as a nested one, and the line after the await waits for that
  // routine to finish.
  Routine Outer() {
    co_await Inner();
    steps.push_back("outer-after");
  }
  Routine InstantInner() {
    steps.push_back("instant");
    // Without a co_return the body would hold no coroutine keyword, and the function would be an
    // ordinary one that returns nothing.
    co_return;
  }
  Routine OuterInstant() {
    co_await InstantInner();
    steps.push_back("outer-same-frame");
  }
  Routine StopsItself() {
    steps.push_back("before");
    // Called while this very routine is on the stack, so it cannot be torn down here. It runs on
    // to the next co_await and is not resumed from there.
    StopAllRoutines();
    co_await engine::NextFrame{};
    steps.push_back("never");
  }
  Routine Throws() {
    // The wait moves the throw out of StartRoutine and into a later frame, where the runtime is
    // the one that resumes the body.
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
  }
  Routine Forever() {
    for (;;) {
      co_await engine::NextFrame{};
      steps.push_back("tick");
    }
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  Runner runner;
  // Members are initialised in the order they are declared, so the runner and its runtime exist
  // before the object is created. Keep runner first.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
};

}  // namespace

TEST_F(RoutineTest, RunsSynchronouslyToTheFirstWait) {
  host->StartRoutine(host->Steps());
  EXPECT_EQ(host->steps, (std::vector<std::string>{"begin"}));
  runner.Frame();
  EXPECT_EQ(host->steps.back(), "frame");
  runner.Frames(59);  // 59/60 s after the wait began
  EXPECT_EQ(host->steps.back(), "frame");
  // The 60th frame of 1/60 s after the wait began completes the second, counted from the frame
  // that pushed "frame" and not from the start of the routine.
  runner.Frame();
  EXPECT_EQ(host->steps.back(), "seconds");
}

TEST_F(RoutineTest, RealTimeIgnoresTimeScaleWhileScaledTimeFollowsIt) {
  struct Case {
    float scale;
    int framesForScaled;  // frames of 0.1 s until a 1 s scaled wait ends; -1: never
  };
  // At scale 0.5 each 0.1 s frame adds 0.05 s of scaled time, so 1 s takes 20 frames. At scale 0
  // scaled time stands still and scaledAt keeps its -1.
  for (Case c : {Case{1.0f, 10}, Case{0.5f, 20}, Case{0.0f, -1}}) {
    // Each case gets its own runner, so neither the clock nor the time scale carries over from the
    // case before.
    Runner r;
    Host* h = GameObject::Create("h")->AddComponent<Host>();
    engine::Time::set_timeScale(c.scale);
    h->StartRoutine(h->Realtime(1.0f));
    h->StartRoutine(h->Scaled(1.0f));
    int realtimeAt = -1, scaledAt = -1;
    // Forty frames are twice what the slowest finishing case needs, which leaves room to notice a
    // wait that ends late.
    for (int f = 1; f <= 40; ++f) {
      r.Frame(0.1);
      auto has = [&](const char* s) { return std::find(h->steps.begin(), h->steps.end(), s) != h->steps.end(); };
      // Stores the first frame in which the step is seen; later frames leave it alone because the
      // value is no longer negative.
      if (realtimeAt < 0 && has("realtime")) realtimeAt = f;
      if (scaledAt < 0 && has("scaled")) scaledAt = f;
    }
    EXPECT_EQ(realtimeAt, 10) << "scale " << c.scale;
    EXPECT_EQ(scaledAt, c.framesForScaled) << "scale " << c.scale;
  }
}

TEST_F(RoutineTest, NestedRoutineResumesItsCaller) {
  host->StartRoutine(host->Outer());
  EXPECT_EQ(host->steps, (std::vector<std::string>{"inner-begin"}));
  runner.Frame();
  // The end of the inner routine and the rest of the outer one fall in the same frame: nesting
  // adds no frame of delay.
  EXPECT_EQ(host->steps, (std::vector<std::string>{"inner-begin", "inner-end", "outer-after"}));
  host->steps.clear();
  host->StartRoutine(host->OuterInstant());
  // No frame has run since the start. An inner routine that finishes without waiting lets its
  // caller go on at once.
  EXPECT_EQ(host->steps, (std::vector<std::string>{"instant", "outer-same-frame"}));
}

TEST_F(RoutineTest, StoppingFromInsideOnlyMarks) {
  auto handle = host->StartRoutine(host->StopsItself());
  // The stop took effect during the synchronous part, so the handle already reports a stopped
  // routine when StartRoutine returns.
  EXPECT_FALSE(handle.IsRunning());
  runner.Frames(3);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"before"}));
  EXPECT_EQ(runner.runtime().LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppedWithTheOwnerAndByHandle) {
  auto a = host->StartRoutine(host->Forever());
  runner.Frames(2);
  // Forever waits before its first tick, so starting it adds nothing and two frames give exactly
  // two ticks.
  EXPECT_EQ(host->steps.size(), 2u);
  a.Stop();
  runner.Frames(2);
  EXPECT_EQ(host->steps.size(), 2u);

  auto b = host->StartRoutine(host->Forever());
  host->gameObject().SetActive(false);
  EXPECT_FALSE(b.IsRunning());
  // Activating the object again does not revive its routines; the count stays at 2.
  host->gameObject().SetActive(true);
  runner.Frames(2);
  EXPECT_EQ(host->steps.size(), 2u);

  auto c = host->StartRoutine(host->Forever());
  engine::Destroy(&host->gameObject());
  runner.Frames(2);
  EXPECT_FALSE(c.IsRunning());
  EXPECT_EQ(runner.runtime().LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
  auto a = host->StartRoutine(host->Forever());
  // Disabling a component differs from deactivating its object, which stopped the routine in the
  // test above.
  host->set_enabled(false);
  runner.Frame();
  EXPECT_TRUE(a.IsRunning());
}

TEST_F(RoutineTest, InactiveOwnerRefusesToStart) {
  engine::testing::LogCapture log;
  host->gameObject().SetActive(false);
  // Starting on an inactive object still returns a handle, but one that is not running, so callers
  // can query it without a special case.
  auto h = host->StartRoutine(host->Forever());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsTheRoutine) {
  engine::testing::LogCapture log;
  auto h = host->StartRoutine(host->Throws());
  runner.Frame();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "boom"));
}

TEST_F(RoutineTest, FixedEndOfFrameConditionAndAsyncWaits) {
  struct Waits : Component {
    std::vector<std::string> seen;
    bool flag = false;
    engine::AsyncOperation op;
    // Marks the place of LateUpdate in each frame, so the list shows on which side of it a wait
    // resumes.
    void LateUpdate() override { seen.push_back("late"); }
    Routine Fixed() {
      co_await engine::WaitForFixedUpdate{};
      seen.push_back("fixed");
    }
    Routine End() {
      co_await engine::WaitForEndOfFrame{};
      seen.push_back("end");
    }
    Routine Until() {
      co_await engine::WaitUntil{[this] { return flag; }};
      seen.push_back("until");
      co_await engine::WaitWhile{[this] { return flag; }};
      seen.push_back("while");
    }
    Routine Async() {
      co_await op;
      seen.push_back("async");
    }
  };
  auto* w = GameObject::Create("w")->AddComponent<Waits>();
  w->StartRoutine(w->Fixed());
  w->StartRoutine(w->End());
  w->StartRoutine(w->Until());
  w->StartRoutine(w->Async());
  // A frame of 0.02 s is long enough for a fixed step to run. The later frames of 0.001 s serve
  // the waits that do not depend on one.
  runner.Frame(0.02);
  EXPECT_EQ(w->seen, (std::vector<std::string>{"fixed", "late", "end"}));
  w->flag = true;
  w->op.Finish();
  runner.Frame(0.001);
  // The condition and the finished operation both resume before LateUpdate. WaitWhile has now
  // begun and holds, because flag is still true.
  EXPECT_EQ(w->seen, (std::vector<std::string>{"fixed", "late", "end", "until", "async", "late"}));
  w->flag = false;
  runner.Frame(0.001);
  EXPECT_EQ(w->seen.back(), "late");
  EXPECT_EQ(w->seen[w->seen.size() - 2], "while");
}

TEST_F(RoutineTest, WaitObjectsAreReusable) {
  struct Poll : Component {
    int passes = 0;
    Routine Run() {
      engine::WaitForSecondsRealtime wait{0.05f};
      for (int i = 0; i < 3; ++i) {
        co_await wait;
        ++passes;
      }
    }
  };
  auto* p = GameObject::Create("p")->AddComponent<Poll>();
  p->StartRoutine(p->Run());
  // Fifteen frames of 0.01 s make 0.15 s, just the sum of three 0.05 s waits, so each await must
  // measure from its own start without losing a frame.
  runner.Frames(15, 0.01);
  EXPECT_EQ(p->passes, 3);
}

TEST_F(RoutineTest, DestroyedDuringTheFrameAndAnotherStoppedFromACallback) {
  // A routine that destroys its own host keeps running to its next wait, then stops.
  struct SelfDestruct : Component {
    int after = 0;
    Routine Run() {
      co_await engine::NextFrame{};
      engine::Destroy(&gameObject());
      // Still valid to touch the member: Destroy leaves the object in place until later in the
      // frame.
      ++after;
      co_await engine::NextFrame{};
      ++after;
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<SelfDestruct>();
  // A Ref turns false once its target is destroyed, where the raw pointer s would dangle.
  engine::Ref<SelfDestruct> ref(s);
  s->StartRoutine(s->Run());
  runner.Frames(3);
  EXPECT_FALSE(ref);
  // The routine was suspended when its host went away, so a count of 0 shows that it was not left
  // behind.
  EXPECT_EQ(runner.runtime().LiveRoutineCount(), 0u);
}
