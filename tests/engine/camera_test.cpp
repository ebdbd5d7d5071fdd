/*
 * Virtual cameras compete by priority, and the director moves the one real camera to the winner's
 * pose, by a blend or a cut. Each test builds a scene with a main camera, adds virtual cameras,
 * runs frames of fixed length and then reads the main camera's transform. The choice of the live
 * camera can be asked for at once, but the main camera follows only when a frame runs. Follow and
 * extension components on a virtual camera change its pose before it reaches the main camera.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/CameraDirector.h"
#include "engine/camera/CameraExtension.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/testing/Runner.h"
#include "vector_expect.h"

using namespace engine;
using engine::testing::Runner;

namespace {

// Ten of these frames make up the one-second blend used below, so five of them reach its middle.
constexpr double kFrame = 0.1;

// The runner is a member, so it exists before the constructor body creates the main camera. The
// raw pointers are only for looking things up; nothing here deletes them.
struct CameraScene {
  Runner run;
  Camera* main;
  CameraScene() {
    GameObject* go = GameObject::Create("Main Camera");
    go->set_tag("MainCamera");
    main = go->AddComponent<Camera>();
  }
  // The camera is already active when its priority is assigned, so the order of Add calls is also
  // the order of activation that settles ties.
  VirtualCamera* Add(const char* name, int priority, Vector3 at = {}, float yaw = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    auto* v = go->AddComponent<VirtualCamera>();
    v->priority = priority;
    return v;
  }
  CameraDirector& director() { return CameraDirector::Get(); }
};

TEST(VirtualCameraTest, LiveIsTheHighestPriorityThenTheMostRecentlyActivated) {
  CameraScene s;
  VirtualCamera* a = s.Add("A", 10);
  VirtualCamera* b = s.Add("B", 20);
  VirtualCamera* c = s.Add("C", 20);
  EXPECT_EQ(s.director().LiveCamera(), c);
  c->gameObject().SetActive(false);
  EXPECT_EQ(s.director().LiveCamera(), b);
  c->gameObject().SetActive(true);  // shown again: the newest of the two 20s
  EXPECT_EQ(s.director().LiveCamera(), c);
  // Toggling the component counts as a fresh activation, just as toggling the whole object did for
  // c, so b now wins the tie at 20.
  b->set_enabled(false);
  b->set_enabled(true);
  EXPECT_EQ(s.director().LiveCamera(), b);
  a->priority = 30;  // priorities are read every frame
  EXPECT_EQ(s.director().LiveCamera(), a);
  s.run.Frame(kFrame);
  EXPECT_TRUE(a->IsLive());
  EXPECT_FALSE(b->IsLive());
}

TEST(VirtualCameraTest, BlendPassesTheMidPointAndCutsGoStraightThere) {
  CameraScene s;
  s.director().defaultBlendSeconds = 1.0f;
  s.director().blendEase = Ease::Linear;
  VirtualCamera* a = s.Add("A", 10, {0, 0, 0}, 0);
  a->fieldOfView = 40;
  // The first live camera has nothing to blend from, so one frame takes over its whole state in
  // spite of the one-second default.
  s.run.Frame(kFrame);
  ExpectNear(s.main->transform().position(), {0, 0, 0});
  EXPECT_FLOAT_EQ(s.main->fieldOfView, 40);

  VirtualCamera* b = s.Add("B", 20, {10, 0, 0}, 90);
  b->fieldOfView = 60;
  // Half a second into a linear one-second blend everything is half way: x = 5, yaw = 45 and field
  // of view (40 + 60) / 2 = 50.
  s.run.Frames(5, kFrame);
  EXPECT_TRUE(s.director().IsBlending());
  ExpectNear(s.main->transform().position(), {5, 0, 0});
  EXPECT_NEAR(Quaternion::Angle(s.main->transform().rotation(), Quaternion::Euler(0, 45, 0)), 0, 0.1f);
  EXPECT_NEAR(s.main->fieldOfView, 50, 1e-3f);
  s.run.Frames(5, kFrame);
  EXPECT_FALSE(s.director().IsBlending());
  ExpectNear(s.main->transform().position(), {10, 0, 0});

  VirtualCamera* c = s.Add("C", 30, {0, 7, 0});
  // The incoming camera's own blend time wins over the director's default of one second.
  c->blendIn = 0;  // a cut
  s.run.Frame(kFrame);
  ExpectNear(s.main->transform().position(), {0, 7, 0});
  EXPECT_FALSE(s.director().IsBlending());
}

TEST(VirtualCameraTest, FollowOffsetBindingAndLookAtATargetGroup) {
  CameraScene s;
  GameObject* car = GameObject::Create("car");
  car->transform().SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
  GameObject* giant = GameObject::Create("giant");
  giant->transform().set_position({5, 0, 30});

  GameObject* groupGo = GameObject::Create("group");
  auto* group = groupGo->AddComponent<CameraTargetGroup>();
  // The group sits at the weighted mean of its targets. With weights 1 and 3, z is (1 * 30 + 3 *
  // 0) / 4 = 7.5.
  group->targets = {{&giant->transform(), 1, 1}, {&car->transform(), 3, 1}};

  VirtualCamera* v = s.Add("Normal", 10);
  auto* follow = v->gameObject().AddComponent<CameraFollow>();
  follow->followOffset = {0, 2, -6};
  v->follow = &car->transform();
  v->lookAt = &groupGo->transform();
  s.run.Frame(kFrame);
  // Target-local: behind the car is -x once it faces +x.
  ExpectNear(s.main->transform().position(), {-1, 2, 0});
  ExpectNear(groupGo->transform().position(), {5, 0, 7.5f});
  // The aim must use the group position worked out in this same frame, so the group has to be
  // updated before the camera aims.
  Vector3 towards = (Vector3{5, 0, 7.5f} - Vector3{-1, 2, 0}).Normalized();
  ExpectNear(s.main->transform().forward(), towards);

  // In world space the offset is added without the car's rotation: (5, 0, 0) + (0, 2, -6).
  follow->bindingMode = FollowBinding::WorldSpace;
  s.run.Frame(kFrame);
  ExpectNear(s.main->transform().position(), {5, 2, -6});
}

TEST(VirtualCameraTest, ExtensionsSeeEveryStageAndTheirChangeReachesTheMainCamera) {
  struct FloorAtTen : CameraExtension {
    std::vector<CameraStage> stages;
    float lastDelta = 0;
    void PostPipelineStage(VirtualCamera&, CameraStage stage, CameraState& state, float dt) override {
      stages.push_back(stage);
      lastDelta = dt;
      // Only the last stage raises the height, so the expected y = 10 shows that the state is
      // still read after Finalize.
      if (stage == CameraStage::Finalize) state.rawPosition.y = std::max(state.rawPosition.y, 10.0f);
    }
  };
  CameraScene s;
  VirtualCamera* v = s.Add("V", 10, {1, 2, 3});
  auto* ext = v->gameObject().AddComponent<FloorAtTen>();
  Time::set_timeScale(0.5f);
  s.run.Frame(kFrame);
  EXPECT_EQ(ext->stages, (std::vector<CameraStage>{CameraStage::Body, CameraStage::Aim,
                                                   CameraStage::Noise, CameraStage::Finalize}));
  EXPECT_NEAR(ext->lastDelta, 0.05f, 1e-6f);  // the scaled frame time
  ExpectNear(s.main->transform().position(), {1, 10, 3});
  ext->set_enabled(false);
  // The start position is set again, so the check holds whether or not the raised height was
  // written back to this transform.
  v->transform().set_position({1, 2, 3});
  s.run.Frame(kFrame);
  ExpectNear(s.main->transform().position(), {1, 2, 3});
}

}  // namespace
