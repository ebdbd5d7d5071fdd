// The facilities as a player sees them: a crate cut into pieces with cross-section faces,
// seen through a virtual camera, and a laser line with a tiled texture.

#include <gtest/gtest.h>

#include <cstdio>

#include "WindowFixture.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/slicing/MeshSlicer.h"

using namespace engine;

namespace {

// An n x 1 image that starts with a and alternates with b, stored as four bytes per texel.
std::shared_ptr<Texture2D> Stripes(Color a, Color b, int n) {
  auto t = std::make_shared<Texture2D>();
  t->width = n;
  t->height = 1;
  t->name = "stripes";
  for (int i = 0; i < n; ++i) {
    Color32 c = Color32::FromColor(i % 2 ? b : a);
    t->pixels.insert(t->pixels.end(), {c.r, c.g, c.b, c.a});
  }
  return t;
}

}  // namespace

TEST_F(WindowTest, SlicedCrateThroughAVirtualCameraAndATexturedBeam) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->set_tag("MainCamera");
  camGo->transform().set_position({0, 50, 50});  // far off: the virtual camera places it
  camGo->AddComponent<Camera>();
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().set_rotation(Quaternion::Euler(50, 30, 0));
  sun->AddComponent<Light>()->intensity = 0.8f;
  RenderSettings::Get().ambientLight = {0.45f, 0.45f, 0.45f, 1};

  GameObject* crate = GameObject::Create("crate");
  // A unit cube scaled by 3 and centred at 1.5 stands on y = 0 and reaches y = 3.
  crate->transform().set_position({0, 1.5f, 0});
  crate->transform().set_localScale({3, 3, 3});
  crate->AddComponent<MeshFilter>()->sharedMesh = CreateCubeMesh({1, 1, 1}, {0.55f, 0.35f, 0.15f, 1});
  crate->AddComponent<MeshRenderer>()->set_sharedMaterial(std::make_shared<Material>("Toon/Lit"));
  // Unlit, so the cut faces keep this exact colour whatever their angle to the sun, and the
  // picture can be searched for it with a small tolerance.
  auto cut = std::make_shared<Material>("Unlit/Color");
  Color cutColor{1.0f, 0.85f, 0.1f, 1};
  cut->set_color(cutColor);
  auto* slicer = crate->AddComponent<MeshSlicer>();
  // A fixed seed keeps the pieces, and so the pixel counts below, repeatable.
  slicer->seed = 99;
  std::vector<GameObject*> parts = slicer->Slice(16, cut);
  ASSERT_EQ(parts.size(), 16u);
  // Burst apart a little so the cut faces show.
  Vector3 centre = crate->transform().position();
  // Scales a piece's offset from the crate's centre: one sitting 0.5 away ends up 0.8 away. The
  // crate object itself stays where it was, since the virtual camera and the expected position
  // below still read its transform.
  for (GameObject* p : parts)
    p->transform().set_position(centre + (p->transform().position() - centre) * 1.6f);

  GameObject* vcGo = GameObject::Create("CM Crate");
  auto* vcam = vcGo->AddComponent<VirtualCamera>();
  vcam->follow = &crate->transform();
  vcam->lookAt = &crate->transform();
  vcam->fieldOfView = 50;
  vcGo->AddComponent<CameraFollow>()->followOffset = {6, 5, -9};

  GameObject* beam = GameObject::Create("beam");
  auto* line = beam->AddComponent<LineRenderer>();
  line->positions = {{-5, 0.2f, -3}, {5, 4.5f, -3}};
  line->startWidth = 0.35f;
  auto laser = std::make_shared<Material>("Laser");
  // One red and one white texel, repeated eight times by the texture scale, ask for 16 alternating
  // bands along the beam.
  laser->SetTexture("_MainTex", Stripes({1, 0.1f, 0.1f, 1}, {1, 1, 1, 1}, 2));
  laser->SetTextureScale("_MainTex", {8, 1});
  laser->SetFloat("_MainScroll", -1.5f);
  line->set_sharedMaterial(laser);

  // The main camera is placed during this frame, so its position may be read only afterwards.
  std::vector<std::uint8_t> picture = Shoot();
  // (0, 1.5, 0) plus the follow offset gives (6, 6.5, -9), far from the (0, 50, 50) the camera
  // started at.
  Vector3 expected = crate->transform().position() + Vector3{6, 5, -9};
  Vector3 at = camGo->transform().position();
  EXPECT_NEAR((at - expected).Magnitude(), 0.0f, 1e-3f) << "the virtual camera drives the main camera";
  EXPECT_GT(CountNear(picture, cutColor, 4), 3000) << "cut faces in the cross-section colour";
  EXPECT_GT(CountNear(picture, {1, 0.1f, 0.1f, 1}, 8), 300) << "the beam's red stripes";
  EXPECT_GT(CountNear(picture, {1, 1, 1, 1}, 8), 300) << "the beam's white stripes";

  // The stripes scroll along the beam; nothing else moves.
  runner_.Frames(10);
  std::vector<std::uint8_t> later = Shoot();
  int changed = 0;
  // Green is the channel that tells the stripes apart: about 26 in the red ones and 255 in the
  // white ones, while red is full in both. A pixel that changes stripe moves by about 229, well
  // over the limit of 40.
  for (size_t i = 0; i + 3 < picture.size(); i += 4)
    if (std::abs(picture[i + 1] - later[i + 1]) > 40) ++changed;
  EXPECT_GT(changed, 500);

  // The folder is not removed at the end, so the printed path can still be opened after the run.
  auto dir = TestTempDir("facilities");
  std::string path = (dir / "sliced_crate.png").string();
  ASSERT_TRUE(platform_->SaveScreenshot(path));
  std::printf("picture: %s\n", path.c_str());
}
