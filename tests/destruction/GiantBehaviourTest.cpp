// The giants' behaviour scripts: the win rule on the winning part, hazards switched on and off,
// limb swings, laser sweeps, the stun and the photo frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "BehaviourGiant.h"
#include "destruction/Angel.h"
#include "destruction/AreaTriggers.h"
#include "destruction/EiffelTower.h"
#include "destruction/Godzilla.h"
#include "destruction/LaserAim.h"
#include "destruction/LevelServices.h"
#include "destruction/Liberty.h"
#include "destruction/LimbSwing.h"
#include "destruction/Maleficent.h"
#include "destruction/PhotoFrameGiant.h"
#include "destruction/Saitama.h"
#include "destruction/Superman.h"
#include "destruction/WinningPartGiants.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/LogCapture.h"

using namespace giant_test;
using engine::Quaternion;
using Quillmoor::Brakka::LevelServices;

namespace {

// Default tolerance of ExpectNear, an absolute distance per axis. Checks that sample a moving
// object pass a looser one.
constexpr float kEps = 1e-3f;

// Compares axis by axis, so a failure shows which component is off. It is also used for Euler
// angles and does no wrapping: 359.9 against 0 would fail, so expected angles have to stay clear
// of the 0/360 seam.
void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The direction a laser's forward axis points in.
Vector3 Aim(const GameObject* laser) { return laser->transform().forward(); }

}  // namespace

// Each giant with a hazard: the hazard is on at creation, the winning part's fall wins the
// run and switches it off; after a loss the fall wins nothing and still switches it off.
struct HazardCase {
  // Becomes part of the generated test name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* name;
  // Adds the behaviour with its hazard object and answers the part whose fall wins.
  std::function<BlockDestructionParent*(BehaviourGiant&, GameObject* hazard)> add;
};

// The parameter pairs a giant with a flag that says whether the run is already lost. Combine
// crosses the two, so four giants give eight tests.
class HazardGiant : public ::testing::TestWithParam<std::tuple<HazardCase, bool>> {};

TEST_P(HazardGiant, TheWinningFallSwitchesTheHazardOffAndWinsUnlessTheRunIsLost) {
  const auto& [c, lost] = GetParam();
  BehaviourGiant g;
  GameObject* hazard = BehaviourGiant::Object("Hazard", {0, 8, -1});
  // Off beforehand, so that finding it on after Start proves the script switched it on.
  hazard->SetActive(false);
  BlockDestructionParent* winning = c.add(g, hazard);
  g.Start();
  EXPECT_TRUE(hazard->activeSelf()) << "on at creation";

  // Set only after Start and just before the fall: the outcome has to follow the state of the run
  // at the moment the part falls, not at creation.
  g.play->gameOver = lost;
  BehaviourGiant::Fall(winning);
  // The win depends on the flag while the hazard does not: it must go off in both variants.
  EXPECT_EQ(g.play->gameWin, !lost);
  EXPECT_FALSE(hazard->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Giants, HazardGiant,
    ::testing::Combine(
        ::testing::Values(
            HazardCase{"EiffelTower",
                       [](BehaviourGiant& g, GameObject* laser) {
                         auto* s = g.Add<EiffelTower>();
                         s->HeadLaser = laser;
                         s->Body = g.torso;
                         s->HeadTargetStart = &BehaviourGiant::Object("Target", {0, 0, -20})->transform();
                         return g.torso;
                       }},
            HazardCase{"Godzilla",
                       [](BehaviourGiant& g, GameObject* laser) {
                         auto* s = g.Add<Godzilla>();
                         s->MouthLaser = laser;
                         s->Head = g.head;
                         s->MouthTargetStart = &BehaviourGiant::Object("Target", {0, 0, -20})->transform();
                         return g.head;
                       }},
            HazardCase{"Superman",
                       [](BehaviourGiant& g, GameObject* laser) {
                         auto* s = g.Add<Superman>();
                         // Only the left eye is the checked hazard here. The right one merely
                         // fills its field; the area trigger test looks at both eyes.
                         s->LeftEyeLaser = laser;
                         s->RightEyeLaser = BehaviourGiant::Object("Right");
                         s->Head = g.head;
                         return g.head;
                       }},
            HazardCase{"Liberty",
                       [](BehaviourGiant& g, GameObject* launcher) {
                         auto* s = g.Add<Liberty>();
                         s->MissileLauncher = launcher;
                         s->Head = g.head;
                         return g.head;
                       }}),
        ::testing::Bool()),
    [](const auto& info) {
      // Gives names such as Godzilla and GodzillaAfterALoss. Without the suffix the two variants
      // of a giant would share one name, which gtest rejects.
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "AfterALoss" : "");
    });

// The torch arm is not the winning part, so its fall may stop the launcher but must not win the
// run. The pass with the launcher disabled also shows that the arm's fall does not switch it on.
TEST(GiantBehaviour, TheStatuesLauncherGoesWithItsTorchArmAndStaysOffWhenDisabled) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "launcher enabled" : "launcher disabled");
    BehaviourGiant g;
    auto* statue = g.Add<Liberty>();
    GameObject* launcher = BehaviourGiant::Object("MissileLauncher");
    statue->MissileLauncher = launcher;
    statue->Head = g.head;
    statue->TorchArm = g.arm;
    statue->EnableMissileLauncher = enabled;
    g.Start();
    EXPECT_EQ(launcher->activeSelf(), enabled);
    BehaviourGiant::Fall(g.arm);
    EXPECT_FALSE(launcher->activeSelf());
    EXPECT_FALSE(g.play->gameWin);
  }
}

// The head is never felled directly. Dropping the root part has to carry it along, and that
// indirect fall must count as a win just like a direct one.
TEST(GiantBehaviour, ACollapseCarryingTheHeadWins) {
  BehaviourGiant g;
  g.Add<Kong>()->Head = g.head;
  g.Start();
  // Discards what was logged up to here, so the head's entry found below can only come from the
  // collapse.
  g.TakeLog();
  g.host->RemoveRootParent();
  const std::vector<std::string> log = g.TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "OnBreak Head"), log.end()) << "carried along";
  EXPECT_TRUE(g.play->gameWin);
}

// Separation and falling are different events. Breaking the head's blocks in its attached slice
// marks the part as separated, yet the script may only win once the part itself falls.
TEST(GiantBehaviour, BreaksInsideTheHeadDoNotWinEvenThroughItsAttachedSlice) {
  BehaviourGiant g;
  g.Add<Boeing737>()->Head = g.head;
  g.Start();
  // Slice x = 0 is where the head hangs from the torso.
  for (Vector3Int c : {Vector3Int{0, 0, 0}, {0, 1, 0}}) g.At(g.head, c)->ReceiveDamage(100);
  // Guards the next check: it proves that the damage really cut the part, so the missing win is
  // not just the result of too little damage.
  EXPECT_TRUE(g.head->HasFullSeperation());
  EXPECT_FALSE(g.play->gameWin);
  BehaviourGiant::Fall(g.head);
  EXPECT_TRUE(g.play->gameWin);
}

TEST(GiantBehaviour, EachWinningPartWinsAndOtherPartsDoNot) {
  struct Case {
    const char* name;
    // Adds the script, puts the arm in its winning field and answers that part. The assignment
    // yields the field, and get() takes the plain pointer out of it.
    std::function<BlockDestructionParent*(BehaviourGiant&)> add;
  };
  const Case cases[] = {
      {"Earth", [](BehaviourGiant& g) { return (g.Add<Earth>()->Body = g.arm).get(); }},
      {"InfinityGauntlet", [](BehaviourGiant& g) { return (g.Add<InfinityGauntlet>()->LowBody = g.arm).get(); }},
      {"AngelDestiny", [](BehaviourGiant& g) { return (g.Add<AngelDestiny>()->Head = g.arm).get(); }},
      {"SpiderMan", [](BehaviourGiant& g) { return (g.Add<SpiderMan>()->Head = g.arm).get(); }},
      {"Maleficent", [](BehaviourGiant& g) { return (g.Add<Maleficent>()->Head = g.arm).get(); }},
  };
  // The arm is the winning part in each case, even where the field is called Head. Felling the
  // giant's real head first therefore shows that the script listens to the part in its field and
  // not to a fixed limb.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BehaviourGiant g;
    BlockDestructionParent* winning = c.add(g);
    g.Start();
    BehaviourGiant::Fall(g.head);
    EXPECT_FALSE(g.play->gameWin);
    BehaviourGiant::Fall(winning);
    EXPECT_TRUE(g.play->gameWin);
  }
}

TEST(GiantBehaviour, WithoutPlayLogicAWinningFallIsLoggedAndNothingBreaks) {
  // Created before the giant, so that it also catches the message about the unset laser. HeadLaser
  // is left empty on purpose to bring that message out.
  engine::testing::LogCapture logs;
  BehaviourGiant g;
  auto* tower = g.Add<EiffelTower>();
  tower->Body = g.torso;
  LevelServices::Current().play = {};  // as in the tools and the destruction harness
  g.Start();
  EXPECT_TRUE(logs.Contains("HeadLaser is not set"));
  BehaviourGiant::Fall(g.torso);
  EXPECT_TRUE(logs.Contains("no play logic in the scene; the level is not won"));
  EXPECT_FALSE(g.play->gameWin);
}

// The same script wins on the head's fall in the collapse test, so the missing win here comes from
// disabling it after Start.
TEST(GiantBehaviour, ADisabledScriptNoLongerListens) {
  BehaviourGiant g;
  auto* kong = g.Add<Kong>();
  kong->Head = g.head;
  g.Start();
  kong->set_enabled(false);
  BehaviourGiant::Fall(g.head);
  EXPECT_FALSE(g.play->gameWin);
}

// Limb swings.

TEST(LimbSwing, TheTriangleWaveRunsZeroToOneToZeroOverTwoOverKSeconds) {
  struct Case {
    float t, k, p;
  };
  // The phase climbs for 1/k seconds and falls for another 1/k. For t = 0.75 and k = 3, t * k =
  // 2.25 lies 0.25 into the second period, giving 0.25. For t = 101.25 and k = 1 the rest after
  // whole periods is 1.25, so the phase is 2 - 1.25 = 0.75.
  const Case cases[] = {{0, 3, 0},        {1 / 6.0f, 3, 0.5f}, {1 / 3.0f, 3, 1},  {0.5f, 3, 0.5f},
                        {2 / 3.0f, 3, 0}, {0.75f, 3, 0.25f},   {0.5f, 1, 0.5f},   {1, 1, 1},
                        {1.5f, 1, 0.5f},  {2, 1, 0},           {101.25f, 1, 0.75f}};
  for (const Case& c : cases) EXPECT_NEAR(SwingPhase(c.t, c.k), c.p, 1e-4f) << "t " << c.t << " k " << c.k;
}

namespace {

// The two giants whose right upper arm swings until the arm falls.
template <class T>
std::pair<bool*, BlockDestructionParent*> RaisedArm(BehaviourGiant& g, engine::Transform* pivot,
                                                    engine::Transform* begin, engine::Transform* end) {
  // Works for any script with these field names, here Saitama and Liberty. It answers a pointer to
  // the script's live flag, so the caller sees later changes, but only as long as the giant
  // exists.
  auto* s = g.Add<T>();
  s->Head = g.head;
  s->RightUpArm = g.arm;
  s->RightUpArmPivot = pivot;
  s->RightUpArmPivotBeginPose = begin;
  s->RightUpArmPivotEndPose = end;
  return {&s->rightUpArmCanMove, g.arm};
}

}  // namespace

TEST(LimbSwing, ThePivotMovesBetweenThePosesAndStopsForGoodWhenItsPartFalls) {
  struct Case {
    const char* name;
    // The swing rate the script is expected to use. The test feeds the same value to SwingPhase,
    // so a changed rate in a script has to be changed here too.
    float k;
    // Adds the script with the pivot and poses; answers its movement flag and the part whose
    // fall stops it.
    std::function<std::pair<bool*, BlockDestructionParent*>(BehaviourGiant&, engine::Transform*, engine::Transform*,
                                                            engine::Transform*)>
        add;
  };
  const Case cases[] = {
      {"Angel", 3,
       [](BehaviourGiant& g, engine::Transform* pivot, engine::Transform* begin, engine::Transform* end) {
         auto* s = g.Add<Angel>();
         s->Head = g.head;
         s->SwordPivot = pivot;
         s->SwordPivotBeginPose = begin;
         s->SwordPivotEndPose = end;
         // The sword stops with the head itself, so for this case the step that fells some other
         // part first is skipped.
         return std::pair{&s->SwordCanMove, g.head};
       }},
      {"Saitama", 3, RaisedArm<Saitama>},
      {"Liberty", 1, RaisedArm<Liberty>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BehaviourGiant g;
    engine::Transform* pivot = &BehaviourGiant::Object("Pivot")->transform();
    engine::Transform* begin = BehaviourGiant::Pose("Begin", {0, 0, 0}, {0, 0, 0});
    // The end pose differs by a lift of 2 and a pitch of 80 about one axis, so both grow in step
    // with the phase. Staying below 90 degrees keeps the pitch readable from the Euler angles.
    engine::Transform* end = BehaviourGiant::Pose("End", {0, 2, 0}, {80, 0, 0});
    auto [canMove, stopper] = c.add(g, pivot, begin, end);
    g.Start();
    // A quarter period in: halfway there.
    g.RunTo(0.5 / c.k, 0.01);
    // Taken from the real clock, since whole frames need not end exactly at 0.5 / k. With k = 3
    // one frame of 0.01 s shifts the phase by 0.03, which the 0.05 allowance below covers.
    const float p = SwingPhase(engine::Time::time(), c.k);
    EXPECT_NEAR(p, 0.5f, 0.05f);
    ExpectNear(pivot->position(), {0, 2 * p, 0}, 0.03f);
    EXPECT_NEAR(pivot->eulerAngles().x, 80 * p, 1.0f);

    // A part other than the stopper changes nothing; the stopper freezes the pivot.
    if (stopper != g.head) BehaviourGiant::Fall(g.head);
    EXPECT_TRUE(*canMove);
    BehaviourGiant::Fall(stopper);
    EXPECT_FALSE(*canMove);
    // Sampled after the fall. Ten more frames would carry a pivot that still swings about 0.6
    // units at k = 3 and 0.2 at k = 1, far beyond the tolerance.
    const Vector3 frozen = pivot->position();
    g.runner.Frames(10, 0.01);
    ExpectNear(pivot->position(), frozen);
  }
}

// Laser sweeps.

TEST(LaserSweep, TheTowersAimPointSweepsAboutWorldXZeroWhereverItStands) {
  // Giant, laser and target all stand at x = 40, yet the expected x is 6 * sin(t), about 5 after
  // one second. The sweep replaces the target's x and keeps its y and z.
  BehaviourGiant g;
  g.root->transform().set_position({40, 0, 0});
  auto* tower = g.Add<EiffelTower>();
  GameObject* laser = BehaviourGiant::Object("HeadLaser", {40, 30, 0});
  engine::Transform* target = &BehaviourGiant::Object("Target", {40, 0, -50})->transform();
  tower->HeadLaser = laser;
  tower->Body = g.torso;
  tower->HeadTargetStart = target;
  tower->Amplitude = 6;
  g.Start();
  g.RunTo(1.0);
  const float t = engine::Time::time();
  ExpectNear(target->position(), {6 * std::sin(t), 0, -50});
  ExpectNear(Aim(laser), (target->position() - laser->transform().position()).Normalized());
}

TEST(LaserSweep, TheMonsterAimsAlongItsTargetsRightAxisAndTurnsItsBodyWithTheBeam) {
  BehaviourGiant g;
  auto* monster = g.Add<Godzilla>();
  GameObject* laser = BehaviourGiant::Object("MouthLaser", {0, 10, 0});
  engine::Transform* target = BehaviourGiant::Pose("Target", {0, 0, -30}, {0, 90, 0});  // right axis is -z
  monster->MouthLaser = laser;
  monster->Head = g.head;
  monster->MouthTargetStart = target;
  monster->Amplitude = 5;
  monster->LaserMoveSpeed = 2;
  g.Start();
  g.RunTo(0.4);
  // At 0.4 s this is 5 * sin(0.8), about 3.6. The target's right axis points along -z, so the aim
  // point moves from z = -30 to about -33.6.
  const float a = 5 * std::sin(engine::Time::time() * 2);
  ExpectNear(monster->mouthTargetStartPos, {0, 0, -30 - a});
  ExpectNear(target->position(), {0, 0, -30});  // the target itself stays
  ExpectNear(Aim(laser), (monster->mouthTargetStartPos - laser->transform().position()).Normalized());
  ExpectNear(g.root->transform().forward(), {0, 0, 1});  // away from the aim point, level
}

TEST(LaserSweep, TheMonsterKeepsItsTurnWhenTheAimPointIsStraightBelowTheLaser) {
  BehaviourGiant g;
  // A turn other than zero is needed, or a body wrongly reset to no rotation would pass unnoticed.
  g.root->transform().set_eulerAngles({0, 30, 0});
  auto* monster = g.Add<Godzilla>();
  GameObject* laser = BehaviourGiant::Object("MouthLaser", {0, 10, 0});
  monster->MouthLaser = laser;
  monster->Head = g.head;
  monster->MouthTargetStart = &BehaviourGiant::Object("Target", {0, 0, 0})->transform();
  // Without a sweep the aim point stays exactly below the laser. The horizontal direction to it
  // has no length and gives the body no heading, while the laser itself can still point straight
  // down.
  monster->Amplitude = 0;
  g.Start();
  g.runner.Frames(3);
  EXPECT_NEAR(g.root->transform().eulerAngles().y, 30, 0.01f);
  ExpectNear(Aim(laser), {0, -1, 0});
}

TEST(LaserSweep, TheHerosBeamsRunInOppositePhaseUnlessSynced) {
  for (bool sync : {false, true}) {
    SCOPED_TRACE(sync ? "synced" : "opposite");
    BehaviourGiant g;
    auto* hero = g.Add<Superman>();
    GameObject* left = BehaviourGiant::Object("LeftEye", {1, 10, 0});
    GameObject* right = BehaviourGiant::Object("RightEye", {-1, 10, 0});
    hero->LeftEyeLaser = left;
    hero->RightEyeLaser = right;
    hero->Head = g.head;
    hero->LeftEyeTargetStart = &BehaviourGiant::Object("LeftTarget", {2, 0, -30})->transform();
    hero->RightEyeTargetStart = &BehaviourGiant::Object("RightTarget", {-2, 0, -30})->transform();
    hero->Amplitude = 4;
    hero->LaserMoveSpeed = 1.5f;
    hero->LeftRightEyeTargetSync = sync;
    g.Start();
    g.RunTo(0.7);
    const float a = 4 * std::sin(engine::Time::time() * 1.5f);
    ExpectNear(hero->leftEyeTargetStartPos, {2 + a, 0, -30});
    // At 0.7 s, a is about 3.5: the left beam aims at x = 5.5, the right one at 1.5 when synced
    // and at -5.5 when opposite.
    ExpectNear(hero->rightEyeTargetStartPos, sync ? Vector3{2 + a, 0, -30} : Vector3{-2 - a, 0, -30});
    ExpectNear(Aim(left), (hero->leftEyeTargetStartPos - left->transform().position()).Normalized());
    ExpectNear(Aim(right), (hero->rightEyeTargetStartPos - right->transform().position()).Normalized());
  }
}

// A target at the laser's own position gives no direction, so AimAt answers false and leaves the
// rotation alone. One unit further along z it answers true and turns the laser.
TEST(LaserSweep, AimingAtTheLasersOwnPositionKeepsItsRotation) {
  BehaviourGiant g;
  engine::Transform* laser = BehaviourGiant::Pose("Laser", {1, 2, 3}, {0, 45, 0});
  EXPECT_FALSE(AimAt(*laser, {1, 2, 3}));
  EXPECT_NEAR(laser->eulerAngles().y, 45, 0.01f);
  EXPECT_TRUE(AimAt(*laser, {1, 2, 4}));
  ExpectNear(laser->forward(), {0, 0, 1});
}

// The safe and danger areas.

TEST(AreaTriggers, TheSafeAreaSwitchesTheLasersOffAndTheDangerAreaOnAgainOnlyForCars) {
  for (bool enableLaser : {true, false}) {
    SCOPED_TRACE(enableLaser ? "lasers enabled" : "lasers disabled");
    BehaviourGiant g;
    auto* hero = g.Add<Superman>();
    GameObject* left = BehaviourGiant::Object("LeftEye");
    GameObject* right = BehaviourGiant::Object("RightEye");
    hero->LeftEyeLaser = left;
    hero->RightEyeLaser = right;
    hero->Head = g.head;
    hero->EnableLaser = enableLaser;
    g.Start();
    auto* danger = BehaviourGiant::Object("Danger")->AddComponent<DangerAreaTrigger>();
    auto* safe = BehaviourGiant::Object("Safe")->AddComponent<SafeAreaTrigger>();
    danger->superman = safe->superman = hero;
    GameObject* car = BehaviourGiant::Object("Car");
    auto* carCollider = car->AddComponent<engine::BoxCollider>();
    auto* block = g.At(g.torso, {0, 0, 0})->GetComponent<engine::BoxCollider>();
    // Identifies the car by object address, so the torso block serves as the visitor that must be
    // ignored. The triggers are called directly and no physics step is involved.
    LevelServices::Current().play.isCar = [car](const GameObject& o) { return &o == car; };

    EXPECT_EQ(left->activeSelf(), enableLaser);
    safe->OnTriggerEnter(*block);
    EXPECT_EQ(left->activeSelf(), enableLaser) << "only cars count";
    safe->OnTriggerEnter(*carCollider);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    // The lasers are off at this point, so a block that wrongly counted as a car would switch them
    // on and be noticed.
    danger->OnTriggerEnter(*block);
    EXPECT_FALSE(left->activeSelf());
    danger->OnTriggerEnter(*carCollider);
    // With EnableLaser false, even a car in the danger area must not bring the lasers on.
    EXPECT_EQ(left->activeSelf(), enableLaser);
    EXPECT_EQ(right->activeSelf(), enableLaser);
  }
}

// The stun.

TEST(Maleficent, TheLevelLoadInvertsSteeringAndStunsTheCarsOnlyWithTheSkillOn) {
  for (bool skill : {true, false}) {
    SCOPED_TRACE(skill ? "skill on" : "skill off");
    BehaviourGiant g;
    auto* witch = g.Add<Maleficent>();
    witch->Head = g.head;
    witch->EnableStunSkill = skill;
    g.Start();
    std::vector<std::string> calls;
    // The slots are filled after Start, so the script has to look them up when the event arrives.
    // The recorded list also fixes the order: steering first, then the stun.
    auto& slots = LevelServices::Current().play;
    slots.invertSteering = [&] { calls.push_back("invert"); };
    slots.stunCars = [&] { calls.push_back("stun"); };
    LevelServices::Current().events.levelLoadFinished.Invoke();
    EXPECT_EQ(calls, skill ? (std::vector<std::string>{"invert", "stun"}) : std::vector<std::string>{});
  }
}

// The photo frames.

namespace {

// A frame on a kinematic body in front of the giant, turning with the defaults.
template <class T>
struct FrameGiant : BehaviourGiant {
  T* script;
  GameObject* frame;
  engine::Rigidbody* body;

  // Wires everything and then calls Start itself, so tests must not start it again. Whatever they
  // change on the script afterwards takes effect on a giant already running.
  FrameGiant() {
    script = Add<T>();
    script->Head = head;
    frame = Object("PhotoFrame", {0, 5, -3});
    body = frame->AddComponent<engine::Rigidbody>();
    frame->AddComponent<engine::BoxCollider>();
    script->photoFrameTrans = &frame->transform();
    Start();
  }
  float Yaw() const { return frame->transform().eulerAngles().y; }
};

// The yaw of the frame at each time; OutQuad is the facility's default easing.
template <class T>
std::vector<float> YawsAt(std::initializer_list<double> times) {
  FrameGiant<T> g;
  std::vector<float> out;
  // RunTo takes an absolute time, so the offsets are added to the clock as it stands after the
  // start. One giant runs through all of them, which is why they must be given in ascending order.
  double t0 = engine::Time::time();
  for (double t : times) {
    g.RunTo(t0 + t, 0.02);
    out.push_back(g.Yaw());
  }
  return out;
}

}  // namespace

TEST(PhotoFrame, TheDefaultTurnIsHalfARoundAboutUp) {
  FrameGiant<MonaLiza> g;
  // The running sequence may already have turned the frame, so it is put back to a known pose
  // before the turn is asked for.
  g.frame->transform().set_localRotation(Quaternion::identity());
  ExpectNear(g.script->FrameTurn(), {0, 180, 0}, 0.01f);
  EXPECT_TRUE(g.body->isKinematic());
  g.script->rotateAxis = PhotoFrameGiant::RotateAxis::X;
  ExpectNear(g.script->FrameTurn(), {180, 0, 0});
}

TEST(PhotoFrame, TheGirlsFrameTurnsToAndFroWhileTheSittersKeepsTurningOneWay) {
  // Turned, resting, halfway (eased 3/4) through the second turn, back home / full round.
  const auto times = {2.1, 2.4, 3.5, 4.9};
  const std::vector<float> mona = YawsAt<MonaLiza>(times);
  const std::vector<float> girl = YawsAt<GirlPearlEarring>(times);
  // Halfway through a turn OutQuad gives 1 - 0.5 * 0.5 = 0.75, which is 135 of 180 degrees.
  // Turning onward reaches 180 + 135 = 315, turning back reaches 180 - 135 = 45. At the end both
  // are home, so only the third sample tells the two apart.
  const float expectMona[] = {180, 180, 315, 0};
  const float expectGirl[] = {180, 180, 45, 0};
  for (size_t i = 0; i < mona.size(); ++i) {
    SCOPED_TRACE(i);
    // The remainder folds the difference into -180 to 180, so a yaw of 359.5 counts as half a
    // degree from 0 instead of nearly a full round.
    EXPECT_NEAR(std::remainder(mona[i] - expectMona[i], 360.0f), 0, 2.0f);
    EXPECT_NEAR(std::remainder(girl[i] - expectGirl[i], 360.0f), 0, 2.0f);
  }
}

TEST(PhotoFrame, TheHeadsFallStopsTheFrameAndDropsItBeforeTheWin) {
  FrameGiant<GirlPearlEarring> g;
  g.RunTo(engine::Time::time() + 1.0, 0.02);
  bool frameFreeAtWin = false;
  // Replaces the win slot with a probe that reads the body at the very moment of the win. A check
  // after the fall could not tell whether the frame was released before or after it.
  LevelServices::Current().play.winLevel = [&] { frameFreeAtWin = !g.body->isKinematic(); };
  BehaviourGiant::Fall(g.head);
  EXPECT_TRUE(frameFreeAtWin);
  EXPECT_FALSE(g.script->photoFrameSequence.IsAlive());
  EXPECT_TRUE(g.body->useGravity());
  const float y = g.frame->transform().position().y;
  g.runner.Frames(30, 0.02);
  // The 30 frames last 0.6 s, in which a free body drops about 1.7 units under earth gravity, so
  // half a unit leaves ample room.
  EXPECT_LT(g.frame->transform().position().y, y - 0.5f) << "it falls";
}
