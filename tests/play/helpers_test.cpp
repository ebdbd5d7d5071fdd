// The helper vehicles: the tank's barrel sweep and shells, the plane's flight, bombing and the
// collapse it brings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "play/Tank.h"
#include "play/TankShell.h"
#include "play/TankTarget.h"
#include "play/Warplane.h"
#include "tests/destruction/GiantScene.h"
#include "tests/engine/scene_support.h"
#include "tests/engine/vector_expect.h"

using namespace giant_test;

namespace {

// Tweens and shots can only be seen at frame ends, so the time checks allow 0.011: one step of
// 0.01 and a little for rounding.
constexpr double kDt = 0.01;

// A shell (or bomb) template in a throw-away resources folder.
struct ShellResources {
  scenetest::TempResources res;
  ShellResources() {
    // Prefab names such as `Prefabs/Shell` are looked up under this folder, so the path must be
    // set before a tank or plane loads its template.
    engine::Application::SetResourcesPath(res.root().string());
    // `ShellRigid` holds 3, the id of the Rigidbody entry in the same file. Changing the ids means
    // changing that reference too. Gravity is off, so a shell's path comes from its flight alone.
    res.Write("Prefabs/Shell.json", R"({"objects": [{"id": 1, "name": "Shell", "components": [
      {"id": 2, "type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.3, 0.3, 0.3]}},
      {"id": 3, "type": "Rigidbody", "fields": {"useGravity": false}},
      {"id": 4, "type": "TankShell", "fields": {"ShellRigid": 3}}]}]})");
  }
};


// Bases are built in the order listed: first the giant's scene, then the shell folder, and after
// both the body that adds the part. The rigs derive from this, so their own set-up finds a started
// level.
struct HelperLevel : GiantScene, ShellResources {
  HelperLevel() {
    // The root part lies on the giant's own object.
    Branch(AddPart({"Torso", {2, 2, 2}, {0, 0, 50}, nullptr}));
    Start();
  }
  // Shells are looked for among the children of `MiscRoot`. Those already marked for destruction
  // are skipped, since they may still hang there until the frame ends; without a root the list is
  // empty.
  std::vector<GameObject*> Shells() const {
    std::vector<GameObject*> out;
    if (engine::Transform* misc = logic->MiscRoot.get())
      for (engine::Transform* t : misc->children())
        if (t->GetComponent<TankShell>() && !t->gameObject().isDestroying()) out.push_back(&t->gameObject());
    return out;
  }
  // Searches the whole log, which the tests in this file never empty, so once the giant has
  // collapsed this stays true.
  bool Collapsed() const {
    for (const std::string& line : log)
      if (line == "OnBreak Giant") return true;
    return false;
  }
};

struct TankRig : HelperLevel {
  TankTarget* target;
  Tank* tank;
  GameObject* barrel;
  engine::Vector3 p0{-4, 2, 50}, p1{4, 2, 50};

  TankRig() {
    GameObject* marker = GameObject::Create("TankTarget");
    // The marker sleeps until both points are set. Once awake it is found as
    // `play->TankTargetShot`, which the tests check without ever having assigned it.
    marker->SetActive(false);
    target = marker->AddComponent<TankTarget>();
    for (int i = 0; i < 2; ++i) {
      GameObject* p = GameObject::Create(i == 0 ? "P0" : "P1");
      p->transform().set_position(i == 0 ? p0 : p1);
      (i == 0 ? target->Point0 : target->Point1) = &p->transform();
    }
    marker->SetActive(true);

    GameObject* car = GameObject::Create("Tank");
    car->SetActive(false);
    barrel = GameObject::Create("Barrel");
    barrel->transform().SetParent(&car->transform(), false);
    barrel->transform().set_localPosition({0, 1, 0});
    GameObject* muzzle = GameObject::Create("Muzzle");
    muzzle->transform().SetParent(&barrel->transform(), false);
    // The muzzle lies straight ahead of the barrel's pivot, so a line from the pivot to an aim
    // point also runs through the muzzle. That lets `Dir` measure from the barrel and still match
    // the shells.
    muzzle->transform().set_localPosition({0, 0, 1});
    tank = car->AddComponent<Tank>();
    tank->ShellTemplate = {"Prefabs/Shell"};
    tank->BarrelRotateAnchor = &barrel->transform();
    tank->BarrelTrans = &barrel->transform();
    tank->ShotTrans = &muzzle->transform();
    // 0.3 s of turning and 0.2 s of waiting put 0.5 s between shots. A shell lives 0.5 s and
    // covers 20 m, so it flies at 40 m/s and is gone about when the next one leaves.
    tank->BarrelMoveTimeInterval = 0.3f;
    tank->BarrelShotTimeInterval = 0.2f;
    tank->ShotCycles = 3;
    tank->ShellLifeTime = 0.5f;
    tank->ShellMoveDistance = 20;
    car->SetActive(true);
  }

  // Steps `seconds`; every new shell's flight direction, in order.
  std::vector<engine::Vector3> Fire(double seconds, std::vector<double>* times = nullptr) {
    std::vector<engine::Vector3> dirs;
    // By reference: a new shell may take the place of one just destroyed.
    std::vector<engine::Ref<GameObject>> known;
    // Shells already in the air count as known, so a call returns just those fired during its own
    // time.
    for (GameObject* s : Shells()) known.emplace_back(s);
    // The small margin stops rounding in the summed `t` from adding a frame: 0.02 s gives exactly
    // two.
    for (double t = 0; t < seconds - 1e-9; t += kDt) {
      runner.Frame(kDt);
      for (GameObject* s : Shells())
        if (std::none_of(known.begin(), known.end(), [s](const auto& k) { return k.get() == s; })) {
          known.emplace_back(s);
          // The direction is read in the frame where the shell is first seen. `times` gets its
          // entry in the same pass, so both lists share their indices.
          dirs.push_back(s->transform().forward());
          if (times) times->push_back(engine::Time::time());
        }
    }
    return dirs;
  }
  engine::Vector3 Dir(engine::Vector3 point) const { return (point - barrel->transform().position()).Normalized(); }
};

// Both vectors must have length 1. A dot product within 0.001 of 1 then means an angle under about
// 2.6 degrees.
void ExpectDir(engine::Vector3 a, engine::Vector3 b, const std::string& what) {
  EXPECT_NEAR(engine::Vector3::Dot(a, b), 1.0f, 1e-3f) << what;
}

TEST(TankTest, ThreeAimPointsSweepEndToEndAndBackWithFourShotsACycle) {
  // Three points there and back give 2 x (3 - 1) + 1 = 5 entries: 0, 1, 2, 1, 0. The last repeats
  // the first and closes the loop, so a cycle fires four shots, not five.
  const auto points = Tank::AimPoints({0, 0, 0}, {2, 0, 0}, 3);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[1], (engine::Vector3{1, 0, 0}));
  EXPECT_EQ(points[3], points[1]);
  EXPECT_EQ(points[4], points[0]);

  TankRig rig;
  EXPECT_EQ(rig.play->TankTargetShot.get(), rig.target);
  rig.tank->StartShot();
  rig.tank->StartShot();  // a second start leaves the one sweep
  ExpectDir(rig.barrel->transform().forward(), rig.Dir(rig.p0), "the barrel turns to P0 at once");
  std::vector<double> times;
  const double start = engine::Time::time();
  // 4 s are two full cycles. Eight shots and not nine show that the end of one cycle and the start
  // of the next don't both fire at P0.
  const auto dirs = rig.Fire(4.0, &times);
  // One cycle lasts 2 x (3 - 1) x (0.2 + 0.3) = 2 s: shots at 0.01, 0.51, 1.01 and 1.51.
  ASSERT_EQ(dirs.size(), 8u);
  const engine::Vector3 mid = (rig.p0 + rig.p1) * 0.5f;
  const engine::Vector3 order[] = {rig.p0, mid, rig.p1, mid};
  for (size_t i = 0; i < dirs.size(); ++i) {
    ExpectDir(dirs[i], rig.Dir(order[i % 4]), "shot " + std::to_string(i));
    EXPECT_NEAR(times[i] - start, 0.01 + 0.5 * static_cast<double>(i), 0.011) << "shot " << i;
  }
}

TEST(TankTest, ShellsFlyTheirDistanceAndEndShotRemovesThoseInFlight) {
  TankRig rig;
  rig.tank->StartShot();
  rig.Fire(0.02);
  std::vector<GameObject*> shells = rig.Shells();
  ASSERT_EQ(shells.size(), 1u);
  // A `Ref` turns false once its object is destroyed, where the raw pointer in `shells` would
  // dangle.
  engine::Ref<GameObject> first = shells[0];
  const engine::Vector3 from = first->transform().position();
  EXPECT_TRUE(first->GetComponent<engine::Rigidbody>()->isKinematic());
  // Half of the 0.5 s life should cover half of the 20 m. The 0.6 m of slack is one and a half
  // steps at 40 m/s.
  rig.Fire(0.25);
  EXPECT_NEAR(engine::Vector3::Distance(from, first->transform().position()), 10.0f, 0.6f) << "half way at half life";
  rig.Fire(0.3);
  EXPECT_FALSE(first) << "destroyed at the end of its life";

  // By now 0.87 s have passed. The second shell left at 0.51 and lives until 1.01, so EndShot
  // catches it in mid-flight.
  rig.Fire(0.3);  // the second shot is in the air
  ASSERT_EQ(rig.Shells().size(), 1u);
  engine::Ref<GameObject> flying = rig.Shells()[0];
  rig.tank->EndShot();
  rig.runner.Frame(kDt);
  EXPECT_FALSE(flying);
  EXPECT_TRUE(rig.Fire(3.0).empty()) << "no more shots";
  EXPECT_TRUE(rig.tank->dictShellAnim.empty());
}

TEST(TankTest, BadSettingsFireNoNaNAndAMissingTargetFiresNothing) {
  {
    TankRig rig;
    // With a single aim point, a share along the line worked out as i / (cycles - 1) would be 0 /
    // 0, and the NaN would spread into the barrel's rotation and the shells.
    rig.tank->ShotCycles = 1;
    rig.tank->BarrelShotTimeInterval = 0;
    rig.tank->BarrelMoveTimeInterval = 0.1f;
    rig.tank->StartShot();
    const auto dirs = rig.Fire(0.5);
    // Without this, an empty list would let the loop below pass without checking a thing.
    ASSERT_FALSE(dirs.empty());
    for (const auto& d : dirs) EXPECT_FALSE(std::isnan(d.x) || std::isnan(d.y) || std::isnan(d.z));
  }
  {
    TankRig rig;
    // With no target there are no points to sweep between, so StartShot must return without
    // building a sequence.
    rig.play->TankTargetShot = nullptr;
    rig.tank->StartShot();
    EXPECT_FALSE(rig.tank->barrelSequence.IsAlive());
    EXPECT_TRUE(rig.Fire(1.0).empty());
  }
}

struct PlaneRig : HelperLevel {
  Warplane* plane = nullptr;
  engine::VirtualCamera* cm = nullptr;
  // These feed the flight time, the lead of the bombing and the gap between bombs. R / B gives
  // four bombs, at about 0.61, 0.71, 0.81 and 0.91 s, all before T.
  static constexpr float T = 1.0f, R = 0.4f, B = 0.1f;

  PlaneRig() {
    GameObject* o = GameObject::Create("Plane");
    o->SetActive(false);
    o->transform().set_position({0, 50, 30});
    plane = o->AddComponent<Warplane>();
    plane->ShellTemplate = {"Prefabs/Shell"};
    GameObject* hatch = GameObject::Create("Hatch");
    hatch->transform().SetParent(&o->transform(), false);
    plane->DropBombTrans = &hatch->transform();
    plane->SpawnDist2Target = 80;
    plane->Fly2TargetTime = T;
    plane->TimeIntervalFromFire2Reach = R;
    plane->TimeIntervalDropBomb = B;
    plane->BombLifeTime = 3;
    plane->BombMoveDistance = 100;
    GameObject* camera = GameObject::Create("CM");
    camera->transform().SetParent(&o->transform(), false);
    cm = camera->AddComponent<engine::VirtualCamera>();
    // Starts disabled, so the test can tell that StartFly switches it on.
    cm->set_enabled(false);
    plane->CM = cm;
    o->SetActive(true);
  }
  // Steps `seconds`, noting the time of every bomb dropped and of the collapse.
  void Fly(double seconds, std::vector<double>& bombs, double& collapse) {
    // New bombs are found by count alone, which works because none disappears meanwhile: a bomb
    // lives 3 s and the longest flight here is 2.1 s. With a shorter `BombLifeTime`, a loss could
    // hide a drop.
    size_t known = Shells().size();
    for (double t = 0; t < seconds - 1e-9; t += kDt) {
      runner.Frame(kDt);
      const size_t now = Shells().size();
      for (size_t i = known; i < now; ++i) bombs.push_back(engine::Time::time());
      known = now;
      // The negative start value means not seen yet, so just the first frame with the collapse is
      // noted.
      if (collapse < 0 && Collapsed()) collapse = engine::Time::time();
    }
  }
};

TEST(WarplaneTest, FliesTheDiagonalOverTheGiantBombingFromTMinusRAndCollapsesItAtT) {
  PlaneRig rig;
  const engine::Vector3 above{0, 100, 50};
  const float s = std::sin(45 * engine::Mathf::Deg2Rad);
  // 80 m along the diagonal is 56.57 on x and on z, so the plane starts at (-56.57, 100, -6.57).
  // It is already there before StartFly.
  ExpectNear(rig.plane->startPos, above - engine::Vector3{s, 0, s} * 80);
  ExpectNear(rig.plane->transform().position(), rig.plane->startPos);
  ExpectNear(rig.plane->transform().forward(), {s, 0, s});
  ExpectNear(rig.plane->shootTargetPos, {0, 0, 50});

  const double start = engine::Time::time();
  rig.plane->StartFly();
  EXPECT_TRUE(rig.cm->enabled());
  std::vector<double> bombs;
  double collapse = -1;
  rig.Fly(1.5, bombs, collapse);
  // First bomb at T - R + 0.01 = 0.61, then one every 0.1 s until T.
  ASSERT_GE(bombs.size(), 4u);
  EXPECT_NEAR(bombs[0] - start, PlaneRig::T - PlaneRig::R + 0.01, 0.011);
  EXPECT_NEAR(bombs[1] - bombs[0], PlaneRig::B, 0.011);
  EXPECT_LE(bombs.back() - start, PlaneRig::T + 1e-6);
  EXPECT_NEAR(collapse - start, PlaneRig::T, 0.011);
  EXPECT_FALSE(rig.cm->enabled()) << "the follow camera stops at T";
  rig.Fly(0.6, bombs, collapse);
  ExpectNear(rig.plane->transform().position(), rig.plane->endPos, 0.05f);
  EXPECT_EQ(bombs.size(), 4u) << "no bombs after the collapse";

  rig.plane->StartFly();  // a flown plane does not fly again
  EXPECT_FALSE(rig.plane->planeSequence.IsAlive());
}

TEST(WarplaneTest, DestroyedMidBombingItStillCollapsesTheGiant) {
  // Bombing runs from 0.6 to 1.0 s. At 0.3 the plane goes too early and the giant stands; at 0.8
  // its destruction brings the collapse itself; at 1.2 the giant is down already.
  for (double destroyAt : {0.3, 0.8, 1.2}) {
    PlaneRig rig;
    rig.plane->StartFly();
    std::vector<double> bombs;
    double collapse = -1;
    rig.Fly(destroyAt, bombs, collapse);
    const bool bombing = destroyAt > PlaneRig::T - PlaneRig::R && destroyAt < PlaneRig::T;
    const bool collapsedBefore = collapse >= 0;
    engine::Destroy(&rig.plane->gameObject());
    rig.runner.Frame(kDt);
    EXPECT_EQ(rig.Collapsed(), bombing || collapsedBefore) << "destroyed at " << destroyAt;
    EXPECT_EQ(collapsedBefore, destroyAt > PlaneRig::T) << "destroyed at " << destroyAt;
  }
}

// The counterpart of the test above: the plane is again lost while bombing, but because its scene
// goes away. That must not count as a collapse or win the level.
TEST(WarplaneTest, ALevelUnloadedMidBombingLeavesTheGiantStanding) {
  HelperLevel level;
  level.res.Write("Scenes/build.json", R"({"scenes": ["PlaneLevel"]})");
  level.res.Write("Scenes/PlaneLevel.json", R"({"objects": [{"id": 1, "name": "Plane", "components": [
    {"id": 2, "type": "Warplane", "fields": {"ShellTemplate": "Prefabs/Shell", "DropBombTrans": 1,
      "SpawnDist2Target": 80, "Fly2TargetTime": 1, "TimeIntervalFromFire2Reach": 0.5, "TimeIntervalDropBomb": 0.1,
      "BombLifeTime": 3, "BombMoveDistance": 100}}]}]})");
  // Loaded additively, so the giant's own level stays and can be checked after the plane's scene
  // is gone.
  ASSERT_TRUE(engine::SceneManager::LoadScene("PlaneLevel", engine::LoadSceneMode::Additive).IsValid());
  auto* plane = engine::GameObject::Find("Plane")->GetComponent<Warplane>();
  plane->StartFly();
  // 0.7 s lies between the start of the bombing at about 0.5 s and the collapse at 1 s.
  level.runner.Frames(70, kDt);  // bombing
  ASSERT_TRUE(plane->fireSequence.IsAlive());
  engine::SceneManager::UnloadSceneAsync("PlaneLevel");
  // The unload is asynchronous, so it gets a few frames to finish before the plane is looked for.
  level.runner.Frames(3, kDt);
  EXPECT_EQ(engine::GameObject::Find("Plane"), nullptr);
  EXPECT_FALSE(level.Collapsed());
  EXPECT_FALSE(level.play->IsWin());
}

}  // namespace
