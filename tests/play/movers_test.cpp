// The scene movers: routes through target points with easing and braking, and the constant spin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Runner.h"
#include "play/MoveTowardsSequence.h"
#include "play/RotateForever.h"

using engine::GameObject;
using engine::Vector3;
using Mode = MoveTowardsSequence::MOVEMODE;

namespace {

// Runs the movers in fixed steps of 0.02 s and compares the resulting positions, speeds and angles
// with values worked out by hand. The route tests share a fixture that lines up named targets,
// activates the mover and notes each target as it is reached, while the finish event is counted on
// the side. The spin tests build their own objects and compare plain transforms with physics
// bodies.
constexpr double kStep = 0.02;  // one physics step a frame

struct Route {
  engine::testing::Runner runner;
  // This initialiser already creates an object, so the runner has to stay declared above it.
  GameObject* moved = GameObject::Create("Moved");
  MoveTowardsSequence* seq = nullptr;
  std::vector<std::string> reached;
  int finished = 0;

  // Targets A, B, C, ... one unit apart along x; the object starts on A.
  Route(int targets, Mode mode, int loopcount) {
    // The route stays inactive until its targets, mode and event handler are set, so it never
    // starts half configured.
    GameObject* o = GameObject::Create("Route");
    o->SetActive(false);
    seq = o->AddComponent<MoveTowardsSequence>();
    seq->gameObjectToMove = moved;
    for (int i = 0; i < targets; ++i) {
      // Names are single letters counted up from A, so the order of visits can be written as a
      // list such as B, C, B, A.
      GameObject* t = GameObject::Create(std::string(1, static_cast<char>('A' + i)));
      t->transform().set_position({static_cast<float>(i), 0, 0});
      seq->targetObjects.emplace_back(t);
    }
    // At 10 units a second a step covers 0.2 units, so neighbouring targets lie about five steps
    // apart.
    seq->maxSpeed = 10;
    seq->movemode = mode;
    seq->loopcount = loopcount;
    // The handler captures this, so a Route must not be copied or moved while its mover lives. The
    // event passes the object that carries the mover, not the one being moved.
    seq->OnFinishEvent.Add([this](GameObject* who) {
      EXPECT_EQ(who, &seq->gameObject());
      ++finished;
    });
    o->SetActive(true);
  }

  // Steps until `count` targets were reached (or the time runs out), naming them in order.
  void Run(size_t count, double seconds = 20) {
    for (double t = 0; t < seconds && reached.size() < count; t += kStep) {
      const int before = seq->accumulateTargetIndex;
      // Taken before the frame, because once a target is reached the mover already points at the
      // next one. A change of the accumulated index is what marks the arrival.
      engine::Transform* approached = seq->currentTargetTransform.get();
      runner.Frame(kStep);
      if (seq->accumulateTargetIndex != before && approached) reached.push_back(approached->gameObject().name());
    }
  }
};

using Names = std::vector<std::string>;

TEST(MoveTowardsSequenceTest, RoutesVisitTheirTargetsAndFinishWhereTheirCyclesEnd) {
  struct Case {
    const char* what;
    Mode mode;
    int loopcount;
    Names expected;
    bool finishes;
  };
  // One ping-pong loop goes out and back to A, one circle ends when A is reached again, and ONCE
  // ends at the last target even with a loop count of -1.
  const Case cases[] = {
      {"ping-pong, endless", Mode::PINGPONG, -1, {"B", "C", "B", "A", "B", "C", "B", "A", "B"}, false},
      {"ping-pong, one loop", Mode::PINGPONG, 1, {"B", "C", "B", "A"}, true},
      {"circle, one loop", Mode::CIRCLE, 1, {"B", "C", "A"}, true},
      {"circle, endless", Mode::CIRCLE, -1, {"B", "C", "A", "B", "C", "A", "B"}, false},
      {"once", Mode::ONCE, -1, {"B", "C"}, true},
  };
  for (const Case& c : cases) {
    Route r(3, c.mode, c.loopcount);
    // Asking for two more targets than expected keeps a finished route running until the 20 s are
    // up, which leaves room for a second finish event to show. Endless routes stop at the higher
    // count.
    r.Run(c.expected.size() + 2);
    const size_t seen = c.expected.size();
    ASSERT_GE(r.reached.size(), seen) << c.what;
    // Drops the extra targets of the endless routes so the lists can be compared; the assertion
    // above ensures this never pads a short list.
    r.reached.resize(seen);
    EXPECT_EQ(r.reached, c.expected) << c.what;
    EXPECT_EQ(r.finished, c.finishes ? 1 : 0) << c.what;
    EXPECT_EQ(r.seq->Finish(), c.finishes) << c.what;
    if (c.finishes) {
      const Vector3 stop = r.moved->transform().position();
      // Fifty steps are one second, enough for 10 units at full speed, so any further movement
      // would be plain.
      r.runner.Frames(50, kStep);
      EXPECT_EQ(r.moved->transform().position(), stop) << c.what << ": a finished route never moves again";
      EXPECT_EQ(r.finished, 1) << c.what;
    }
  }
}

TEST(MoveTowardsSequenceTest, RoutesThatCannotRunStandStill) {
  // Covers no targets at all and a single one, which leaves nowhere to go. Neither case moves the
  // object or counts as finishing.
  for (auto [targets, mode] : {std::pair{0, Mode::PINGPONG}, {0, Mode::ONCE}, {1, Mode::PINGPONG}}) {
    Route r(targets, mode, -1);
    // Placed away from A, so that a mover heading for its only target would be noticed.
    r.moved->transform().set_position({5, 0, 0});
    r.runner.Frames(20, kStep);
    EXPECT_EQ(r.moved->transform().position(), (Vector3{5, 0, 0})) << targets << " targets";
    EXPECT_EQ(r.seq->GetTargetTransform(3), nullptr);
    EXPECT_EQ(r.finished, 0);
  }
}

TEST(MoveTowardsSequenceTest, WithoutBrakingItStopsWithinFinishDistanceAndMovesOnAfterThePause) {
  Route r(2, Mode::PINGPONG, -1);
  // Moved after the route was activated, so the mover has to read target positions as it goes and
  // not keep them from the start.
  r.seq->targetObjects[1]->transform().set_position({10, 0, 0});
  r.seq->finishDistance = 0.5f;
  // A pause of 0.2 s is ten steps, well above the three the loop below needs to recognise a stop.
  r.seq->segementFinishWaitTime = 0.2f;
  r.moved->transform().set_position({0, 0, 0});
  // Where it stands still for a few steps: the start, then short of B, of A, of B.
  std::vector<float> stops;
  // Lies outside the route's 0 to 10, so the first frame can't be mistaken for standing still.
  float last = -1;
  int still = 0;
  for (int i = 0; i < 400 && stops.size() < 4; ++i) {
    r.runner.Frame(kStep);
    const float x = r.moved->transform().position().x;
    still = x == last ? still + 1 : 0;
    // Testing for exactly 3 records each pause once, however long it lasts.
    if (still == 3) stops.push_back(x);
    last = x;
  }
  ASSERT_EQ(stops.size(), 4u);
  EXPECT_EQ(stops[0], 0.0f);
  // Without braking the object halts at the first step inside the finish distance and isn't
  // snapped to the target: 9.5 or just beyond, but short of 10. The stop near A mirrors this.
  for (float nearB : {stops[1], stops[3]}) {
    EXPECT_GE(nearB, 9.5f - 1e-4f);
    EXPECT_LT(nearB, 10.0f);
  }
  EXPECT_GT(stops[2], 0.0f);
  EXPECT_LE(stops[2], 0.5f + 1e-4f);
}

TEST(MoveTowardsSequenceTest, EasesInAndBrakesBeforeTheTarget) {
  Route r(2, Mode::ONCE, -1);
  r.seq->targetObjects[1]->transform().set_position({20, 0, 0});
  r.seq->easeInTime = 0.5f;
  r.seq->easeInStartFraction = 0.2f;
  r.seq->easeOutTime = 0.5f;
  r.runner.Frame(kStep);
  // The speed starts at 0.2 * 10 = 2 and climbs by 10 / 0.5 = 20 a second, so one step of 0.02 s
  // brings it to 2.4.
  EXPECT_NEAR(r.seq->actualSpeed, 2 + 0.02f * 10 / 0.5f, 1e-4f) << "from the start fraction up";
  float top = 0;
  for (int i = 0; i < 200 && !r.seq->Finish(); ++i) {
    r.runner.Frame(kStep);
    top = std::max(top, r.seq->actualSpeed);
  }
  EXPECT_TRUE(r.seq->Finish());
  // Exact equality holds because the speed is capped at maxSpeed and doesn't overshoot while
  // easing in.
  EXPECT_EQ(top, 10.0f);
  // Braking from 10 over 0.5 s covers 2.5 units; it ends near the target, not past it.
  EXPECT_NEAR(r.moved->transform().position().x, 20.0f, 0.3f);
  EXPECT_LE(r.moved->transform().position().x, 20.0f);
}

TEST(MoveTowardsSequenceTest, ABodyIsMovedThroughTheSimulation) {
  Route r(2, Mode::ONCE, -1);
  r.moved->AddComponent<engine::BoxCollider>();
  auto* body = r.moved->AddComponent<engine::Rigidbody>();
  // Kinematic, so gravity and contacts leave the body alone and only the route moves it.
  body->set_isKinematic(true);
  r.seq->targetObjects[1]->transform().set_position({3, 0, 0});
  // One second is ample: 3 units at 10 a second take about 15 steps.
  r.runner.Frames(50, kStep);
  EXPECT_TRUE(r.seq->Finish());
  EXPECT_NEAR(r.moved->transform().position().x, 3.0f, 1e-4f);
  EXPECT_EQ(body->centerOfMass(), Vector3{});
}

// Euler angles are read as 0 to 360; this maps them to -180 to 180, so 270 becomes -90 and can be
// compared with a signed turn. Exactly 180 stays positive.
float ZDegrees(const engine::Transform& t) {
  float z = t.eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

TEST(RotateForeverTest, TurnsHalfATurnPerSecondAboutTheWorldBackAxisByDefault) {
  engine::testing::Runner runner;
  GameObject* o = GameObject::Create("Spinner");
  auto* spin = o->AddComponent<RotateForever>();
  runner.Frames(25, kStep);  // 0.5 s
  EXPECT_TRUE(spin->started);
  // About -z: seen down +z the object turns clockwise, so its z angle falls.
  EXPECT_NEAR(ZDegrees(o->transform()), -90.0f, 0.5f);
  // Reversing for the same half second has to undo the first 90 degrees, so the angle returns to
  // 0.
  spin->OnChangeRotationSign();
  runner.Frames(25, kStep);
  EXPECT_NEAR(ZDegrees(o->transform()), 0.0f, 0.5f);
  spin->OnStopRotation();
  // Ten more steps would add 36 degrees if the object were still turning.
  runner.Frames(10, kStep);
  EXPECT_NEAR(ZDegrees(o->transform()), 0.0f, 0.5f);
}

TEST(RotateForeverTest, TheBodyBranchTurnsXTheOtherWayAndZTheSameWay) {
  engine::testing::Runner runner;
  // Switches on exactly one of the x and z axes. The rigidbody is added before activation, so the
  // spinner finds it from the start and takes the body branch.
  auto make = [](bool body, bool x) {
    GameObject* o = GameObject::Create(body ? "Body" : "Plain");
    o->SetActive(false);
    auto* spin = o->AddComponent<RotateForever>();
    spin->rotateAroundX = x;
    spin->rotateAroundZ = !x;
    spin->rotationSpeed = 0.25f;  // 45 degrees a second
    if (body) {
      o->AddComponent<engine::BoxCollider>();
      o->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    }
    o->SetActive(true);
    return o;
  };
  GameObject* plainX = make(false, true);
  GameObject* bodyX = make(true, true);
  GameObject* plainZ = make(false, false);
  GameObject* bodyZ = make(true, false);
  runner.Frames(25, kStep);  // 0.5 s: 22.5 degrees
  // Same signed mapping as ZDegrees, for x. The turn is kept to 22.5 degrees because an x Euler
  // angle folds back beyond 90.
  auto x = [](GameObject* o) { float a = o->transform().eulerAngles().x; return a > 180 ? a - 360 : a; };
  EXPECT_NEAR(x(plainX), 22.5f, 0.5f);
  // Bodies get a wider tolerance: one step is 45 * 0.02 = 0.9 degrees, so a body that lags its
  // plain twin by a step still passes.
  EXPECT_NEAR(x(bodyX), -22.5f, 1.5f);
  EXPECT_NEAR(ZDegrees(plainZ->transform()), -22.5f, 0.5f);
  // For z the two branches agree in sign, unlike x, so code that swaps a plain object for a body
  // must expect only the x spin to reverse.
  EXPECT_NEAR(ZDegrees(bodyZ->transform()), -22.5f, 1.5f);
}

}  // namespace
