/*
 * Runs tweens and sequences on a manual clock and checks values, callbacks and lifetimes at exact
 * frames. A tween is made through a factory, configured by chained calls before its first frame,
 * and then moved on by the runner's frames. Most tests use linear easing, so an expected value is
 * simply the elapsed share of the way. The later tests cover killing, destroyed targets, time
 * scale, refused settings and bodies moved in physics steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Runner.h"
#include "engine/tween/BodyTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "vector_expect.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Quaternion;
using engine::Sequence;
using engine::Tween;
using engine::Vector3;
using engine::testing::Runner;
namespace tween = engine::tween;

namespace {

constexpr double kFrame = 0.1;

// Local Euler angle about z in -180..180.
float ZAngle(const engine::Transform& t) {
  // Euler angles come back as 0 to 360, so 270 is turned into -90 and can be compared with the
  // signed targets.
  float z = t.localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                 Ease::OutCubic, Ease::InOutCubic, Ease::OutQuart, Ease::InBack, Ease::OutBack}) {
    // Exact equality is meant: a tween has to begin and finish on its given values, not merely
    // near them.
    EXPECT_EQ(engine::EvaluateEase(e, 0), 0.0f) << static_cast<int>(e);
    EXPECT_EQ(engine::EvaluateEase(e, 1), 1.0f) << static_cast<int>(e);
  }
  EXPECT_LT(engine::EvaluateEase(Ease::InBack, 0.2f), 0.0f);  // pulls back first
  EXPECT_GT(engine::EvaluateEase(Ease::OutBack, 0.8f), 1.0f);  // overshoots
  EXPECT_NEAR(engine::EvaluateEase(Ease::InOutCubic, 0.5f), 0.5f, 1e-6f);
  // Out-quart is 1 - (1 - t)^4, and 0.5^4 is 0.0625.
  EXPECT_NEAR(engine::EvaluateEase(Ease::OutQuart, 0.5f), 1 - 0.0625f, 1e-6f);
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

TEST(TweenTest, FloatTweenRunsOnTheManualClockAndCompletesOnce) {
  Runner run;
  std::vector<float> values;
  int completed = 0;
  Tween t = tween::Float(0, 10, 1.0f, [&](float v) { values.push_back(v); })
                .SetEase(Ease::Linear)
                .OnComplete([&] { ++completed; });
  EXPECT_TRUE(t.IsAlive());
  run.Frames(5, kFrame);
  // One update per frame and none at creation: the values run from 0.1 s to 0.5 s.
  ASSERT_EQ(values.size(), 5u);
  EXPECT_NEAR(values.back(), 5.0f, 1e-4f);
  run.Frames(5, kFrame);  // ten frames of 0.1 s make 1 s despite float drift
  // The last value is compared exactly. Ten additions of 0.1 can fall just short of 1, which must
  // neither cost another frame nor leave 9.99.
  EXPECT_EQ(values.back(), 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsAlive());
  run.Frames(3, kFrame);
  EXPECT_EQ(values.size(), 10u);
  EXPECT_EQ(completed, 1);
}

TEST(TweenTest, IntTweenRoundsAndDefaultEaseLeadsLinear) {
  Runner run;
  int value = -1;
  tween::Int(0, 100, 1.0f, [&](int v) { value = v; });
  run.Frames(5, kFrame);
  // 1 - 0.5 * 0.5 is 0.75, where a linear tween would be at 50.
  EXPECT_EQ(value, 75);  // out-quad at t = 0.5
  run.Frames(5, kFrame);
  EXPECT_EQ(value, 100);
}

TEST(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNextOne) {
  Runner run;
  // The flag limits the component to a single tween, made in its first Update and so in the middle
  // of a frame.
  struct Maker : engine::Component {
    float value = -1;
    bool made = false;
    void Update() override {
      if (made) return;
      made = true;
      tween::Float(0, 1, 1.0f, [this](float v) { value = v; }).SetEase(Ease::Linear);
    }
  };
  auto* maker = GameObject::Create("maker")->AddComponent<Maker>();
  run.Frame(kFrame);
  // The setter has not run at all yet, not even with the start value 0, so the -1 is still there.
  EXPECT_EQ(maker->value, -1.0f);
  run.Frames(10, kFrame);
  EXPECT_EQ(maker->value, 1.0f);
}

TEST(TweenTest, SequenceRunsAppendedPartsInTurnAndJoinedPartsTogether) {
  Runner run;
  GameObject* a = GameObject::Create("a");
  float joined = 0;
  std::vector<std::string> calls;
  // On the timeline the first move fills 0 to 1 s with the joined float over its first half, mid
  // falls at 1 s and the second move fills 1 to 2 s. The inserted delay runs from 0.15 to 0.25 s.
  Sequence s = tween::NewSequence();
  s.Append(tween::Move(a->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear))
      .Join(tween::Float(0, 1, 0.5f, [&](float v) { joined = v; }).SetEase(Ease::Linear))
      .AppendCallback([&] { calls.push_back("mid"); })
      .Append(tween::Move(a->transform(), {10, 5, 0}, 1.0f).SetEase(Ease::Linear))
      .Insert(0.15f, tween::Delay(0.1f).OnComplete([&] { calls.push_back("inserted"); }));
  s.OnComplete([&] { calls.push_back("done"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);

  run.Frames(3, kFrame);
  ExpectNear(a->transform().position(), {3, 0, 0});
  // At 0.3 s the joined float is at 0.3 / 0.5 = 0.6, and the inserted delay has already ended at
  // 0.25 s.
  EXPECT_NEAR(joined, 0.6f, 1e-4f);
  EXPECT_EQ(calls, std::vector<std::string>{"inserted"});
  run.Frames(7, kFrame);
  ExpectNear(a->transform().position(), {10, 0, 0});
  EXPECT_EQ(joined, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"inserted", "mid"}));
  run.Frames(5, kFrame);  // the second move starts where the first ended
  ExpectNear(a->transform().position(), {10, 2.5f, 0});
  // This reaches 2.1 s, one frame past the end, so done must come once and after the final
  // position.
  run.Frames(6, kFrame);
  ExpectNear(a->transform().position(), {10, 5, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"inserted", "mid", "done"}));
  EXPECT_FALSE(s.IsAlive());
}

TEST(TweenTest, YoyoSequencePlaysBackAndForth) {
  // Two legs, bottom -> top -> bottom, looped in yoyo mode (a flying giant's bob).
  Runner run;
  GameObject* g = GameObject::Create("giant");
  Sequence s = tween::NewSequence();
  s.Append(tween::Move(g->transform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear))
      .Append(tween::Move(g->transform(), {0, 0, 0}, 1.0f).SetEase(Ease::Linear));
  s.SetLoops(-1, LoopType::Yoyo);
  std::vector<float> heights;
  for (int i = 0; i < 40; ++i) {
    run.Frame(kFrame);
    // Entry i is the height after i + 1 frames, so heights[4] belongs to 0.5 s.
    heights.push_back(g->transform().position().y);
  }
  EXPECT_NEAR(heights[4], 5, 1e-3f);    // 0.5 s up
  EXPECT_NEAR(heights[9], 10, 1e-3f);   // top at 1 s
  EXPECT_NEAR(heights[14], 5, 1e-3f);   // coming down
  // The second pass runs the two legs in reverse, so 2.5 s mirrors 1.5 s. The height looks the
  // same as in a forward pass because the path is symmetric.
  EXPECT_NEAR(heights[24], 5, 1e-3f);   // backwards: rising again
  EXPECT_NEAR(heights[29], 10, 1e-3f);  // top again at 3 s
  EXPECT_NEAR(heights[39], 0, 1e-3f);   // bottom at 4 s, forwards again
  // Each frame is checked because an overshoot where a leg or a pass turns round would not show in
  // the sampled points.
  for (float h : heights) EXPECT_TRUE(h >= -1e-3f && h <= 10 + 1e-3f) << h;
  EXPECT_TRUE(s.IsAlive());
}

TEST(TweenTest, RestartLoopsJumpBackToTheStartEachPass) {
  // A gauge's two legs, 90 -> 0 -> -90 then back to just short of 90, looping with restart.
  Runner run;
  GameObject* arrow = GameObject::Create("arrow");
  arrow->transform().set_localEulerAngles({0, 0, 90});
  Sequence s = tween::NewSequence();
  s.Append(tween::LocalRotate(arrow->transform(), {0, 0, -90}, 1.0f).SetEase(Ease::Linear))
      .Append(tween::LocalRotate(arrow->transform(), {0, 0, 89.99f}, 1.0f).SetEase(Ease::Linear));
  s.SetLoops(-1, LoopType::Restart);
  run.Frames(5, kFrame);
  EXPECT_NEAR(ZAngle(arrow->transform()), 0, 0.05f);
  run.Frames(5, kFrame);
  EXPECT_NEAR(ZAngle(arrow->transform()), -90, 0.05f);
  run.Frames(5, kFrame);  // the short way back passes 0, not 180
  EXPECT_NEAR(ZAngle(arrow->transform()), 0, 0.05f);
  run.Frames(8, kFrame);  // second pass, 0.3 s in
  // 23 frames are 2.3 s, which is 0.3 s into the second pass: 0.3 of the 180 degree leg is 54,
  // counted from the start angle 90 again.
  EXPECT_NEAR(ZAngle(arrow->transform()), 90 - 54, 0.05f);

  // A nested timer's completion runs again on every pass (a tank's shot per cycle).
  int shots = 0;
  Sequence gun = tween::NewSequence();
  // One pass lasts 0.01 + 0.49 = 0.5 s. Within 1.5 s the delay ends at 0.01, 0.51 and 1.01 s,
  // which makes three shots, although it is much shorter than a frame.
  gun.Append(tween::Delay(0.01f).OnComplete([&] { ++shots; })).AppendInterval(0.49f);
  gun.SetLoops(-1);
  run.Frames(15, kFrame);
  EXPECT_EQ(shots, 3);
}

TEST(TweenTest, KillStopsWhereItIsOrCompletesToTheEnd) {
  Runner run;
  float a = 0, b = 0;
  int aDone = 0, bDone = 0;
  Tween ta = tween::Float(0, 1, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear).OnComplete([&] { ++aDone; });
  Tween tb = tween::Float(0, 1, 1.0f, [&](float v) { b = v; }).SetEase(Ease::Linear).OnComplete([&] { ++bDone; });
  run.Frames(4, kFrame);
  ta.Kill();
  // Kill(true) applies the end value and runs the completion at once, while a plain Kill leaves
  // the value at 0.4 and reports nothing.
  tb.Kill(true);
  EXPECT_NEAR(a, 0.4f, 1e-4f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
  EXPECT_FALSE(ta.IsAlive());
  EXPECT_FALSE(tb.IsAlive());
  run.Frames(10, kFrame);
  EXPECT_NEAR(a, 0.4f, 1e-4f);
  EXPECT_EQ(aDone + bDone, 1);
  EXPECT_EQ(engine::TweenManager::Get().ActiveCount(), 0u);
  ta.Kill(true);  // a dead handle does nothing
  EXPECT_EQ(aDone, 0);
}

TEST(TweenTest, KillFromInsideItsOwnCallbacksIsSafe) {
  Runner run;
  // Declared before the tween is made because the update callback captures it by reference and
  // needs the finished handle when it runs.
  Tween self;
  int steps = 0, done = 0;
  float value = 0;
  self = tween::Float(0, 1, 1.0f, [&](float v) { value = v; })
             .SetEase(Ease::Linear)
             .OnUpdate([&] {
               // The third update comes at 0.3 s. Completing from inside it must still set the end
               // value, and the completion must run only once.
               if (++steps == 3) self.Kill(true);
             })
             .OnComplete([&] { ++done; });
  Sequence seq = tween::NewSequence();
  // The sequence kills itself in its first step, so its last callback must not run; done would
  // otherwise reach 2.
  seq.AppendCallback([&] { seq.Kill(); }).AppendInterval(1).AppendCallback([&] { ++done; });
  run.Frames(5, kFrame);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(self.IsAlive());
  EXPECT_FALSE(seq.IsAlive());
}

TEST(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutTouchingIt) {
  Runner run;
  GameObject* shell = GameObject::Create("shell");
  int completed = 0;
  Tween t = tween::Move(shell->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++completed;
  });
  GameObject* keeper = GameObject::Create("keeper");
  float linked = 0;
  // A float tween only knows its setter and has no object to watch, so SetLink ties its life to
  // keeper.
  Tween l = tween::Float(0, 1, 1.0f, [&](float v) { linked = v; }).SetLink(keeper);
  run.Frames(3, kFrame);
  engine::Destroy(shell);
  engine::Destroy(keeper);  // still there until the frame ends: the tweens already keep off
  run.Frames(10, kFrame);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(t.IsAlive());
  EXPECT_FALSE(l.IsAlive());
  // The value stopped part of the way: it moved before the destruction and never reached its end.
  EXPECT_GT(linked, 0.0f);
  EXPECT_LT(linked, 1.0f);
}

TEST(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
  Runner run;
  float scaled = 0, real = 0;
  tween::Float(0, 1, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  tween::Float(0, 1, 1.0f, [&](float v) { real = v; }).SetEase(Ease::Linear).SetRealTime();
  // Ten frames of 0.1 s now count as 0.5 s of scaled time but still as 1 s of real time.
  engine::Time::set_timeScale(0.5f);
  run.Frames(10, kFrame);
  EXPECT_NEAR(scaled, 0.5f, 1e-4f);
  EXPECT_EQ(real, 1.0f);
}

TEST(TweenTest, SettingsAfterTheStartAndBadSequencesAreRefused) {
  Runner run;
  Tween t = tween::Delay(1.0f);
  run.Frame(kFrame);
  t.SetLoops(3);  // logged and ignored
  // The refused call must leave the running tween as it was.
  EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
  Sequence s = tween::NewSequence();
  s.Append(t);  // already running: refused
  EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
  s.SetLoops(-1);  // an empty endless sequence ends at once instead of hanging
  run.Frame(kFrame);
  EXPECT_FALSE(s.IsAlive());
  Tween nested = tween::Delay(-5);  // a bad length counts as 0
  EXPECT_FLOAT_EQ(nested.Duration(), 0.0f);
}

TEST(TweenTest, BodyTweensMoveAKinematicBodyInThePhysicsStep) {
  Runner run;
  GameObject* shell = GameObject::Create("shell");
  shell->AddComponent<engine::BoxCollider>();
  auto* body = shell->AddComponent<engine::Rigidbody>();
  body->set_isKinematic(true);
  run.Frame(0.02);
  // The body has already been through a frame at the origin. A tween that started from that old
  // pose would be at 7.5 halfway instead of 10.
  shell->transform().set_position({0, 0, 5});  // placed just before the tween, as a muzzle does
  bool done = false;
  tween::BodyMove(*body, {0, 0, 15}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  run.Frames(25, 0.02);
  ExpectNear(shell->transform().position(), {0, 0, 10}, 1e-2f);
  // 51 steps of 0.02 s are 1.02 s, one step more than the tween needs.
  run.Frames(26, 0.02);
  EXPECT_TRUE(done);
  ExpectNear(shell->transform().position(), {0, 0, 15}, 1e-3f);
}

TEST(TweenTest, AdditiveBodyTurnInARestartLoopTurnsOn) {
  // A photo frame: turn 180 degrees in 1 s, rest 0.2 s, again and again in one direction.
  Runner run;
  GameObject* frame = GameObject::Create("frame");
  frame->AddComponent<engine::BoxCollider>();
  auto* body = frame->AddComponent<engine::Rigidbody>();
  body->set_isKinematic(true);
  Sequence s = tween::NewSequence();
  // A pass lasts 1.2 s. The turn is given as an amount to add, so each pass goes on from the
  // rotation the last one reached.
  s.Append(tween::BodyRotateBy(*body, {0, 180, 0}, 1.0f).SetEase(Ease::Linear)).AppendInterval(0.2f);
  s.SetLoops(-1).SetClock(engine::TweenClock::Physics);
  // Compares whole rotations, so a yaw of 360 counts as 0.
  auto angleTo = [&](float yaw) {
    return Quaternion::Angle(frame->transform().rotation(), Quaternion::Euler(0, yaw, 0));
  };
  run.Frames(25, 0.02);  // halfway through the first turn
  EXPECT_NEAR(angleTo(90), 0, 0.5f);
  // 85 steps are 1.7 s, or 0.5 s into the second pass: 180 + 90 = 270. A restart from the first
  // pose would show 90.
  run.Frames(60, 0.02);  // 1.7 s: halfway through the second turn, which goes on from 180
  EXPECT_NEAR(angleTo(270), 0, 0.5f);
  run.Frames(35, 0.02);  // 2.4 s: two full turns
  EXPECT_NEAR(angleTo(0), 0, 0.5f);
}

}  // namespace
