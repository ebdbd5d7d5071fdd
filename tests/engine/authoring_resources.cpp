// Typed resource loads behind authored fields: sharing by path, damaged or missing
// resources, unsafe paths, and authored values the components refuse.

#include "authoring_support.h"
#include "engine/core/Application.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneWriter.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;

class AuthoringResources : public authoringtest::AuthoringTest {
 protected:
  // Wraps a JSON array of objects into a scene document, builds it and returns the first root, or
  // null when nothing was built. Other objects are reached through that root, so tests give them a
  // parent.
  GameObject* Build(const std::string& objects) {
    auto parsed = SceneDocument::Parse(R"({"objects": )" + objects + "}", "Scenes/Test.json");
    EXPECT_TRUE(parsed.document) << parsed.error;
    auto roots = SceneBuilder::Build(runner.runtime(), *parsed.document, {});
    return roots.empty() ? nullptr : roots[0];
  }
};

TEST_F(AuthoringResources, MaterialFileGivesItsPropertiesAndOneSharedObjectPerPath) {
  MaterialPtr red = Resources::Load<Material>("Materials/Red");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->name, "Red");
  EXPECT_EQ(red->shader(), "Toon");
  EXPECT_EQ(red->color(), Color::red());
  EXPECT_FLOAT_EQ(red->GetFloat("_Smoothness"), 0.25f);
  EXPECT_TRUE(red->IsKeywordEnabled("_RIM"));
  // The extension is optional and does not make a second cache entry: this compares pointers, not
  // contents.
  EXPECT_EQ(Resources::Load<Material>("Materials/Red.json"), red) << "same file, same material";
  EXPECT_EQ(Resources::PathOf(red.get()), "Materials/Red");

  // Renderers loaded from a file share it: a shared edit reaches both, an own copy stays local.
  GameObject* root = Build(R"([
    {"id": 1, "name": "A", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": ["Materials/Red"]}}]},
    {"id": 2, "name": "B", "parent": 1, "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": ["Materials/Red"]}}]}
  ])");
  auto* a = root->GetComponent<MeshRenderer>();
  // B is a child of A because Build hands back only the first root.
  auto* b = root->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>();
  EXPECT_EQ(a->sharedMaterial(), red);
  EXPECT_EQ(b->sharedMaterial(), red);
  red->SetFloat("_Outline", 1);
  EXPECT_TRUE(b->sharedMaterial()->HasProperty("_Outline"));
  // material() gives this renderer its own copy before the colour changes, so B, still on the
  // shared object, stays red.
  a->material()->set_color(Color::green());
  EXPECT_EQ(b->sharedMaterial()->color(), Color::red());

  // Freed once nothing but the cache holds it.
  auto& cache = runner.runtime().Service<ResourceCache>();
  engine::Destroy(root);
  // Order matters from here on: the frame completes the destruction and so drops the renderers'
  // references, then the local pointer goes. A reference still held at FreeUnused would keep the
  // material in the cache.
  runner.Frame();
  red.reset();
  size_t before = cache.assets.size();
  // At least one, as the cache may hold other assets that nobody uses.
  EXPECT_GE(cache.FreeUnused(), 1u);
  EXPECT_LT(cache.assets.size(), before);
  // The cache still serves loads after freeing, and records the path again.
  EXPECT_EQ(Resources::PathOf(Resources::Load<Material>("Materials/Glass").get()), "Materials/Glass");
}

TEST_F(AuthoringResources, DamagedMissingAndUnsafeResourcesLogAndGiveNothing) {
  // The JSON stops in the middle of an object, so parsing fails as a whole and no material
  // results.
  res.Write("Materials/Broken.json", R"({"shader": )");
  // Well-formed JSON with wrong values in it: a number for the shader, a negative queue, a string
  // inside a colour, a string for a float and a number among the keywords.
  res.Write("Materials/Odd.json",
            R"({"shader": 5, "renderQueue": -1, "colors": {"_BaseColor": [1, "x", 0], "_Tint": [0, 1, 0]},
                "floats": {"_A": "high"}, "keywords": ["_K", 3]})");
  res.Write("Textures/Fake.png", "not a png at all, only text");
  res.Write("Textures/Empty.png", authoringtest::PngHeader(0, 10));
  LogCapture cap;
  EXPECT_EQ(Resources::Load<Material>("Materials/Broken"), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Material 'Materials/Broken': not a JSON object"));
  EXPECT_EQ(Resources::Load<Material>("Materials/Nope"), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "no material 'Materials/Nope'"));
  // The path climbs out of the resources folder, so it is refused with a message of its own rather
  // than reported as missing.
  EXPECT_EQ(Resources::Load<Material>("../outside"), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "refused '../outside'"));
  EXPECT_EQ(Resources::Load<Mesh>("Meshes/Car"), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "no mesh 'Meshes/Car'"));
  EXPECT_EQ(Resources::Load<Texture2D>("Textures/Fake"), nullptr);
  EXPECT_EQ(Resources::Load<Texture2D>("Textures/Empty"), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "texture 'Textures/Empty'"));
  // Sprite::Load returns an optional rather than a pointer, hence the different check.
  EXPECT_FALSE(Sprite::Load("Textures/Missing"));
  EXPECT_EQ(Resources::Load<const AudioClip>("Sounds/none"), nullptr);
  EXPECT_EQ(Resources::Load<PhysicMaterial>("PhysicMaterials/none"), nullptr);

  // Bad entries are skipped one by one; the rest of the file still counts.
  MaterialPtr odd = Resources::Load<Material>("Materials/Odd");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->shader(), "Standard");
  // The file's -1 was refused, so the default queue stays.
  EXPECT_EQ(odd->renderQueue, 2000);
  // One component that is not a number drops the whole colour; it is not stored in part.
  EXPECT_FALSE(odd->HasProperty("_BaseColor"));
  // The file gives three components, [0, 1, 0], and the result still equals opaque green, so a
  // missing alpha is accepted.
  EXPECT_EQ(odd->GetColor("_Tint"), Color::green());
  EXPECT_FALSE(odd->HasProperty("_A"));
  EXPECT_TRUE(odd->IsKeywordEnabled("_K"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Material 'Materials/Odd': colour '_BaseColor'"));

  // A scene naming missing resources loads without them.
  cap.Clear();
  GameObject* go = Build(R"([{"id": 1, "name": "Thing", "components": [
    {"type": "MeshFilter", "fields": {"sharedMesh": "builtin/Sphere"}},
    {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Materials/Broken", "Materials/Red"]}},
    {"type": "Image", "fields": {"sprite": "Textures/Missing"}}]}])");
  // Asserted because the lines below dereference the object; missing resources must not stop it
  // from being built.
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<MeshFilter>()->sharedMesh, nullptr);
  auto materials = go->GetComponent<MeshRenderer>()->sharedMaterials();
  // The broken material keeps its slot as null. Dropping it would move Red from index 1 to index
  // 0.
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[0], nullptr);
  EXPECT_EQ(materials[1], Resources::Load<Material>("Materials/Red"));
  EXPECT_FALSE(go->GetComponent<Image>()->sprite);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "no texture 'Textures/Missing'"));
}

TEST_F(AuthoringResources, SpriteCoversItsTextureAndTheShippedDefaultMaterialLoads) {
  std::optional<Sprite> icon = Sprite::Load("Textures/Icon");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->name, "Icon");
  EXPECT_EQ(icon->texturePath, "Textures/Icon");
  // The rectangle comes from the texture's own size, 64 by 32, starting at the origin.
  EXPECT_EQ(icon->rect, (Rect{0, 0, 64, 32}));
  auto texture = Resources::Load<Texture2D>("Textures/Icon");
  EXPECT_EQ(texture->width, 64);
  EXPECT_EQ(texture->path, "Textures/Icon");

  // From here paths resolve in the shipped resources folder instead of the test's own, so loads of
  // test files such as the icon must come before this line.
  Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
  MaterialPtr standard = Resources::Load<Material>("Materials/Default");
  ASSERT_TRUE(standard);
  EXPECT_EQ(standard->shader(), "Standard");
  EXPECT_EQ(standard->color(), Color::white());
}

TEST_F(AuthoringResources, RefusedAuthoredValuesKeepTheDefaultsWithALogLine) {
  LogCapture cap;
  GameObject* go = Build(R"([{"id": 1, "name": "Odd", "components": [
    {"type": "Camera", "fields": {"cullingMask": -1, "fieldOfView": "wide"}},
    {"type": "CapsuleCollider", "fields": {"direction": 5, "radius": 0.2}},
    {"type": "Image", "fields": {"fillAmount": 7, "type": "Round"}}]}])");
  ASSERT_NE(go, nullptr);
  auto* cam = go->GetComponent<Camera>();
  // -1 does not fit an unsigned field, so the default mask with all 32 bits set remains.
  EXPECT_EQ(cam->cullingMask, 0xffffffffu);
  EXPECT_EQ(cam->fieldOfView, 60.0f);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "field 'cullingMask': expected a 32-bit unsigned integer"));
  auto* capsule = go->GetComponent<CapsuleCollider>();
  // Refusal works field by field: direction 5 leaves the default 1 (y), while the radius from the
  // same record is applied.
  EXPECT_EQ(capsule->direction(), 1);
  EXPECT_FLOAT_EQ(capsule->radius(), 0.2f);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "direction 5 is not 0 (x), 1 (y) or 2 (z)"));
  auto* image = go->GetComponent<Image>();
  // Unlike the refused values, 7 is taken and limited to 1.
  EXPECT_EQ(image->fillAmount(), 1.0f) << "clamped like code";
  // "Round" names no image type, so the type stays Simple.
  EXPECT_EQ(image->type, Image::Type::Simple);

  // Assets made by code have no path: written as none, with a line saying so.
  cap.Clear();
  // This mesh is made in code and never passed through Resources, so the writer has no path to put
  // in the file.
  go->AddComponent<MeshFilter>()->sharedMesh = CreateCubeMesh();
  SceneWriter::Capture({go}, "Out.json");
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "field 'sharedMesh' holds an asset that was not loaded by path"));
}

}  // namespace
