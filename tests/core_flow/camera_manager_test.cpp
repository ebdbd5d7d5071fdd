/*
 * Checks that the first CameraManager becomes the shared instance, records its own camera, object
 * and transform, and moves to the scene that survives loads, while a later one gives way.
 */
#include <gtest/gtest.h>

#include "core/flow/CameraManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/testing/Runner.h"

using engine::Camera;
using engine::GameObject;
using Korvane::CameraManager;

namespace {

// The Camera is added before the CameraManager, which holds it as Main without a frame having run.
GameObject* LevelCamera(const char* name) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<Camera>();
  go->AddComponent<CameraManager>();
  return go;
}

TEST(CameraManagerTest, TheFirstLevelCameraStaysTheMainCameraForGood) {
  engine::testing::Runner run;
  GameObject* first = LevelCamera("Camera_game");
  CameraManager* m = CameraManager::instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Main.get(), first->GetComponent<Camera>());
  EXPECT_EQ(m->MainCameraObject.get(), first);
  EXPECT_EQ(m->MainCameraTransform.get(), &first->transform());
  EXPECT_EQ(first->scene(), engine::Runtime::kDontDestroyOnLoadScene);

  // The next level brings its own camera rig: it removes itself and the first one stays.
  engine::Ref<GameObject> second = LevelCamera("Camera_game");
  // The removal is checked after a frame. A Ref tests false once its object is gone, where a raw
  // pointer would dangle.
  run.Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(CameraManager::instance(), m);
}

}  // namespace
