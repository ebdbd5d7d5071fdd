/*
 * Covers the way from scene objects to draw lists, along with the meshes, materials, cameras and
 * particles behind them. Most render tests build a camera and some renderers, ask RenderSystem for
 * a FrameData and inspect its opaque, transparent or line items directly, without looking at
 * pixels. Others run whole frames, because mesh upload and release, deferred destruction and
 * particle ageing happen there. Rejected mesh data is observed through a LogCapture that must
 * exist before the bad call.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using namespace engine;

namespace {

// Each call makes its own mesh, but the material is the caller's, so cubes given the same pointer
// share it.
GameObject* MakeCube(const char* name, MaterialPtr material) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<MeshFilter>()->sharedMesh = CreateCubeMesh();
  go->AddComponent<MeshRenderer>()->set_sharedMaterial(std::move(material));
  return go;
}

// Stands at z = -10 and looks along +z, so objects near the origin are in view. Camera::main()
// finds it by the tag.
Camera* MakeCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform().set_position({0, 0, -10});
  return go->AddComponent<Camera>();
}

}  // namespace

TEST(MaterialTest, RendererCopyIsLocalWhileSharedEditsReachEveryone) {
  engine::testing::Runner runner;
  auto shared = std::make_shared<Material>("Toon");
  shared->set_color(Color::red());
  auto* a = MakeCube("a", shared)->GetComponent<MeshRenderer>();
  auto* b = MakeCube("b", shared)->GetComponent<MeshRenderer>();
  // The first material() call gives this renderer its own copy and installs it in place of the
  // shared one, which is why sharedMaterial() on "a" returns green afterwards.
  a->material()->set_color(Color::green());
  EXPECT_EQ(shared->color(), Color::red());
  EXPECT_EQ(a->sharedMaterial()->color(), Color::green());
  EXPECT_EQ(a->material(), a->material()) << "copied once";
  // Edits the original after the copy was made: "b" still points to it and sees the new property,
  // "a" no longer does.
  shared->SetFloat("_ZWrite", 0);
  EXPECT_TRUE(b->sharedMaterial()->HasProperty("_ZWrite"));
  EXPECT_FALSE(a->sharedMaterial()->HasProperty("_ZWrite"));
  EXPECT_EQ(ShaderPropertyToID("_BaseColor"), ShaderPropertyToID("_BaseColor"));
}

TEST(MeshTest, BoundsNormalsAndIndexValidation) {
  // Has to be in place before the bad index list below, whose error message it catches.
  engine::testing::LogCapture log;
  Mesh mesh;
  mesh.name = "tri";
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh.SetTriangles({0, 1, 2});
  mesh.RecalculateNormals();
  EXPECT_EQ(mesh.bounds().min(), (Vector3{0, 0, 0}));
  EXPECT_EQ(mesh.bounds().max(), (Vector3{1, 1, 0}));
  // Clockwise as seen from -z: the face looks towards the viewer at -z.
  EXPECT_NEAR(mesh.normals()[0].z, -1.0f, 1e-5f);
  // Index 7 does not exist in a mesh of three vertices. The whole list is refused and the earlier
  // valid triangle is gone too.
  mesh.SetTriangles({0, 1, 7});
  EXPECT_TRUE(mesh.triangles().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "beyond vertex count"));
}

TEST(RenderSystemTest, FrameSplitsOpaqueAndTransparentAndHonoursCullingMask) {
  engine::testing::Runner runner;
  Camera* cam = MakeCamera();
  auto opaque = std::make_shared<Material>();
  auto glass = std::make_shared<Material>();
  // The queue value decides the list: at 3000 the items go to the transparent one, while the
  // material with the default queue stays opaque.
  glass->renderQueue = 3000;
  MakeCube("near", glass)->transform().set_position({0, 0, -5});
  MakeCube("far", glass)->transform().set_position({0, 0, 20});
  GameObject* hidden = MakeCube("hidden", opaque);
  hidden->set_layer(5);
  MakeCube("solid", opaque);
  // All layers but 5, which leaves "solid" as the only opaque item.
  cam->cullingMask = ~(1u << 5);
  FrameData frame = runner.runtime().Service<RenderSystem>().BuildFrame();
  ASSERT_EQ(frame.views.size(), 1u);
  EXPECT_EQ(frame.views[0].opaque.size(), 1u);
  ASSERT_EQ(frame.views[0].transparent.size(), 2u);
  // Transforming the origin gives the item's world position. From the camera at z = -10, "far" at
  // z = 20 is 30 away and "near" at -5 only 5, so "far" has to be drawn first.
  EXPECT_GT(frame.views[0].transparent[0].model.MultiplyPoint3x4({}).z, 0) << "far first";
  hidden->SetActive(false);
  // With every layer visible again, only the inactive state can keep the object out of the list.
  cam->cullingMask = ~0u;
  frame = runner.runtime().Service<RenderSystem>().BuildFrame();
  EXPECT_EQ(frame.views[0].opaque.size(), 1u) << "inactive objects are not drawn";
}

// The draw lists are kept between frames; every way a renderer's items can change shows in the
// next frame: a move (of the object or its parent), a mesh swapped on the filter, an emptied
// mesh, a new material, a material turned transparent, a layer the camera does not see, the
// shadow mode, and a filter added after the renderer.
TEST(RenderSystemTest, KeptDrawListsFollowEveryChange) {
  engine::testing::Runner runner;
  Camera* cam = MakeCamera();
  cam->cullingMask = ~(1u << 5);
  auto& render = runner.runtime().Service<RenderSystem>();
  auto opaque = std::make_shared<Material>();
  GameObject* holder = GameObject::Create("holder");
  GameObject* cube = MakeCube("cube", opaque);
  cube->transform().SetParent(&holder->transform(), false);
  // Builds a new frame on each call and returns the view by value, so every check below sees the
  // state left by the line before it.
  auto items = [&] { return render.BuildFrame().views.at(0); };
  ASSERT_EQ(items().opaque.size(), 1u);

  holder->transform().set_position({3, 0, 0});
  EXPECT_EQ(items().opaque[0].model.MultiplyPoint3x4({}), (Vector3{3, 0, 0}));
  cube->transform().set_localPosition({0, 2, 0});
  // The parent's (3, 0, 0) and the local (0, 2, 0) add up to (3, 2, 0).
  EXPECT_EQ(items().opaque[0].model.MultiplyPoint3x4({}), (Vector3{3, 2, 0}));

  MeshPtr quad = CreateQuadMesh();
  cube->GetComponent<MeshFilter>()->sharedMesh = quad;
  EXPECT_EQ(items().opaque[0].mesh, quad);
  // Empties the mesh in place. The filter still holds the same pointer, so comparing pointers
  // alone would miss this change.
  quad->SetTriangles({});
  EXPECT_TRUE(items().opaque.empty()) << "an empty mesh draws nothing";
  cube->GetComponent<MeshFilter>()->sharedMesh = CreateCubeMesh();

  auto glass = std::make_shared<Material>();
  cube->GetComponent<MeshRenderer>()->set_sharedMaterial(glass);
  EXPECT_EQ(items().opaque.at(0).material, glass);
  // Another change behind an unchanged pointer: the renderer is not touched, yet its item must
  // move to the other list.
  glass->renderQueue = 3000;
  EXPECT_TRUE(items().opaque.empty());
  EXPECT_EQ(items().transparent.size(), 1u);
  // Put back, so that the next checks find the item in the opaque list again.
  glass->renderQueue = 2000;

  cube->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
  EXPECT_FALSE(items().opaque.at(0).castShadows);
  cube->set_layer(5);
  EXPECT_TRUE(items().opaque.empty());
  cube->set_layer(0);

  GameObject* late = GameObject::Create("late");
  late->AddComponent<MeshRenderer>()->set_sharedMaterial(opaque);
  EXPECT_EQ(items().opaque.size(), 1u) << "no filter, nothing to draw";
  late->AddComponent<MeshFilter>()->sharedMesh = CreateCubeMesh();
  EXPECT_EQ(items().opaque.size(), 2u);
  Destroy(late);
  // Destroy takes effect with the frame, so the count is read only after one has run.
  runner.Frame();
  EXPECT_EQ(items().opaque.size(), 1u);
}

TEST(RenderSystemTest, MeshDestroyedWithItsObjectLeavesTheBackend) {
  engine::testing::Runner runner;
  MakeCamera();
  // Only the cube's filter is given this mesh, so nothing in the test keeps it alive once the
  // object is gone.
  GameObject* cube = MakeCube("cube", std::make_shared<Material>());
  runner.Frame();
  auto& backend = runner.runtime().Service<RenderSystem>().backend();
  EXPECT_EQ(backend.ResidentMeshCount(), 1u);
  Destroy(cube);
  // Releasing the mesh may take more than one frame after Destroy.
  runner.Frames(3);
  EXPECT_EQ(backend.ResidentMeshCount(), 0u);
}

TEST(CameraTest, ScreenAndWorldPointsRoundTrip) {
  engine::testing::Runner runner;
  Camera* cam = MakeCamera();
  EXPECT_EQ(Camera::main(), cam);
  // The middle of a 540 by 960 screen. The third value is the distance in front of the camera, so
  // 10 from z = -10 gives world z = 0.
  Vector3 centre = cam->ScreenToWorldPoint({270, 480, 10});
  EXPECT_NEAR(centre.x, 0, 1e-4f);
  EXPECT_NEAR(centre.z, 0, 1e-4f);
  Vector3 world{1.5f, -2.0f, 3.0f};
  // The depth returned by WorldToScreenPoint is passed straight back; without it the point could
  // not be recovered from x and y alone.
  Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world));
  EXPECT_NEAR(back.x, world.x, 1e-3f);
  EXPECT_NEAR(back.y, world.y, 1e-3f);
  EXPECT_NEAR(back.z, world.z, 1e-3f);
  // The world point straight ahead lands in the middle of clip space.
  Vector3 clip = (cam->projectionMatrix() * cam->worldToCameraMatrix()).MultiplyPoint({0, 0, 0});
  EXPECT_NEAR(clip.x, 0, 1e-5f);
  EXPECT_NEAR(clip.y, 0, 1e-5f);
  // Strictly between -1 and 1 means the point lies between the near and far planes.
  EXPECT_GT(clip.z, -1);
  EXPECT_LT(clip.z, 1);
}

TEST(ParticleSystemTest, BurstLivesItsLifetimeThenStops) {
  engine::testing::Runner runner;
  GameObject* go = GameObject::Create("fx");
  // Inactive while it is set up, so the burst that starts on activation uses the values below and
  // not the defaults.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->burstCount = 20;
  ps->rateOverTime = 0;
  ps->startLifetime = 0.5f;
  go->SetActive(true);  // plays on activation
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 20);
  // At 60 frames a second this is about 0.67 s: past the particles' lifetime of 0.5 s but within
  // the system's duration. The next 30 frames bring it to about 1.17 s, past the end.
  runner.Frames(40);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying()) << "still within its 1 s duration";
  runner.Frames(30);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(MeshTest, CubeAndQuadWindClockwiseSeenFromOutside) {
  // Three different side lengths would show up a face built with its axes mixed up.
  for (MeshPtr mesh : {CreateCubeMesh({2, 3, 4}), CreateQuadMesh()}) {
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
      // With this winding the cross product of two edges points out of the face, so it must agree
      // with the stored normal of the triangle's first corner.
      Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      EXPECT_GT(Vector3::Dot(face, mesh->normals()[t[i]]), 0) << mesh->name << " triangle " << i / 3;
    }
  }
}

TEST(RenderSystemTest, EachMaterialDrawsItsOwnSubmesh) {
  engine::testing::Runner runner;
  MakeCamera();
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  // The lists are stored one after the other: the first takes indices 0 to 2, the second starts at
  // 3 and has 6.
  mesh->SetSubMeshes({{0, 2, 1}, {1, 2, 3, 2, 1, 0}});
  EXPECT_EQ(mesh->subMeshCount(), 2);
  EXPECT_EQ(mesh->GetTriangles(1), (std::vector<std::uint32_t>{1, 2, 3, 2, 1, 0}));
  GameObject* go = GameObject::Create("two");
  go->AddComponent<MeshFilter>()->sharedMesh = mesh;
  auto a = std::make_shared<Material>(), b = std::make_shared<Material>(), c = std::make_shared<Material>();
  go->AddComponent<MeshRenderer>()->set_sharedMaterials({a, b, c});
  FrameData frame = runner.runtime().Service<RenderSystem>().BuildFrame();
  const auto& items = frame.views[0].opaque;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].range.start, 0u);
  EXPECT_EQ(items[0].range.count, 3u);
  EXPECT_EQ(items[1].range.start, 3u);
  EXPECT_EQ(items[1].range.count, 6u);
  EXPECT_EQ(items[2].range.start, 3u) << "a material past the last submesh draws the last again";

  engine::testing::LogCapture log;
  // Index 9 is out of range for four vertices. The first list is valid but is dropped as well, and
  // the refusal is logged once.
  mesh->SetSubMeshes({{0, 1, 2}, {0, 1, 9}});  // one bad list refuses them all
  EXPECT_EQ(mesh->subMeshCount(), 0);
  EXPECT_TRUE(mesh->triangles().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(RenderSystemTest, LinesCarryTheirMaterialsTextureScalesAndScrolls) {
  engine::testing::Runner runner;
  MakeCamera();
  GameObject* beam = GameObject::Create("beam");
  auto* line = beam->AddComponent<LineRenderer>();
  auto shared = std::make_shared<Material>("Laser");
  shared->SetTexture("_MainTex", std::make_shared<Texture2D>());
  shared->SetFloat("_MainScroll", -2.0f);
  line->set_sharedMaterial(shared);
  // The beam stretches its own copy's tiling to its length, as a laser does every step.
  line->material()->SetTextureScale("_MainTex", {12, 1});
  // No texture is set under this name; the scale must still be kept and reach the line item, whose
  // noise texture stays empty.
  line->material()->SetTextureScale("_Noise", {6, 1});
  FrameData frame = runner.runtime().Service<RenderSystem>().BuildFrame();
  ASSERT_EQ(frame.views[0].lines.size(), 1u);
  const LineItem& item = frame.views[0].lines[0];
  EXPECT_TRUE(item.textured());
  EXPECT_EQ(item.main.scale, (Vector2{12, 1}));
  // Set on the shared material before the copy was made, so the copy carries it along.
  EXPECT_EQ(item.main.scroll, -2.0f);
  EXPECT_EQ(item.noise.scale, (Vector2{6, 1}));
  EXPECT_FALSE(item.noise.texture);
  EXPECT_EQ(shared->GetTexture("_MainTex")->scale, (Vector2{1, 1})) << "the shared one is untouched";

  // "_MainTex" has a word where its scale should be a pair of numbers. That entry is left out,
  // while the material and its "_Noise" entry still load.
  auto parsed = MaterialFile::Parse(
      R"({"shader": "Laser", "textures": {"_Noise": {"scale": [3, 2], "offset": [0.5, 0]},
          "_MainTex": {"scale": "wide"}}})", "Materials/Beam");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->GetTexture("_Noise")->scale, (Vector2{3, 2}));
  EXPECT_EQ(parsed->GetTexture("_Noise")->offset, (Vector2{0.5f, 0}));
  EXPECT_FALSE(parsed->HasProperty("_MainTex"));
}
