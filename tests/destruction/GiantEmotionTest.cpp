// The giants' emotion machines: moods by car and by block hits, the death that wins, the
// flight, wing flaps, tornado and landing of the sorceress.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BehaviourGiant.h"
#include "destruction/Liberty.h"
#include "destruction/LevelServices.h"
#include "destruction/Liberty_Emotion.h"
#include "destruction/Maleficent_Emotion.h"
#include "destruction/Superman_Emotion.h"

using namespace giant_test;
using Korvane::LibertyStates;
using Korvane::MaleficentStates;
using Korvane::SupermanStates;
using Quillmoor::Brakka::LevelServices;

namespace {

// Looked up again on each call instead of being kept, so a test reaches the services that are
// current at that moment.
LevelServices::Events& Events() { return LevelServices::Current().events; }

// Counts the wins the play logic is asked for (it takes only the first itself).
struct WinCounter {
  // Counts requests, not the result: a machine that asked twice for one death would show 2 here,
  // even though the play logic would have ignored the second request.
  int wins = 0;
  WinCounter() {
    // This replaces the handler in the slot instead of wrapping it, so the handler that was there
    // before no longer runs. The lambda holds a pointer to this counter, so the counter must stay
    // where it is and must not be copied or moved while a win can still be asked for.
    LevelServices::Current().play.winLevel = [this] { ++wins; };
  }
};

// The base giant is built before these members, so its head and arm already exist when the
// constructor body wires them to the mood. Start() comes last so that the machine begins with its
// references and the launcher flag already set.
struct StatueGiant : BehaviourGiant {
  Korvane::Liberty_Emotion* mood = Add<Korvane::Liberty_Emotion>();
  GameObject* launcher = Object("MissileLauncher");
  GameObject* face = Object("EmojiAngry");

  explicit StatueGiant(bool enableLauncher = true) {
    mood->MissileLauncher = launcher;
    mood->EmojiAngry = face;
    mood->Head = head;
    mood->TorchArm = arm;
    mood->EnableMissileLauncher = enableLauncher;
    Start();
  }
};

}  // namespace

// Idle has one way into Attack: a block hit reported for car 0. Both objects must be hidden after
// the start, otherwise the later checks that they appear would prove nothing.
TEST(LibertyEmotion, OnlyCarZerosBlockHitWhileIdleMakesItAngry) {
  StatueGiant g;
  EXPECT_TRUE(g.mood->fsm.IsInState(LibertyStates::Idle));
  EXPECT_FALSE(g.launcher->activeSelf());
  EXPECT_FALSE(g.face->activeSelf());
  // Car 0 becoming the active player is not enough to anger this giant, as the mood is still Idle
  // after it and after the three hits below.
  Events().activePlayer.Invoke(0);
  for (int car : {1, 2, 1}) Events().playerHitBlockChild.Invoke(car);
  EXPECT_TRUE(g.mood->fsm.IsInState(LibertyStates::Idle)) << "hits by later cars";
  Events().playerHitBlockChild.Invoke(0);
  EXPECT_TRUE(g.mood->fsm.IsInState(LibertyStates::Attack));
  EXPECT_TRUE(g.launcher->activeSelf());
  EXPECT_TRUE(g.face->activeSelf());

  // The torch arm takes the launcher and the face with it; the mood stays.
  BehaviourGiant::Fall(g.arm);
  EXPECT_TRUE(g.mood->fsm.IsInState(LibertyStates::Attack));
  EXPECT_FALSE(g.launcher->activeSelf());
  EXPECT_FALSE(g.face->activeSelf());
}

// The flag holds back the face as well as the launcher, while the change of state still goes
// through. Code that needs to know whether the statue is attacking must therefore ask the state,
// not the visible objects.
TEST(LibertyEmotion, WithTheLauncherDisabledItAttacksWithoutShowingIt) {
  StatueGiant g(false);
  Events().playerHitBlockChild.Invoke(0);
  EXPECT_TRUE(g.mood->fsm.IsInState(LibertyStates::Attack));
  EXPECT_FALSE(g.launcher->activeSelf());
  EXPECT_FALSE(g.face->activeSelf());
}

// The second break signal reaches a machine that is already Dead. Entering Dead a second time
// would ask for another win and bring the count to 2.
TEST(LibertyEmotion, AHeadThatFallsTwiceDiesAndWinsOnce) {
  StatueGiant g;
  WinCounter counter;
  Events().playerHitBlockChild.Invoke(0);
  BehaviourGiant::Fall(g.head);
  g.head->OnBreak.Invoke();  // carried along first, then falling on its own
  EXPECT_TRUE(g.mood->fsm.IsInState(LibertyStates::Dead));
  EXPECT_EQ(counter.wins, 1);
  EXPECT_FALSE(g.launcher->activeSelf());
  EXPECT_FALSE(g.face->activeSelf());
}

TEST(LibertyEmotion, AScriptAndAMachineOnOneHeadWinTheRunOnce) {
  BehaviourGiant g;
  // The plain script and the state machine watch the same head, so one fall produces two separate
  // requests for the win.
  g.Add<Liberty>()->Head = g.head;
  g.Add<Korvane::Liberty_Emotion>()->Head = g.head;
  g.Start();
  // Both ask the play logic, which takes the first.
  int asked = 0;
  // A reference, so the assignment below changes the live slot and not a local copy.
  auto& slot = LevelServices::Current().play.winLevel;
  // The capture copies the old handler before the slot is overwritten. If the lambda called the
  // slot itself, it would call itself without end. Passing the request on keeps the real win logic
  // working, which the gameWin check below depends on.
  slot = [&asked, win = slot] {
    ++asked;
    win();
  };
  BehaviourGiant::Fall(g.head);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(g.play->gameWin);
}

// This giant reacts to the change of active player, not to block hits. Cars 0 and 2 leave him
// Idle, and car 1 brings out both lasers and the face together.
TEST(SupermanEmotion, HeAttacksOnlyWhenCarOneTakesOverWhileHeIsIdle) {
  BehaviourGiant g;
  auto* mood = g.Add<Korvane::Superman_Emotion>();
  GameObject* left = BehaviourGiant::Object("LeftEye", {1, 10, 0});
  GameObject* right = BehaviourGiant::Object("RightEye", {-1, 10, 0});
  GameObject* face = BehaviourGiant::Object("EmojiAngry");
  engine::Transform* leftTarget = &BehaviourGiant::Object("LeftTarget", {0, 0, -30})->transform();
  engine::Transform* rightTarget = &BehaviourGiant::Object("RightTarget", {0, 0, -30})->transform();
  mood->LeftEyeLaser = left;
  mood->RightEyeLaser = right;
  mood->EmojiAngry = face;
  mood->Head = g.head;
  // Both targets start at x 0, so the offset measured later comes from the sweep alone.
  mood->LeftEyeTargetStart = leftTarget;
  mood->RightEyeTargetStart = rightTarget;
  mood->Amplitude = 3;
  g.Start();
  EXPECT_FALSE(left->activeSelf());
  for (int car : {0, 2}) Events().activePlayer.Invoke(car);
  EXPECT_TRUE(mood->fsm.IsInState(SupermanStates::Idle));
  Events().activePlayer.Invoke(1);
  EXPECT_TRUE(mood->fsm.IsInState(SupermanStates::Attack));
  for (GameObject* o : {left, right, face}) EXPECT_TRUE(o->activeSelf()) << o->name();

  // The sweep moves the targets across world x in opposite phase, lasers following.
  g.RunTo(0.5);
  // The expected offset is worked out from the engine's clock, because the last frame need not end
  // exactly on 0.5. At 0.5 s it is 3 * sin(0.5), about 1.44, so the left target stands near 1.44
  // and the right one near -1.44.
  const float a = 3 * std::sin(engine::Time::time());
  EXPECT_NEAR(leftTarget->position().x, a, 1e-3f);
  EXPECT_NEAR(rightTarget->position().x, -a, 1e-3f);
  // The laser must point from its eye to the moved target. With the eye at (1, 10, 0) and the
  // target near (1.44, 0, -30), the normalized x is about 0.44 / 31.6, or 0.014, well above the
  // tolerance.
  EXPECT_NEAR(left->transform().forward().x, (leftTarget->position() - left->transform().position()).Normalized().x,
              1e-3f);
}

// Death can come straight from Idle. The face and the sweep targets are left unset here, so
// starting, dying and a late car event must all work without them.
TEST(SupermanEmotion, AHeadBreakBeforeTheAttackWinsAndKeepsTheLasersOff) {
  BehaviourGiant g;
  auto* mood = g.Add<Korvane::Superman_Emotion>();
  GameObject* left = BehaviourGiant::Object("LeftEye");
  GameObject* right = BehaviourGiant::Object("RightEye");
  mood->LeftEyeLaser = left;
  mood->RightEyeLaser = right;
  mood->Head = g.head;
  g.Start();
  BehaviourGiant::Fall(g.head);
  EXPECT_TRUE(mood->fsm.IsInState(SupermanStates::Dead));
  EXPECT_TRUE(g.play->gameWin);
  // Car 1 would start the attack from Idle, so it is the event that shows Dead cannot be left this
  // way.
  Events().activePlayer.Invoke(1);
  EXPECT_TRUE(mood->fsm.IsInState(SupermanStates::Dead));
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
}

namespace {

// The markers give each movement its own easily told range: the tornado runs between x -6 and 6,
// the flight between heights 1 and 5, and the landing goes down to -2, below the whole flight
// range.
struct WitchGiant : BehaviourGiant {
  Korvane::Maleficent_Emotion* mood = Add<Korvane::Maleficent_Emotion>();
  engine::Transform* leftWing = &Object("WingPivotL")->transform();
  engine::Transform* rightWing = &Object("WingPivotR")->transform();
  GameObject* tornado = Object("Tornado");
  GameObject* face = Object("EmojiAngry");

  // Passing false leaves the giant wired but not started, so a test can look at the moment between
  // creation and the first frame.
  explicit WitchGiant(bool start = true) {
    mood->Head = head;
    mood->TornadoGO = tornado;
    mood->leftWingTrans = leftWing;
    mood->rightWingTrans = rightWing;
    mood->tornadoMoveLeft = &Object("TornadoLeft", {-6, 0, -20})->transform();
    mood->tornadoMoveRight = &Object("TornadoRight", {6, 0, -20})->transform();
    mood->emojiAngry = face;
    mood->flyTop = &Object("FlyTop", {0, 5, 0})->transform();
    mood->flyBottom = &Object("FlyBottom", {0, 1, 0})->transform();
    mood->fallGround = &Object("FallGround", {0, -2, 0})->transform();
    if (start) Start();
  }
  float Height() const { return root->transform().position().y; }
};

// Brings the angle into -180 to 180, so a wing stored as 330 degrees reads as -30 and can be
// compared with its mirrored partner.
float Yaw(const engine::Transform* t) { return std::remainder(t->localEulerAngles().y, 360.0f); }

}  // namespace

TEST(MaleficentEmotion, SheFliesAndFlapsFromCreation) {
  WitchGiant g(false);
  // Activation alone must enter Fly and set the starting pose: height 1 from flyBottom, wings at
  // -30 and 30, and the tornado waiting at its left end.
  g.root->SetActive(true);  // created: the tweens have not moved anything yet
  EXPECT_TRUE(g.mood->fsm.IsInState(MaleficentStates::Fly));
  EXPECT_FLOAT_EQ(g.Height(), 1);
  EXPECT_NEAR(Yaw(g.leftWing), -30, 1e-3f);
  EXPECT_NEAR(Yaw(g.rightWing), 30, 1e-3f);
  EXPECT_FALSE(g.tornado->activeSelf());
  EXPECT_FALSE(g.face->activeSelf());
  EXPECT_FLOAT_EQ(g.tornado->transform().position().x, -6);
  g.Start();
  // 2 s up, then 2 s down; the wings reach the far side each 0.25 s stroke.
  g.RunTo(2.0, 0.01);
  EXPECT_NEAR(g.Height(), 5, 0.1f);
  // Eight strokes of 0.25 s end right at 2.0 s, where the wing turns round. Only the size of the
  // angle is checked, with some slack for the frame on which the sample falls.
  EXPECT_NEAR(std::fabs(Yaw(g.leftWing)), 30, 1.5f);
  g.RunTo(4.0, 0.01);
  EXPECT_NEAR(g.Height(), 1, 0.1f);
  g.mood->ChangeState(MaleficentStates::Fly);  // entering again stacks nothing
  // Fly is entered once through the machine and once by calling its handler directly. She is at
  // the bottom at 4 s, so the next top must still come at 6 s.
  g.mood->Fly_Enter();
  g.RunTo(6.0, 0.01);
  EXPECT_NEAR(g.Height(), 5, 0.1f);
}

// Car 1 stops only the right wing, while the left one keeps flapping.
TEST(MaleficentEmotion, CarOneAngersHerSendsTheTornadoAndStopsTheRightWing) {
  WitchGiant g;
  g.RunTo(0.5);
  Events().activePlayer.Invoke(1);
  EXPECT_TRUE(g.mood->fsm.IsInState(MaleficentStates::Attack));
  EXPECT_TRUE(g.face->activeSelf());
  EXPECT_TRUE(g.tornado->activeSelf());
  EXPECT_FALSE(g.mood->rightWingSequence.IsAlive());
  EXPECT_TRUE(g.mood->leftWingSequence.IsAlive());
  const float wing = Yaw(g.rightWing);
  // The turning point falls inside the loop, so the largest x is recorded on the way. The attack
  // starts near 0.5 s and the crossing takes 2 s, so x 6 is reached near 2.5 s and the frames up
  // to 2.6 s show the tornado coming back.
  float farthest = -6;
  while (engine::Time::time() < 2.6) {
    g.runner.Frame(0.01);
    farthest = std::max(farthest, g.tornado->transform().position().x);
  }
  EXPECT_NEAR(Yaw(g.rightWing), wing, 1e-3f) << "the right wing stays";
  EXPECT_NEAR(farthest, 6, 0.01f) << "across in 2 s";
  EXPECT_LT(g.tornado->transform().position().x, farthest) << "and back";
}

// The mirror of car 1: here the left wing stops and the right one goes on, and she comes down
// without leaving Fly.
TEST(MaleficentEmotion, CarTwoStopsTheFlightAndTheLeftWingAndSheLandsOneSecondLater) {
  WitchGiant g;
  g.RunTo(1.0, 0.01);
  Events().activePlayer.Invoke(2);
  EXPECT_TRUE(g.mood->fsm.IsInState(MaleficentStates::Fly)) << "no change of mood";
  EXPECT_FALSE(g.mood->flySequence.IsAlive());
  EXPECT_FALSE(g.mood->leftWingSequence.IsAlive());
  EXPECT_TRUE(g.mood->rightWingSequence.IsAlive());
  const float wing = Yaw(g.leftWing);
  // Counted from the moment of the event. The check 0.1 s earlier rules out a sudden drop, and the
  // 0.02 s added afterwards leaves two frames for the fall to finish.
  const double landed = engine::Time::time() + 1.0;
  g.RunTo(landed - 0.1, 0.01);
  EXPECT_GT(g.Height(), -2 + 0.001f) << "still on the way down";
  g.RunTo(landed + 0.02, 0.01);
  EXPECT_NEAR(g.Height(), -2, 1e-3f);
  EXPECT_NEAR(Yaw(g.leftWing), wing, 1e-3f);
}

TEST(MaleficentEmotion, HerDeathWinsOnceAndIsFinal) {
  WitchGiant g;
  WinCounter counter;
  BehaviourGiant::Fall(g.head);
  g.head->OnBreak.Invoke();
  EXPECT_TRUE(g.mood->fsm.IsInState(MaleficentStates::Dead));
  EXPECT_EQ(counter.wins, 1);
  // Car 1 is the event that angers her in flight, so it is the one to try after her death.
  Events().activePlayer.Invoke(1);
  EXPECT_TRUE(g.mood->fsm.IsInState(MaleficentStates::Dead)) << "a car after her death does not anger her";
  EXPECT_FALSE(g.face->activeSelf());
}
