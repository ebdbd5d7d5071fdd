// The model-preview rig: what SetRenderTarget moves and switches, and a previewed model that
// its screen destroys.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/Runner.h"
#include "screens/RenderTargetManager.h"

namespace {

// Wires a preview rig to a camera and a root, then follows one model through show, hide and
// destruction. The rig wakes only once both references are set, and its camera then draws into the
// rig's texture. Hiding switches the camera off but keeps the target, so the stored reference has
// to turn null by itself when the model's owner destroys it.
TEST(RenderTarget, ShowsAModelUnderItsRootAndForgetsADestroyedOne) {
  engine::testing::Runner runner;
  engine::GameObject* rig = engine::GameObject::Create("Rig");
  rig->SetActive(false);
  engine::GameObject* camera = engine::GameObject::Create("PreviewCamera");
  camera->AddComponent<engine::Camera>();
  engine::GameObject* root = engine::GameObject::Create("PreviewRoot");
  auto* preview = rig->AddComponent<Korvane::RenderTargetManager>();
  preview->TargetCamera = camera;
  preview->TargetObjectRoot = &root->transform();
  rig->SetActive(true);
  EXPECT_EQ(camera->GetComponent<engine::Camera>()->targetTexture, preview->RenderTargetTexture);

  preview->SetRenderTarget(nullptr, true);
  EXPECT_FALSE(camera->activeSelf());

  engine::GameObject* model = engine::GameObject::Create("Model");
  model->transform().set_localPosition({0, 0, 1.25f});
  preview->SetRenderTarget(model, true);
  EXPECT_EQ(model->transform().parent(), &root->transform());
  EXPECT_EQ(model->transform().localPosition(), (engine::Vector3{0, 0, 1.25f})) << "local placement kept";
  EXPECT_TRUE(camera->activeSelf());

  preview->DoHide();
  EXPECT_FALSE(camera->activeSelf());
  EXPECT_EQ(preview->TargetObject.get(), model);
  // The rig is not told of this. The frame that follows lets the destruction take effect before
  // the reference is read.
  engine::Destroy(model);
  runner.Frame();
  EXPECT_EQ(preview->TargetObject.get(), nullptr);
}

}  // namespace
