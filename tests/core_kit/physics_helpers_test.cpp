/*
 * Exercises the physics query helpers against a small row of boxes, together with their user data,
 * transform, random seed and audio helpers. The fixture places two solid boxes and one trigger
 * along the z axis, and the queries write into arrays supplied by the test and return how many
 * entries they filled. User data and flags are stored on a component attached to the queried
 * object. The remaining tests need no boxes and create their own runner.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/kit/ColliderEx.h"
#include "core/kit/PhysicsQueryEx.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/system/RandomSource.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::RaycastHit;
using engine::Ref;
using engine::Vector3;
using Korvane::PhysicsQueryEx;

namespace {

BoxCollider* Block(const char* name, Vector3 pos, bool trigger) {
  GameObject* go = GameObject::Create(name);
  go->transform().set_position(pos);
  auto* box = go->AddComponent<BoxCollider>();
  box->set_isTrigger(trigger);
  return box;
}

class PhysicsHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The boxes stand at z = 2, 4 and 6, so a ray along +z crosses all three, and a sphere of
    // radius 2 around z = 4 reaches them as well.
    Block("solidA", {0, 0, 2}, false);
    Block("zone", {0, 0, 4}, true);
    Block("solidB", {0, 0, 6}, false);
  }
  engine::testing::Runner runner;
};

}  // namespace

TEST_F(PhysicsHelpers, ShapeMaskPicksSolidsTriggersAllOrNothing) {
  struct Case {
    int shapeMask;
    int overlaps;
    // The mask is matched as a whole value: 1 selects solids, 2 triggers and 3 both. 7 contains
    // the same two bits but selects nothing, just like 0.
    int rayHits;
  } cases[] = {{1, 2, 2}, {2, 1, 1}, {3, 3, 3}, {0, 0, 0}, {7, 0, 0}};
  std::array<Ref<Collider>, 8> colliders;
  std::array<RaycastHit, 8> hits;
  for (const Case& c : cases) {
    EXPECT_EQ(PhysicsQueryEx::OverlapSphereMasking(colliders, {0, 0, 4}, 2.0f, -1, c.shapeMask),
              c.overlaps) << c.shapeMask;
    EXPECT_EQ(PhysicsQueryEx::RaycastAllMasking(hits, {0, 0, 0}, {0, 0, 1}, 100, -1, c.shapeMask,
                                                false), c.rayHits) << c.shapeMask;
  }
  // An assertion, because the next lines dereference the first hit. The ray enters through a face
  // whose normal points back along it, so the dot product is negative.
  ASSERT_EQ(PhysicsQueryEx::RaycastAllMasking(hits, {0, 0, 0}, {0, 0, 1}, 100, -1, 1, true), 2);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "solidA");
  EXPECT_LT(Vector3::Dot(hits[0].normal, {0, 0, 1}), 0) << "front-facing hits pass either way";
  EXPECT_EQ(PhysicsQueryEx::resultsCollider()[0]->gameObject().name(), "solidA")
      << "the shared buffer keeps the last query's results";
}

TEST_F(PhysicsHelpers, MissingOrShortOutputsAreHandled) {
  EXPECT_EQ(PhysicsQueryEx::OverlapSphereMasking({}, {0, 0, 4}, 2.0f, -1, 3), 0);
  EXPECT_EQ(PhysicsQueryEx::RaycastAllMasking({}, {0, 0, 0}, {0, 0, 1}, 100, -1, 3, false), 0);
  engine::testing::LogCapture cap;
  std::array<Ref<Collider>, 2> two;
  // Three colliders match but only two fit: the return value is the number written, not the number
  // found, and the shortfall is logged.
  EXPECT_EQ(PhysicsQueryEx::OverlapSphereMasking(two, {0, 0, 4}, 2.0f, -1, 3), 2);
  EXPECT_TRUE(cap.Contains("too short"));
  EXPECT_EQ(two[0]->gameObject().name(), "solidA");
}

TEST_F(PhysicsHelpers, UserDataAndFlagsLiveOnAnAddedComponent) {
  Collider* c = GameObject::Find("zone")->GetComponent<Collider>();
  // Even this read attaches a ColliderEx, with an empty value, so reading is not free of side
  // effects on the object.
  EXPECT_FALSE(PhysicsQueryEx::GetUserData(c).has_value());
  EXPECT_NE(c->GetComponent<Korvane::ColliderEx>(), nullptr) << "a read adds it";
  // Wrapped in std::string on purpose: a bare literal would be stored as a const char*, and the
  // any_cast below would throw.
  PhysicsQueryEx::SetUserData(c, std::string("crate"));
  PhysicsQueryEx::SetUserFlags(c, 0x5u);
  EXPECT_EQ(std::any_cast<std::string>(PhysicsQueryEx::GetUserData(c)), "crate");
  EXPECT_EQ(PhysicsQueryEx::GetUserFlags(c), 0x5u);
  EXPECT_EQ(PhysicsQueryEx::GetUserFlags(nullptr), 0u);
  auto* rb = GameObject::Find("solidB")->AddComponent<engine::Rigidbody>();
  PhysicsQueryEx::SetUserData(rb, 7);
  EXPECT_EQ(std::any_cast<int>(PhysicsQueryEx::GetUserData(rb)), 7);
}

// The local pose survives and the world pose moves: local x = 1 under a parent at x = 10 with
// scale 2 ends at 10 + 2 x 1 = 12. Keeping the world pose would have changed local x to -4.5.
TEST_F(PhysicsHelpers, SetParentKeepLocalKeepsTheLocalPose) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().set_position({10, 0, 0});
  parent->transform().set_localScale({2, 2, 2});
  GameObject* child = GameObject::Create("child");
  child->transform().set_localPosition({1, 2, 3});
  child->transform().set_localEulerAngles({0, 90, 0});
  PhysicsQueryEx::SetParentKeepLocal(child->transform(), &parent->transform());
  EXPECT_EQ(child->transform().parent(), &parent->transform());
  Vector3 p = child->transform().localPosition();
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.z, 3, 1e-5f);
  EXPECT_NEAR(child->transform().localEulerAngles().y, 90, 1e-3f);
  EXPECT_NEAR(child->transform().position().x, 12, 1e-4f);
  Vector3 pos;
  engine::Quaternion rot;
  PhysicsQueryEx::SetPositionRotation(child->transform(), {0, 1, 0}, {});
  PhysicsQueryEx::GetPositionRotation(child->transform(), pos, rot);
  EXPECT_NEAR(pos.y, 1, 1e-5f);
}

namespace {

TEST(PhysicsQueryExExtras, RandomSeedSeedsTheEnginesGeneratorAndIsKept) {
  engine::testing::Runner runner;
  EXPECT_EQ(PhysicsQueryEx::RandomSeed(), 0);
  PhysicsQueryEx::SetRandomSeed(1234);
  EXPECT_EQ(PhysicsQueryEx::RandomSeed(), 1234);
  // Eight draws from a large range make an accidental match between the two sequences practically
  // impossible.
  std::array<int, 8> first{};
  for (int& v : first) v = engine::Random::Range(0, 1000000);
  PhysicsQueryEx::SetRandomSeed(1234);
  std::array<int, 8> again{};
  for (int& v : again) v = engine::Random::Range(0, 1000000);
  EXPECT_EQ(first, again) << "the same seed repeats the sequence";
  EXPECT_TRUE(PhysicsQueryEx::RebuildStateForEverythingIncremental(nullptr, 3));
}

TEST(PhysicsQueryExExtras, PlayWithLogNamesTheSourceAndPlaysIt) {
  engine::testing::Runner runner;
  // Has to precede the load, which looks up the clip by a path relative to this folder.
  engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
  auto* source = GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  source->clip = engine::Resources::Load<const engine::AudioClip>("Sounds/coin");
  ASSERT_TRUE(source->clip);
  engine::testing::LogCapture cap;
  PhysicsQueryEx::PlayWithLog(source);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "AudioSource: Speaker"));
  EXPECT_TRUE(source->isPlaying());
  // Stops the first playback so that the later isPlaying check can only be met by the delayed one.
  // The delay is given in samples, and 44100 of them make one second at 44.1 kHz.
  source->Stop();
  PhysicsQueryEx::PlayWithLog(source, 44100);
  EXPECT_EQ(cap.Count("AudioSource: Speaker"), 2);
  EXPECT_TRUE(source->isPlaying()) << "scheduled a second later";
  // A null source is reported as a warning instead of being dereferenced.
  PhysicsQueryEx::PlayWithLog(nullptr);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "AudioSource: none to play"));
}

}  // namespace
