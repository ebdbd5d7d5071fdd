/*
 * Draws small scenes in a hidden window and judges the renderer by counting pixels of known
 * colours in the picture read back. The helpers build a camera, cubes and a sun, and Shoot then
 * runs one frame and returns its pixels. Scene and render settings are changed between shots, so a
 * change shows up in the next picture. Some tests also ask the backend how many meshes or render
 * targets it still holds, which ties GPU memory to the lifetime of the engine's objects.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "WindowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/LogCapture.h"

using namespace engine;

namespace {

// The default position is 10 units in front of the origin on negative z, looking along positive z
// at whatever stands there.
Camera* MakeCamera(Vector3 at = {0, 0, -10}) {
  GameObject* go = GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform().set_position(at);
  return go->AddComponent<Camera>();
}

// Each call makes its own mesh and material, so two cubes share no buffers unless a test makes
// them; the resident mesh counts rely on this.
GameObject* MakeCube(Vector3 at, Color color, Vector3 size = {3, 3, 3}) {
  GameObject* go = GameObject::Create("cube");
  go->transform().set_position(at);
  go->AddComponent<MeshFilter>()->sharedMesh = CreateCubeMesh(size, color);
  go->AddComponent<MeshRenderer>()->set_sharedMaterial(std::make_shared<Material>("Toon/Lit"));
  return go;
}

// Steep and dim enough that lit faces stay below white.
void MakeSun() {
  GameObject* go = GameObject::Create("Sun");
  go->transform().set_rotation(Quaternion::Euler(60, 0, 0));
  go->AddComponent<Light>()->intensity = 0.5f;
}

}  // namespace

TEST_F(WindowTest, SimpleSceneShowsSkyAndLitGeometryAndSavesAsPng) {
  MakeCamera();
  MakeSun();
  MakeCube({0, 0, 0}, Color::red());
  std::vector<std::uint8_t> picture = Shoot();
  // 540 x 960 pixels at four bytes each.
  ASSERT_EQ(picture.size(), 540u * 960u * 4u);
  Color sky = RenderSettings::Get().skyColor;
  EXPECT_GT(CountNear(picture, sky), 540 * 960 / 2) << "the sky fills most of the view";
  EXPECT_GT(CountDominant(picture, 0), 2000) << "the red cube is visible";

  auto dir = TestTempDir("window_test");
  std::string path = (dir / "simple_scene.png").string();
  ASSERT_TRUE(platform_->SaveScreenshot(path));
  auto loaded = PngFile::Load(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width, 540);
  EXPECT_EQ(loaded->height, 960);
  // PNG is lossless and no frame runs between the shot and the screenshot, so the pixels must
  // match exactly, row order included.
  EXPECT_EQ(loaded->pixels, picture);
}

TEST_F(WindowTest, LightingShadesFacesAndFogTintsDistantGeometry) {
  MakeCamera({0, 6, -10});
  // Pitched down 30 degrees, the view drops 10 * tan 30 = 5.8 over the 10 units to the cube, so
  // from height 6 it points almost at the cube's centre.
  GameObject::Find("Main Camera")->transform().set_rotation(Quaternion::Euler(30, 0, 0));
  MakeSun();
  MakeCube({0, 0, 0}, Color::white(), {4, 4, 4});
  std::vector<std::uint8_t> lit = Shoot();
  // The top faces the light more than the front: ambient 0.4 plus 0.5 * cos of the angle.
  EXPECT_GT(CountNear(lit, Color{0.83f, 0.83f, 0.83f, 1}, 4), 1000) << "top";
  // The sun is pitched 60 degrees. The top gets 0.4 + 0.5 * cos 30 = 0.83 and the front gets 0.4 +
  // 0.5 * cos 60 = 0.65.
  EXPECT_GT(CountNear(lit, Color{0.65f, 0.65f, 0.65f, 1}, 4), 1000) << "front";

  // A reference to the shared settings, so the edits below take effect at the next Shoot.
  RenderSettingsData& s = RenderSettings::Get();
  s.fog = true;
  s.fogMode = FogMode::Linear;
  s.fogColor = Color::green();
  s.fogStartDistance = 0;
  s.fogEndDistance = 5;  // the cube is farther: fully fogged
  std::vector<std::uint8_t> fogged = Shoot();
  EXPECT_GT(CountNear(fogged, Color::green()), 2000);
  EXPECT_GT(CountNear(fogged, s.skyColor), 540 * 960 / 2) << "the sky is cleared, not fogged";
  s.fogMode = FogMode::ExponentialSquared;
  s.fogDensity = 0.0f;  // no fog at all
  EXPECT_EQ(CountNear(Shoot(), Color::green()), 0);
}

// A ground far larger than the fog's reach: the part under the camera is near and unfogged
// although every corner of the face lies beyond the fog's end.
TEST_F(WindowTest, FogFollowsTheDistanceOfEachPointOfAFace) {
  MakeCamera({0, 3, 0});
  GameObject::Find("Main Camera")->transform().set_rotation(Quaternion::Euler(60, 0, 0));
  MakeSun();
  // The top lies at y = 0 and its corners are about 1414 units away, beyond the fog's end at 400.
  // The centre of the view meets the ground after 3 / sin 60 = 3.5 units, well before the fog
  // starts at 100. Fog worked out at the corners and interpolated would turn the whole face green.
  MakeCube({0, -0.5f, 0}, Color::red(), {2000, 1, 2000});
  RenderSettingsData& s = RenderSettings::Get();
  s.fog = true;
  s.fogMode = FogMode::Linear;
  s.fogColor = Color::green();
  s.fogStartDistance = 100;
  s.fogEndDistance = 400;
  std::vector<std::uint8_t> picture = Shoot();
  EXPECT_GT(CountDominant(picture, 0), 540 * 960 / 4) << "the near ground keeps its own colour";
  EXPECT_LT(CountNear(picture, Color::green()), 540 * 960 / 10);
}

TEST_F(WindowTest, MeshBuffersFollowTheMeshLifetimeAndItsChanges) {
  MakeCamera();
  GameObject* a = MakeCube({-2, 0, 0}, Color::red(), {1, 1, 1});
  GameObject* b = MakeCube({2, 0, 0}, Color::red(), {1, 1, 1});
  GameObject* twin = MakeCube({0, 2, 0}, Color::red(), {1, 1, 1});
  // Three objects now share two meshes. The twin's own mesh is dropped before the first frame, so
  // it never reaches the GPU.
  twin->GetComponent<MeshFilter>()->sharedMesh = b->GetComponent<MeshFilter>()->sharedMesh;
  Shoot();
  EXPECT_EQ(backend().ResidentMeshCount(), 2u);

  Destroy(a);
  Shoot();  // the object goes at the end of this frame
  // The first frame after Destroy still has the object; this second one runs without it, and its
  // buffers are gone afterwards.
  Shoot();
  EXPECT_EQ(backend().ResidentMeshCount(), 1u);
  Destroy(b);
  Shoot();
  Shoot();
  EXPECT_EQ(backend().ResidentMeshCount(), 1u) << "the twin still holds the shared mesh";

  // A changed mesh is uploaded again.
  MeshPtr mesh = twin->GetComponent<MeshFilter>()->sharedMesh;
  // A baseline: with red cubes there is no blue, so blue pixels after the change must come from
  // the new colours.
  EXPECT_EQ(CountDominant(Shoot(), 2), 0);
  // The mesh object and its vertex count stay the same, so the backend has to notice the changed
  // contents.
  mesh->SetColors(std::vector<Color>(mesh->vertices().size(), Color::blue()));
  EXPECT_GT(CountDominant(Shoot(), 2), 100);

  Destroy(twin);
  // The local pointer is an owner as well; while it lives the mesh stays alive and the count could
  // not reach zero.
  mesh.reset();
  Shoot();
  Shoot();
  EXPECT_EQ(backend().ResidentMeshCount(), 0u);
}

TEST_F(WindowTest, LinesAndParticlesAreDrawn) {
  MakeCamera();
  GameObject* laser = GameObject::Create("laser");
  auto* line = laser->AddComponent<LineRenderer>();
  line->set_sharedMaterial(std::make_shared<Material>("Custom/Laser"));
  line->SetPosition(0, {-3, -1, 0});
  line->SetPosition(1, {3, -1, 0});
  line->startWidth = 0.5f;
  line->startColor = Color::red();
  GameObject* sparks = GameObject::Create("sparks");
  sparks->transform().set_position({0, 2, 0});
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->startColor = Color::blue();
  // With no speed and a long lifetime the particles stay at the emitter, and with a zero rate the
  // burst is their one source.
  ps->startSpeed = 0;
  ps->startSize = 1.0f;
  ps->startLifetime = 100;
  ps->burstCount = 5;
  ps->rateOverTime = 0;
  // Removes what was emitted under the default settings before the burst is played again.
  ps->Clear();
  ps->Play();  // again, with these settings
  std::vector<std::uint8_t> picture = Shoot();
  // Replaces the first picture, so the counts are taken after a second frame.
  picture = Shoot();
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_GT(CountDominant(picture, 0), 500) << "the line";
  EXPECT_GT(CountDominant(picture, 2), 500) << "the particles";
}

TEST_F(WindowTest, RenderTexturesAreFramebuffersFreedWithTheTexture) {
  MakeCamera();
  Camera* preview = MakeCamera({0, 0, -5});
  // MakeCamera tags its camera as the main one; the preview must not compete for that role.
  preview->gameObject().set_tag("Untagged");
  preview->clearFlags = CameraClearFlags::SolidColor;
  preview->backgroundColor = Color::green();
  auto texture = std::make_shared<RenderTexture>(64, 32);
  preview->targetTexture = texture;
  std::vector<std::uint8_t> screen = Shoot();
  EXPECT_EQ(CountNear(screen, Color::green()), 0) << "the preview does not draw on screen";
  ASSERT_EQ(backend().ResidentRenderTargetCount(), 1u);
  // The texture's own id is an engine number; the backend maps it to the GL name needed for
  // reading the pixels back.
  GLuint handle = backend().RenderTextureHandle(texture->id());
  ASSERT_NE(handle, 0u);
  std::vector<std::uint8_t> pixels(64 * 32 * 4);
  glBindTexture(GL_TEXTURE_2D, handle);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  // No geometry exists in this scene, so the clear colour must fill all 2048 pixels.
  EXPECT_EQ(CountNear(pixels, Color::green()), 64 * 32);

  // The camera and the local pointer both hold the texture. Both let go here, and the next frame
  // frees the framebuffer.
  preview->targetTexture = nullptr;
  texture.reset();
  Shoot();
  EXPECT_EQ(backend().ResidentRenderTargetCount(), 0u);
}

TEST_F(WindowTest, RenderScaleKeepsTheFullPictureAndBadScalesReadAsOne) {
  MakeCamera();
  MakeCube({0, 0, 0}, Color::red());
  RenderSettingsData& s = RenderSettings::Get();
  // The scene is drawn at half size, yet the picture read back must still be 540 x 960.
  s.renderScale = 0.5f;
  std::vector<std::uint8_t> half = Shoot();
  EXPECT_EQ(half.size(), 540u * 960u * 4u);
  EXPECT_GT(CountNear(half, s.skyColor), 540 * 960 / 2);
  EXPECT_GT(CountDominant(half, 0), 2000);

  engine::testing::LogCapture log;
  // NaN fails every ordered comparison, so a simple range check can let it through; it has to be
  // treated as a bad scale.
  s.renderScale = std::numeric_limits<float>::quiet_NaN();
  Shoot();
  Shoot();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "render scale"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "logged once, not every frame";
  EXPECT_EQ(GlRenderBackend::EffectiveRenderScale(0.0f), 1.0f);
  EXPECT_EQ(GlRenderBackend::EffectiveRenderScale(-2.0f), 1.0f);
  // A positive scale that is too small is raised to 0.1, while zero and negative values read as 1.
  EXPECT_EQ(GlRenderBackend::EffectiveRenderScale(0.01f), 0.1f);
  EXPECT_EQ(GlRenderBackend::EffectiveRenderScale(0.75f), 0.75f);
}

TEST_F(WindowTest, FrameWithoutCameraIsBlack) {
  std::vector<std::uint8_t> picture = Shoot();
  // Not even the sky is drawn, since its colour is cleared on behalf of a camera.
  EXPECT_EQ(CountNear(picture, Color::black()), 540 * 960);
}
