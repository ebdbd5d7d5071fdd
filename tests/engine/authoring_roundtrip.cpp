// Every authorable engine component survives SceneWriter -> file -> scene builder: the copy
// writes the same fields as the original, and those differ from a default component's.

#include <functional>
#include <string>

#include "authoring_support.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneWriter.h"
#include "engine/joystick/VirtualJoystick.h"
#include "engine/listview/LoopListView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettingsComponent.h"
#include "engine/render/Renderer.h"
#include "engine/slicing/MeshSlicer.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/vehicle/Tolvek_CarControllerV3.h"
#include "engine/vehicle/Tolvek_WheelCollider.h"
#include "engine/vehicle/WheelCollider.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;

// One component type and the way to author it. The name has to match the one in ComponentRegistry,
// because the test looks the type up, adds it and finds its record by that string.
struct Case {
  const char* type;
  // Adds the component to the object and sets authored values that differ from defaults.
  std::function<void(GameObject&)> setUp;
};

// The setUp functions run inside the test body, not when this table is built, so they can load
// resources that the fixture provides. A new entry must change at least one written field from its
// default and use only assets that have a path, or the test fails.
const Case kCases[] = {
    {"Camera", [](GameObject& go) {
       auto* c = go.AddComponent<Camera>();
       c->fieldOfView = 42;
       c->orthographic = true;
       c->clearFlags = CameraClearFlags::Depth;
       // The top bit is set, so the value is beyond the signed 32-bit range and has to pass
       // through JSON as unsigned.
       c->cullingMask = 0xfffffff0u;
     }},
    {"Light", [](GameObject& go) { go.AddComponent<Light>()->intensity = 2; }},
    {"VirtualCamera", [](GameObject& go) {
       auto* v = go.AddComponent<VirtualCamera>();
       v->priority = 3;
       // A reference to the component's own object. It is written as a reference within the scene
       // and must come back pointing at the copy, not at the original.
       v->lookAt = &go.transform();
       v->blendIn = 0;
     }},
    {"CameraFollow", [](GameObject& go) {
       auto* f = go.AddComponent<CameraFollow>();
       f->followOffset = {1, 2, 3};
       f->bindingMode = FollowBinding::WorldSpace;
     }},
    {"CharacterController", [](GameObject& go) {
       auto* c = go.AddComponent<CharacterController>();
       c->height = 1.8f;
       c->stepOffset = 0.4f;
     }},
    {"Animator", [](GameObject& go) {
       auto* a = go.AddComponent<Animator>();
       a->speed = 2;
       // Lists nested inside lists: a state holds keys, a key holds named poses with three
       // vectors, and a second list holds an entry mixing numbers and strings. All levels must
       // survive the trip.
       a->states = {{"Punch", "attack", 1, true, {{0.25f, {{"Arm", {0, 0, 1}, {0, 90, 0}, {1, 1, 1}}}}},
                     {{0.25f, "OnHit", "left", 0.5f, 2}}}};
     }},
    {"MeshSlicer", [](GameObject& go) { go.AddComponent<MeshSlicer>()->seed = 7; }},
    {"CameraTargetGroup", [](GameObject& go) {
       // Here the object reference sits inside a list entry, next to plain numbers.
       go.AddComponent<CameraTargetGroup>()->targets = {{&go.transform(), 2, 1}};
     }},
    {"MeshFilter", [](GameObject& go) {
       // A built-in mesh has a resource path like a file does, so it can be written and loaded
       // again.
       go.AddComponent<MeshFilter>()->sharedMesh = Resources::Load<Mesh>("builtin/Quad");
     }},
    {"MeshRenderer", [](GameObject& go) {
       auto* r = go.AddComponent<MeshRenderer>();
       // Two different materials, so a lost entry or a changed order would show in the comparison.
       r->set_sharedMaterials({Resources::Load<Material>("Materials/Red"), Resources::Load<Material>("Materials/Glass")});
       r->receiveShadows = false;
     }},
    {"LineRenderer", [](GameObject& go) {
       auto* l = go.AddComponent<LineRenderer>();
       // Three points, so both the length of the list and its order are compared.
       l->positions = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}};
       l->useWorldSpace = false;
       l->endColor = Color::red();
     }},
    {"ParticleSystem", [](GameObject& go) {
       auto* p = go.AddComponent<ParticleSystem>();
       p->playOnAwake = false;
       p->burstCount = 12;
       // Larger than 2147483647, the signed 32-bit maximum, but within the unsigned one; a signed
       // conversion on the way would change it.
       p->seed = 4000000000u;
     }},
    {"RenderSettingsComponent", [](GameObject& go) {
       auto* s = go.AddComponent<RenderSettingsComponent>();
       // These values live in a nested settings struct rather than on the component, and the
       // skybox in it is an asset written by path.
       s->settings.fog = true;
       s->settings.fogMode = FogMode::ExponentialSquared;
       s->settings.skybox = Resources::Load<Material>("Materials/Glass");
     }},
    {"BoxCollider", [](GameObject& go) {
       auto* b = go.AddComponent<BoxCollider>();
       b->set_size({2, 3, 4});
       b->set_isTrigger(true);
       // A physics material is another asset type that has to be written as its path.
       b->set_sharedMaterial(Resources::Load<PhysicMaterial>("PhysicMaterials/Rubber"));
     }},
    {"SphereCollider", [](GameObject& go) {
       auto* s = go.AddComponent<SphereCollider>();
       s->set_radius(1.5f);
       s->set_center({0, 1, 0});
     }},
    {"CapsuleCollider", [](GameObject& go) {
       auto* c = go.AddComponent<CapsuleCollider>();
       // 2 is the z axis; 1 (y) is the default.
       c->set_direction(2);
       c->set_height(3);
     }},
    {"MeshCollider", [](GameObject& go) {
       auto* m = go.AddComponent<MeshCollider>();
       m->set_sharedMesh(Resources::Load<Mesh>("builtin/Cube"));
       m->set_convex(true);
     }},
    {"Rigidbody", [](GameObject& go) {
       auto* r = go.AddComponent<Rigidbody>();
       r->set_mass(3);
       r->set_isKinematic(true);
       // A component below zero, so the sign is part of what must survive.
       r->set_centerOfMass({0, -0.5f, 0});
       r->set_solverIterations(12);
     }},
    {"WheelCollider", [](GameObject& go) {
       auto* w = go.AddComponent<WheelCollider>();
       w->radius = 0.4f;
       w->grip = 3;
     }},
    {"Tolvek_WheelCollider", [](GameObject& go) {
       auto* w = go.AddComponent<Tolvek_WheelCollider>();
       w->canSteer = true;
       w->wheelModel = &go.transform();
     }},
    {"Tolvek_CarControllerV3", [](GameObject& go) {
       // The controller is tested together with a Rigidbody; the test body gives the plain object
       // one as well, so both objects hold the same two components.
       go.AddComponent<Rigidbody>();
       auto* c = go.AddComponent<Tolvek_CarControllerV3>();
       c->maxEngineTorque = 450;
       c->gearRatios = {3, 2, 1};
       c->automaticGear = false;
       c->maxspeed = 220;
     }},
    {"AudioSource", [](GameObject& go) {
       auto* a = go.AddComponent<AudioSource>();
       a->playOnAwake = false;
       // Loaded by path, since a clip built in memory would have none to write. Playing on awake
       // is off, so neither the original nor its copy starts the sound.
       a->clip = Resources::Load<const AudioClip>("Sounds/beep");
       a->set_volume(0.25f);
     }},
    {"RectTransform", [](GameObject& go) {
       auto* r = go.AddComponent<RectTransform>();
       r->set_anchorMin({0, 0});
       r->set_anchorMax({1, 0.5f});
       r->set_pivot({0, 1});
       // Sizes and positions may be negative here, so both signs are covered.
       r->set_sizeDelta({-20, 40});
       r->set_anchoredPosition({5, -7});
     }},
    {"Canvas", [](GameObject& go) {
       auto* c = go.AddComponent<Canvas>();
       c->set_sortingOrder(3);
       c->set_scaleFactor(2);
     }},
    {"CanvasScaler", [](GameObject& go) {
       auto* s = go.AddComponent<CanvasScaler>();
       s->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
       s->set_referenceResolution({1080, 1920});
       s->set_matchWidthOrHeight(1);
     }},
    {"CanvasGroup", [](GameObject& go) {
       auto* g = go.AddComponent<CanvasGroup>();
       g->set_alpha(0.5f);
       g->blocksRaycasts = false;
     }},
    {"Image", [](GameObject& go) {
       auto* i = go.AddComponent<Image>();
       // The sprite is written as its texture's path, and reading it back goes through a load of
       // that texture.
       i->sprite = Sprite::Load("Textures/Icon");
       i->type = Image::Type::Filled;
       i->fillMethod = Image::FillMethod::Vertical;
       i->set_fillAmount(0.3f);
       i->set_color({1, 0, 0, 0.5f});
     }},
    {"RawImage", [](GameObject& go) {
       // The component holds only a raw pointer to the texture. This static keeps the texture
       // alive after the function returns; with a local shared_ptr the pointer could dangle while
       // the scene is being written.
       static std::shared_ptr<Texture2D> texture;
       texture = Resources::Load<Texture2D>("Textures/Icon");
       auto* r = go.AddComponent<RawImage>();
       r->texture = texture.get();
       // The right half of the texture, so that x and width are both distinct from a full
       // rectangle.
       r->uvRect = {0.5f, 0, 0.5f, 1};
       r->raycastTarget = false;
     }},
    {"Text", [](GameObject& go) {
       auto* t = go.AddComponent<Text>();
       // The markup characters must come back as plain text, unchanged by the JSON step.
       t->set_text("Level <b>3</b>");
       t->set_fontSize(40);
       t->alignment = TextAnchor::MiddleCenter;
       t->font = "Fonts/Main";
     }},
    {"Button", [](GameObject& go) { go.AddComponent<Button>()->set_interactable(false); }},
    {"Toggle", [](GameObject& go) { go.AddComponent<Toggle>()->SetIsOnWithoutNotify(false); }},
    {"Slider", [](GameObject& go) {
       // A child object to refer to: fillRect is written as a reference to another object in the
       // same scene.
       GameObject* fill = CreateUIObject("Fill", &go.transform());
       auto* s = go.AddComponent<Slider>();
       s->fillRect = fill->GetComponent<RectTransform>();
       // The maximum is raised before the value is set, so 7 is within range when it is stored,
       // and it is already whole as wholeNumbers asks.
       s->set_maxValue(10);
       s->set_wholeNumbers(true);
       s->set_direction(Slider::Direction::BottomToTop);
       s->SetValueWithoutNotify(7);
     }},
    {"InputField", [](GameObject& go) {
       auto* i = go.AddComponent<InputField>();
       i->textComponent = CreateUIObject("Label", &go.transform())->AddComponent<Text>();
       i->characterLimit = 8;
       // Exactly 8 characters, the limit set just above, so the text fits without being cut. The
       // call also sets it without raising a change event.
       i->SetTextWithoutNotify("Player 1");
     }},
    {"VirtualJoystick", [](GameObject& go) {
       GameObject* ring = CreateUIObject("Ring", &go.transform());
       // The knob sits under the ring, so one reference goes to a child and the other to a
       // grandchild.
       GameObject* knob = CreateUIObject("Knob", &ring->transform());
       auto* j = go.AddComponent<VirtualJoystick>();
       j->background = ring->GetComponent<RectTransform>();
       j->handle = knob->GetComponent<RectTransform>();
       j->handleRange = 0.8f;
       j->deadZone = 0.1f;
       j->floating = false;
     }},
    {"LoopListView", [](GameObject& go) {
       GameObject* content = CreateUIObject("Content", &go.transform());
       auto* l = go.AddComponent<LoopListView>();
       // The content is a child object, so this reference too must be resolved to the copy's own
       // child.
       l->content = content->GetComponent<RectTransform>();
       l->viewport = go.GetComponent<RectTransform>();
       l->itemPadding = 4;
       l->inertia = false;
       l->decelerationRate = 0.5f;
     }},
};

// Finds the fields of the first component of that type on the first object, which is the captured
// root; children such as "Fill" are not searched. Returns null if the type is not there and throws
// if the document has no objects. The pointer leads into the document, which must outlive it.
const nlohmann::json* FieldsOf(const SceneDocument& doc, const std::string& type) {
  for (const ComponentRecord& c : doc.objects.at(0).components)
    if (c.type == type) return &c.fields;
  return nullptr;
}

// Joins the authoring fixture, with its runner and resources, to GoogleTest's parameter interface;
// GetParam() then yields one table entry per test.
class AuthoringRoundTrip : public authoringtest::AuthoringTest,
                           public ::testing::WithParamInterface<Case> {};

// Takes the authored object through capture, text, parse and build, then captures the copy and
// compares the fields of both captures. Comparing written fields rather than members lets one test
// body serve every type in the table.
TEST_P(AuthoringRoundTrip, CopyWritesTheSameFieldsAndTheyAreNotTheDefaults) {
  const Case& c = GetParam();
  GameObject* plain = GameObject::Create("Plain");
  GameObject* original = GameObject::Create("Original");
  c.setUp(*original);
  ASSERT_NE(ComponentRegistry::Find(c.type), nullptr) << c.type << " is registered";
  // Added by name through the registry and otherwise left alone, so it shows what the component
  // writes with its defaults.
  ASSERT_NE(ComponentRegistry::Add(*plain, c.type), nullptr);
  if (std::string(c.type) == "Tolvek_CarControllerV3") plain->AddComponent<Rigidbody>();

  // Starts after setUp, so only warnings from writing, parsing and building are counted below.
  LogCapture cap;
  SceneDocument written = SceneWriter::Capture({original}, "RoundTrip.json");
  // Goes through real text rather than the document in memory, so number formatting and escaping
  // are part of the test.
  auto parsed = SceneDocument::Parse(written.Dump(), "RoundTrip.json");
  ASSERT_TRUE(parsed.document) << parsed.error;
  auto roots = SceneBuilder::Build(runner.runtime(), *parsed.document, {});
  ASSERT_EQ(roots.size(), 1u);
  // The same file name as the first capture, and the copy alone as root, so the two documents are
  // produced under the same conditions.
  SceneDocument rewritten = SceneWriter::Capture({roots[0]}, "RoundTrip.json");
  SceneDocument defaults = SceneWriter::Capture({plain}, "Plain.json");
  EXPECT_EQ(cap.Count(LogLevel::Warning), 0) << "nothing lost or refused";

  const nlohmann::json* first = FieldsOf(written, c.type);
  const nlohmann::json* second = FieldsOf(rewritten, c.type);
  const nlohmann::json* fresh = FieldsOf(defaults, c.type);
  // The checks below dereference all three pointers, so a type missing from a document has to stop
  // the test here.
  ASSERT_TRUE(first && second && fresh);
  EXPECT_EQ(*second, *first) << c.type;
  // Compares the whole set of fields, so one field that differs from the default is enough.
  // Without this check, a writer that ignored the authored values could still pass the comparison
  // above.
  EXPECT_NE(*first, *fresh) << c.type << ": the authored values were written";
}

// The type name becomes the last part of the test's name. GoogleTest accepts only letters, digits
// and underscores there and needs each name once, so a type can appear in the table a single time.
INSTANTIATE_TEST_SUITE_P(EngineComponents, AuthoringRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.type); });

}  // namespace
