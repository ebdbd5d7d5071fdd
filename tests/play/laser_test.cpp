// The laser beam: where it ends, its sparks, its texture scales and its switch-off.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Runner.h"
#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "play/AssembleItemBase.h"
#include "play/PlayerAssembleItemSystem.h"
#include "play/PlayerLogic.h"
#include "play/ProjectLayers.h"
#include "play/ReceiveLaserDamageTrigger.h"
#include "play/Zeph_Laser.h"
#include "tests/engine/vector_expect.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Steps a beam in a small scene and checks what one frame leaves on its line, hit effect, particle
// systems and texture scales. Each test builds its own LaserScene, may put colliders in the beam's
// way and then calls the runner's Frame, because the beam's results are read only after a step.
// The expected numbers follow from the lengths and the offset set in the scene's constructor, so
// changing those means recalculating the expectations.
constexpr double kStep = 0.02;

// A beam at the origin along +z, 20 long, its line switched off until the beam's first step.
struct LaserScene {
  // Declared first, so it is constructed before the constructor body creates objects and destroyed
  // after the other members.
  engine::testing::Runner runner;
  Zeph_Laser* laser = nullptr;
  engine::LineRenderer* line = nullptr;
  engine::ParticleSystem* glow = nullptr;   // on the beam itself
  engine::ParticleSystem* sparks = nullptr;  // under the hit effect

  LaserScene() {
    GameObject* beam = GameObject::Create("Laser");
    // Held inactive until the hit effect and lengths are set, so the laser first becomes active
    // with complete settings.
    beam->SetActive(false);
    line = beam->AddComponent<engine::LineRenderer>();
    line->set_sharedMaterial(std::make_shared<engine::Material>("Laser"));
    line->set_enabled(false);
    glow = beam->AddComponent<engine::ParticleSystem>();
    glow->playOnAwake = false;
    GameObject* hit = GameObject::Create("Hit");
    hit->transform().SetParent(&beam->transform(), false);
    sparks = hit->AddComponent<engine::ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->looping = true;
    laser = beam->AddComponent<Zeph_Laser>();
    laser->HitEffect = hit;
    // Pulls the effect back from the surface: a road at z = 8 puts it at 8 - 0.25 = 7.75.
    laser->HitOffset = 0.25f;
    laser->MaxLength = 20;
    // The two texture lengths multiply the beam's length to give Length.x and Length.z: a 20 long
    // beam gives 2 * 20 = 40 and 0.5 * 20 = 10.
    laser->MainTextureLength = 2;
    laser->NoiseTextureLength = 0.5f;
    beam->SetActive(true);
  }

  // A road slab whose near face lies `z` ahead of the beam.
  void Road(float z) {
    GameObject* road = GameObject::Create("Road");
    road->set_layer(ProjectLayers::Road);
    // The box is 1 deep and centred on its object, so the extra 0.5 puts its near face at z.
    road->transform().set_position({0, 0, z + 0.5f});
    road->AddComponent<engine::BoxCollider>()->set_size({4, 4, 1});
  }

  // Reads from the renderer's material(), while the constructor handed the material in through
  // set_sharedMaterial().
  engine::Vector2 Scale(const char* prop) const { return line->material()->GetTexture(prop)->scale; }
};

TEST(LaserTest, ABeamThatHitsNothingIsExactlyMaxLengthAndItsSparksStop) {
  LaserScene s;
  // Started by hand, since playOnAwake is off; otherwise the check that a miss stops the sparks
  // would pass without the beam doing anything.
  s.sparks->Play();
  s.runner.Frame(kStep);
  EXPECT_EQ(s.line->GetPosition(0), Vector3{});
  EXPECT_EQ(s.line->GetPosition(1), (Vector3{0, 0, 20}));
  // With no surface there is no offset: the effect sits at 20, not at 19.75.
  ExpectNear(s.laser->HitEffect->transform().position(), {0, 0, 20});
  EXPECT_FALSE(s.sparks->isPlaying());
  EXPECT_FALSE(s.glow->isPlaying());
  EXPECT_FLOAT_EQ(s.laser->Length.x, 40);
  EXPECT_FLOAT_EQ(s.laser->Length.z, 10);
  EXPECT_TRUE(s.line->enabled()) << "visible from its first step";
}

TEST(LaserTest, ABeamEndsOnTheRoadWithItsEffectsPlayingAndTheTextureFollowsOneStepLate) {
  LaserScene s;
  s.Road(8);
  s.runner.Frame(kStep);
  ExpectNear(s.line->GetPosition(1), {0, 0, 8});
  // Off the surface along its normal.
  ExpectNear(s.laser->HitEffect->transform().position(), {0, 0, 7.75f});
  EXPECT_TRUE(s.sparks->isPlaying());
  EXPECT_TRUE(s.glow->isPlaying());
  // The beam now measures 8, so the values are 2 * 8 = 16 and 0.5 * 8 = 4.
  EXPECT_NEAR(s.laser->Length.x, 16, 1e-3f);
  EXPECT_NEAR(s.laser->Length.z, 4, 1e-3f);
  // The material got the scales measured before this step.
  EXPECT_EQ(s.Scale("_MainTex"), (engine::Vector2{1, 1}));
  EXPECT_EQ(s.Scale("_Noise"), (engine::Vector2{1, 1}));
  // The second step hands the material the 16 and 4 measured in the first. Only x is scaled by the
  // length; y stays 1.
  s.runner.Frame(kStep);
  EXPECT_NEAR(s.Scale("_MainTex").x, 16, 1e-3f);
  EXPECT_EQ(s.Scale("_MainTex").y, 1);
  EXPECT_NEAR(s.Scale("_Noise").x, 4, 1e-3f);
}

TEST(LaserTest, TheCarsMarkerIsHurtOnEveryStepOutsideItsProtectionAndOtherCollidersAreNot) {
  LaserScene s;
  auto* root = GameObject::Create("Services")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
  // The component is disabled, but its config manager is still there to be set on the next line.
  root->set_enabled(false);
  root->GameConfigMgr->SetEnablePlayerAssemble(true);
  GameObject* car = GameObject::Create("Car");
  car->transform().set_position({0, 0, 6});
  auto* items = car->AddComponent<PlayerAssembleItemSystem>();
  auto* player = car->AddComponent<PlayerLogic>();
  // Three items give three countable hits: each hit that gets through lowers the count by one.
  for (size_t slot = 0; slot < 3; ++slot)
    items->currentAssembleItems[slot] = GameObject::Create("Shield")->AddComponent<AssembleItemBase>();
  // The hull on the attack layer, without the marker: the beam stops on it and does nothing.
  GameObject* hull = GameObject::Create("Hull");
  // The hull sits at the car's position, z = 6, and is 2 deep, so its near face and the beam's end
  // are at z = 5.
  hull->transform().SetParent(&car->transform(), false);
  hull->set_layer(ProjectLayers::ReceiveEnemyAttack);
  hull->AddComponent<engine::BoxCollider>()->set_size({2, 2, 2});
  s.runner.Frame(kStep);
  ExpectNear(s.line->GetPosition(1), {0, 0, 5});
  EXPECT_EQ(items->GetCurrentAssembleCount(), 3);

  // The marker is the only change from the step before, so the lost item is due to it and not to
  // the layer.
  hull->AddComponent<ReceiveLaserDamageTrigger>();
  s.runner.Frame(kStep);
  EXPECT_EQ(items->GetCurrentAssembleCount(), 2) << "a hit costs an item and starts the protection";
  // Two further steps with the beam still on the hull must cost nothing while the protection from
  // the first hit lasts.
  s.runner.Frame(kStep);
  s.runner.Frame(kStep);
  EXPECT_EQ(items->GetCurrentAssembleCount(), 2) << "no damage while protected";
  // Ends the protection by hand instead of waiting it out, so that a single step is enough to show
  // the next hit.
  player->isDamageProtectionCD = false;
  s.runner.Frame(kStep);
  EXPECT_EQ(items->GetCurrentAssembleCount(), 1);
  player->isDamageProtectionCD = false;
  s.runner.Frame(kStep);
  EXPECT_EQ(items->GetCurrentAssembleCount(), 0) << "again on the very next unprotected step";
  // The third hit takes the last item, not the car: 3, 2, 1, 0 items and still alive.
  EXPECT_FALSE(player->died);
}

TEST(LaserTest, AfterDisablePrepareTheBeamStaysOffAndStill) {
  LaserScene s;
  s.Road(8);
  // This step gets the line and both particle systems going, so that there is something for
  // DisablePrepare to switch off.
  s.runner.Frame(kStep);
  ASSERT_TRUE(s.glow->isPlaying());
  s.laser->DisablePrepare();
  EXPECT_FALSE(s.line->enabled());
  EXPECT_FALSE(s.glow->isPlaying());
  EXPECT_FALSE(s.sparks->isPlaying());
  // Moving the beam exposes any later update: a running beam would carry the line's start to z =
  // -5, but it has to stay at the origin.
  s.laser->transform().set_position({0, 0, -5});
  s.runner.Frame(kStep);
  EXPECT_FALSE(s.line->enabled());
  ExpectNear(s.line->GetPosition(0), {}, 1e-6f);
}

}  // namespace
