// The giant's missile launcher and its missiles: launch timing, flight, burst and end of life.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Runner.h"
#include "play/GameLogic.h"
#include "play/Missile.h"
#include "play/MissileLauncher.h"
#include "play/ProjectLayers.h"
#include "play/TaskManager.h"
#include "tests/engine/scene_support.h"
#include "tests/engine/vector_expect.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Drives the launcher and its missiles with fixed frame lengths, so launch times, arc and lifetime
// can be worked out by hand. The fixture writes the missile and burst prefabs, creates GameLogic
// and TaskManager, and only then activates a fully wired launcher. Launched missiles are found
// under GameLogic's MiscRoot. The last test switches the launcher off and places a hand-made
// missile on obstacles, to check the hit without the flight.
struct LauncherScene {
  scenetest::TempResources res;
  engine::testing::Runner runner;
  GameLogic* logic = nullptr;
  MissileLauncher* launcher = nullptr;

  LauncherScene() {
    runner.runtime().time().maximumDeltaTime = 0.5f;  // half-second frames pass whole
    engine::Application::SetResourcesPath(res.root().string());
    // A kinematic trigger without gravity: physics reports its overlaps but neither pulls nor
    // pushes it, so its path comes from the Missile component.
    res.Write("Prefabs/Missile.json", R"({"objects": [{"id": 1, "name": "Missile", "components": [
      {"id": 2, "type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.5, 0.5, 1.5]}},
      {"id": 3, "type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
      {"id": 4, "type": "Missile", "fields": {"rotateVelocity": 0.5, "BombParticlePrefab": "Prefabs/Burst"}}]}]})");
    // Saved inactive, so finding a burst active later proves that the missile switched it on.
    res.Write("Prefabs/Burst.json", R"({"objects": [{"id": 1, "name": "Burst", "active": false}]})");
    logic = GameObject::Create("GameLogic")->AddComponent<GameLogic>();
    GameObject::Create("TaskManager")->AddComponent<TaskManager>();
    GameObject* o = GameObject::Create("Launcher");
    o->SetActive(false);
    launcher = o->AddComponent<MissileLauncher>();
    launcher->MissilePrefab = engine::ResourceRef{"Prefabs/Missile"};
    GameObject* spawn = GameObject::Create("Spawn");
    spawn->transform().set_position({0, 40, 100});
    launcher->MissileSpawnTrans = &spawn->transform();
    GameObject* target = GameObject::Create("Target");
    target->transform().set_position({0, 0, 20});
    launcher->MissileRefTargetTrans0 = &target->transform();
    // Added to the spawn height of 40, this puts the top of the arc at 50, which the flight test
    // relies on.
    launcher->OffsetHeight2Start = 10;
    launcher->LaunchTimeInterval = 2;
    o->SetActive(true);
  }

  // Looks at direct children of MiscRoot and keeps those with a Missile component. The raw
  // pointers are good only until a missile is destroyed, so take an engine::Ref to hold one across
  // frames.
  std::vector<GameObject*> Missiles() const {
    std::vector<GameObject*> out;
    for (engine::Transform* t : logic->MiscRoot->children())
      if (t->GetComponent<Missile>()) out.push_back(&t->gameObject());
    return out;
  }
};

TEST(MissileLauncherTest, WithIntervalTwoAndHalfSecondFramesItLaunchesEveryFourthFrame) {
  LauncherScene s;
  std::vector<int> launchFrames;
  size_t seen = 0;
  for (int frame = 1; frame <= 12; ++frame) {
    s.runner.Frame(0.5);
    // A launch is seen as growth in the count. That works because the 12 frames cover 6 s and a
    // missile lives 10 s, so none leaves in between.
    if (s.Missiles().size() > seen) launchFrames.push_back(frame);
    seen = s.Missiles().size();
  }
  // An interval of 2 s is four frames of 0.5 s. The first missile also waits a full interval; none
  // leaves on activation.
  EXPECT_EQ(launchFrames, (std::vector<int>{4, 8, 12}));
}

TEST(MissileLauncherTest, AMissileStartsNoseUpFliesItsArcAndGoesAfterItsTenSecondLife) {
  LauncherScene s;
  s.runner.Frames(4, 0.5);
  ASSERT_EQ(s.Missiles().size(), 1u);
  // A Ref turns false once its object is destroyed, which is how the loop below notices the end; a
  // raw pointer would dangle.
  engine::Ref<GameObject> first = s.Missiles()[0];
  // Forward pointing up and up pointing back fix the whole starting rotation: a quarter turn about
  // x, with no roll.
  ExpectNear(first->GetComponent<Missile>()->initRotation * Vector3::forward(), Vector3::up());
  ExpectNear(first->GetComponent<Missile>()->initRotation * Vector3::up(), Vector3::back());
  s.launcher->gameObject().SetActive(false);  // no more launches

  float highest = first->transform().position().y;
  bool passedTarget = false;
  double flown = 0;
  // The 12 s limit lies beyond the 10 s life, so the loop also ends if the missile is never
  // destroyed.
  while (first && flown < 12) {
    s.runner.Frame(0.05);
    flown += 0.05;
    // The frame just run may have destroyed the missile, so this test must come before its
    // transform is read.
    if (!first) break;
    const Vector3 p = first->transform().position();
    highest = std::max(highest, p.y);
    // A window 1 m wide around the target's z of 20. A missile covering less than 1 m of z per
    // frame is sampled inside it at least once.
    if (p.z < 20.5f && p.z > 19.5f) {
      EXPECT_NEAR(p.y, 0, 1.0f) << "the arc runs through the target point";
      passedTarget = true;
    }
  }
  // The scene has no road to hit, so the missile flies on past the target until its life runs out.
  EXPECT_TRUE(passedTarget);
  EXPECT_NEAR(highest, 50, 0.5f) << "its top 10 m above the launch height";
  EXPECT_FALSE(first) << "destroyed at the end of its life";
  // The tolerance of 0.1 s is two frames of this loop.
  EXPECT_NEAR(flown, 10, 0.1);
}

TEST(MissileTest, ItBurstsAndHidesOnTheRoadButPassesOtherThings) {
  LauncherScene s;
  // Keeps launched missiles out of the scene, so only the hand-placed one can touch anything.
  s.launcher->gameObject().SetActive(false);
  GameObject* missile = GameObject::Create("Missile");
  missile->SetActive(false);
  missile->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
  missile->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
  auto* m = missile->AddComponent<Missile>();
  m->BombParticlePrefab = engine::ResourceRef{"Prefabs/Burst"};
  missile->SetActive(true);

  // Tree and road carry the same kind of collider; the road's layer is what sets them apart for
  // the missile.
  GameObject* scenery = GameObject::Create("Tree");
  scenery->transform().set_position({0, 0, 5});
  scenery->AddComponent<engine::BoxCollider>();
  GameObject* road = GameObject::Create("Road");
  road->set_layer(ProjectLayers::Road);
  road->transform().set_position({0, 0, 10});
  road->AddComponent<engine::BoxCollider>();

  missile->transform().set_position({0, 0, 5});
  // Two frames after each placement leave time for a physics step to find the overlap and for the
  // missile to react.
  s.runner.Frame(0.02);
  s.runner.Frame(0.02);
  EXPECT_TRUE(missile->activeSelf());
  // The burst doesn't exist before a hit, so it is created on impact and not along with the
  // missile.
  EXPECT_FALSE(m->BombParticle);
  missile->transform().set_position({0, 0, 10});
  s.runner.Frame(0.02);
  s.runner.Frame(0.02);
  EXPECT_FALSE(missile->activeSelf());
  ASSERT_TRUE(m->BombParticle);
  EXPECT_TRUE(m->BombParticle->activeSelf());
  ExpectNear(m->BombParticle->transform().position(), {0, 0, 10});
  // Copied out first, because the missile component that holds the reference goes with its object.
  // Destruction shows after the next frame.
  engine::Ref<GameObject> burst = m->BombParticle;
  engine::Destroy(missile);
  s.runner.Frame(0.02);
  EXPECT_FALSE(burst) << "the burst goes with its missile";
}

}  // namespace
