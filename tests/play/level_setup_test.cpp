// Dressing a level: the track segment and scenery chosen by level, the sky's fog and ambient
// table, road materials, the per-car switches, camera pins and the tall-screen field of view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/flow/UICommunicationManager.h"
#include "core/kit/RZUtilities.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"
#include "play/ActiveByPlayerIndex.h"
#include "play/CameraScaleFOV.h"
#include "play/CustomConstraintCameraY.h"
#include "play/CustomLockCameraY.h"
#include "play/CusttomLockCameraY.h"
#include "play/EnableColliderByPlayerIndex.h"
#include "play/Environment.h"
#include "play/GameLogic.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "play/LevelMgr.h"
#include "play/UtilRoadMeshMaterialReplace.h"
#include "engine/render/Renderer.h"
#include "tests/engine/scene_support.h"
#include "tests/engine/storage_temp_folder.h"

using engine::GameObject;

namespace {

// Checks what the level-dressing components leave in the scene, the render settings and the camera
// state. Most tests build this fixture, which writes small prefabs and materials to a temporary
// folder and then creates the managers and GameLogic; the test adds one component and either
// activates it, raises a game event through SafeExecute or runs frames. Per-car and camera tests
// need no level, so they use a bare Runner or static functions. Where a component acts on
// activation, its host is kept inactive until its fields are filled.
struct SetupLevel {
  engine::testing::Runner runner;
  scenetest::TempResources res;
  engine::testing::TempFolder data;
  // Non-owning views of components the constructor creates; nothing here deletes them.
  Korvane::KorvaneGameCommercializationManager* services = nullptr;
  Korvane::IngameManager* ingame = nullptr;
  GameLogic* logic = nullptr;

  SetupLevel() {
    // Both paths are set before any manager is created, so whatever the managers load or save goes
    // to the temporary folders.
    engine::Application::SetResourcesPath(res.root().string());
    engine::Application::SetPersistentDataPath(data.Path().string());
    // Indices run from 0 without gaps, so Refs resolves up to 8 tracks and 3 sceneries. The fourth
    // sky is there for the test of a sky beyond the fog table.
    for (int i = 0; i < 8; ++i) Template("Track" + std::to_string(i));
    for (int i = 0; i < 3; ++i) Template("Env" + std::to_string(i));
    for (int i = 0; i < 4; ++i) res.Write("Materials/Sky" + std::to_string(i) + ".json", R"({"shader": "Skybox"})");
    GameObject::Create("Managers")->AddComponent<Korvane::UICommunicationManager>();
    services = GameObject::Create("Root")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
    ingame = GameObject::Create("Ingame")->AddComponent<Korvane::IngameManager>();
    // The managers get three frames before GameLogic exists; tests then use the services'
    // sub-managers without waiting further.
    runner.Frames(3);
    logic = GameObject::Create("GameLogic")->AddComponent<GameLogic>();
  }
  // The name is spliced into the JSON unescaped, so it must hold no quotes or backslashes. The
  // root object is named like its file, which is how Children can tell which prefab was made.
  void Template(const std::string& name) {
    res.Write("Prefabs/" + name + ".json", R"({"objects": [{"id": 1, "name": ")" + name + R"("}]})");
  }
  // Builds references for indices 0 to n-1, without the .json ending: Refs("Env", 3) gives
  // Prefabs/Env0, Env1 and Env2. It doesn't check that the files exist, and n = 0 gives an empty
  // list.
  static std::vector<engine::ResourceRef> Refs(const std::string& stem, int n) {
    std::vector<engine::ResourceRef> out;
    for (int i = 0; i < n; ++i) out.push_back({"Prefabs/" + stem + std::to_string(i)});
    return out;
  }
  // The names of what was made under `parent`.
  static std::vector<std::string> Children(engine::Transform& parent) {
    // Lists direct children only and skips null slots. Comparing the whole list with a single name
    // therefore also proves that nothing else was made.
    std::vector<std::string> out;
    for (engine::Transform* t : parent.children())
      if (t) out.push_back(t->gameObject().name());
    return out;
  }
};

}  // namespace

TEST(LevelMgr, TheSavedLevelPicksTheTrackSegmentWrappedByTheTemplateCount) {
  struct Case {
    int templates, saved;
    const char* made;
  };
  // The index is the saved level modulo the template count: 7 % 5 = 2, 7 % 8 = 7 and 0 % 5 = 0.
  for (Case c : {Case{5, 7, "Track2"}, Case{8, 7, "Track7"}, Case{5, 0, "Track0"}}) {
    SCOPED_TRACE(c.made);
    SetupLevel level;
    level.services->GameDataSerializationMgr->LifetimeDataCollector.SavedLevelIndex = c.saved;
    GameObject* o = GameObject::Create("Track");
    // The track is made during SetActive(true), with no frame run before the checks, so the saved
    // level and the templates must be in place by then.
    o->SetActive(false);
    auto* mgr = o->AddComponent<Korvane::LevelMgr>();
    // Starts at a value other than the expected 1, so the check below shows that activation
    // overwrites it.
    mgr->LogicTrackMaxNum = 4;
    mgr->LevelTemplatesPreset = SetupLevel::Refs("Track", c.templates);
    o->SetActive(true);
    EXPECT_EQ(mgr->LogicTrackMaxNum, 1);
    EXPECT_EQ(SetupLevel::Children(o->transform()), std::vector<std::string>{c.made});
    EXPECT_EQ(level.logic->levelMgr.get(), mgr);
  }
}

TEST(LevelMgr, NoTemplatesIsLoggedAndRandomDrawsStayDistinct) {
  SetupLevel level;
  // The capture must exist before AddComponent: the host is active, so the component wakes inside
  // that call with an empty preset and logs its error there.
  engine::testing::LogCapture log;
  GameObject* o = GameObject::Create("Track");
  auto* mgr = o->AddComponent<Korvane::LevelMgr>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no track templates"));
  EXPECT_TRUE(SetupLevel::Children(o->transform()).empty());

  // Asks for five draws from three templates. Because draws are distinct, only three come back,
  // each shifted by the offset 10; their order isn't fixed, so they are sorted before comparing.
  mgr->LogicTrackMaxNum = 5;
  std::vector<int> drawn;
  mgr->GenerateRandomIndex(42, drawn, SetupLevel::Refs("Track", 3), 10);
  ASSERT_EQ(drawn.size(), 3u) << "no more than there are templates";
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{10, 11, 12}));
  // The ordered variant does fill all five slots: 4, 5 and 6 from offset 4, then the last index
  // repeated. The vector still holds the earlier draws, so the exact match also shows that they
  // are replaced.
  mgr->GenerateOrderedIndex(drawn, SetupLevel::Refs("Track", 3), 4);
  EXPECT_EQ(drawn, (std::vector<int>{4, 5, 6, 6, 6}));
}

TEST(Environment, EveryFiveLevelsTheNextSceneryAndTheFirstThreeSkiesSetFogAndAmbient) {
  struct Case {
    int level, env;
  };
  // The scenery is level / 5 in whole numbers, modulo the 3 templates: 14 / 5 = 2, while 15 / 5 =
  // 3 wraps to 0. The rows sit on both sides of each change.
  for (Case c : {Case{0, 0}, Case{4, 0}, Case{5, 1}, Case{9, 1}, Case{10, 2}, Case{14, 2}, Case{15, 0}}) {
    SCOPED_TRACE(c.level);
    SetupLevel level;
    level.ingame->CurrentLevel = c.level;
    GameObject* o = GameObject::Create("Environment");
    auto* env = o->AddComponent<Korvane::Environment>();
    env->EnvironmentTemplates = SetupLevel::Refs("Env", 3);
    env->SkyBoxMaterialTemplates = {{"Materials/Sky0"}, {"Materials/Sky1"}, {"Materials/Sky2"}};
    // The templates were filled in after the component woke on an active object, so the dressing
    // has to wait for this event. CurrentLevel must be set before it is raised.
    Korvane::RZUtilities::SafeExecute(Korvane::GamePlayLogic::OnLevelLoadFinised);
    EXPECT_EQ(SetupLevel::Children(o->transform()), std::vector<std::string>{"Env" + std::to_string(c.env)});
    engine::RenderSettingsData& sky = engine::RenderSettings::Get();
    // The same values are expected for every row, so the fog distances and the flat ambient mode
    // don't vary with the level.
    EXPECT_TRUE(sky.fog);
    EXPECT_FLOAT_EQ(sky.fogStartDistance, 250);
    EXPECT_FLOAT_EQ(sky.fogEndDistance, 812);
    EXPECT_FLOAT_EQ(sky.ambientIntensity, 0);
    EXPECT_EQ(sky.ambientMode, engine::AmbientMode::Flat);
  }
  // The colour table.
  SetupLevel level;
  // An empty material list still applies row 1 of the table, so the colours don't depend on a sky
  // material being present. Channels are bytes scaled to 0..1: 125 / 255 is about 0.490 and 208 /
  // 255 about 0.816.
  Korvane::Environment::ApplySky(1, {});
  EXPECT_NEAR(engine::RenderSettings::Get().fogColor.g, 125 / 255.0f, 1e-6f);
  EXPECT_NEAR(engine::RenderSettings::Get().ambientLight.b, 208 / 255.0f, 1e-6f);
}

TEST(Environment, AFourthSkyChangesOnlyTheSkyAndNoSkiesOrScenerySkipSafely) {
  SetupLevel level;
  engine::RenderSettingsData& sky = engine::RenderSettings::Get();
  // Both values differ from what the first three skies set (fog on, intensity 0), so a write by
  // the fourth sky would show.
  sky.fog = false;
  sky.ambientIntensity = 0.7f;
  std::vector<engine::ResourceRef> four{{"Materials/Sky0"}, {"Materials/Sky1"}, {"Materials/Sky2"}, {"Materials/Sky3"}};
  Korvane::Environment::ApplySky(3, four);
  EXPECT_NE(sky.skybox, nullptr);
  EXPECT_FALSE(sky.fog);
  EXPECT_FLOAT_EQ(sky.ambientIntensity, 0.7f);

  engine::testing::LogCapture log;
  auto* env = GameObject::Create("Environment")->AddComponent<Korvane::Environment>();
  // SetUp is called directly here instead of through the level-loaded event, first with both lists
  // empty, then with scenery alone.
  env->SetUp();  // nothing to make
  env->EnvironmentTemplates = SetupLevel::Refs("Env", 3);
  env->SetUp();  // scenery without skies: no modulo of zero
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no sky materials"));
  // Fog is still off from the top of the test, so no row of the sky table was applied on the way.
  EXPECT_FALSE(sky.fog);
}

TEST(GameLogic, RoadMaterialFollowsTheArtStyleWithinTheArray) {
  SetupLevel level;
  EXPECT_EQ(level.logic->GetRoadMaterial(), nullptr) << "none configured: the road keeps its own";
  auto a = std::make_shared<engine::Material>("A"), b = std::make_shared<engine::Material>("B"),
       c = std::make_shared<engine::Material>("C");
  // The art-style result 1 lies outside a one-entry array, so the index is brought back to the
  // only entry instead of reading past the end.
  level.logic->RoadMaterialTemplates = {a};
  EXPECT_EQ(level.logic->GetRoadMaterial(), a);
  level.logic->RoadMaterialTemplates = {a, b, c};
  EXPECT_EQ(level.logic->GetRoadMaterial(), b) << "the art-style result is 1";

  // With no exhausts configured the result is an empty reference, so callers have to test for that
  // before loading it.
  EXPECT_TRUE(level.logic->GetVehicleExhaustTemplate().empty());
  level.services->GameConfigMgr->SetArtStyle(2);
  level.logic->vehicleExhaustTemplates = {{"Prefabs/Exhaust0"}};
  EXPECT_EQ(level.logic->GetVehicleExhaustTemplate().path, "Prefabs/Exhaust0") << "no second exhaust to take";
}

TEST(PerCarSwitches, OnlyTheirCarsActivationTurnsThemOnAndNothingTurnsThemOff) {
  engine::testing::Runner runner;
  GameObject* wall = GameObject::Create("Wall");
  auto* box = wall->AddComponent<engine::BoxCollider>();
  GameObject* host = GameObject::Create("Switches");
  // The switches stay inactive while their fields are set, so they come alive with their collider,
  // target and index known.
  host->SetActive(false);
  auto* collider = host->AddComponent<EnableColliderByPlayerIndex>();
  collider->ColliderComp = box;
  collider->ActivePlayerIndex = 1;
  auto* active = host->AddComponent<ActiveByPlayerIndex>();
  GameObject* target = GameObject::Create("Target");
  target->SetActive(false);
  active->Target = target;
  active->ActivePlayerIndex = 2;
  host->SetActive(true);
  // The test never disabled the box itself, yet it must be off once the switches are active.
  EXPECT_FALSE(box->enabled());

  // Index 0 matches neither switch, 1 only the collider's and 2 only the target's. The later
  // events also show that an index that doesn't match is ignored and isn't taken as a signal to
  // switch off.
  Korvane::RZUtilities::SafeExecute(Korvane::GamePlayLogic::OnActivePlayer, 0);
  EXPECT_FALSE(box->enabled());
  EXPECT_FALSE(target->activeSelf());
  Korvane::RZUtilities::SafeExecute(Korvane::GamePlayLogic::OnActivePlayer, 1);
  EXPECT_TRUE(box->enabled());
  EXPECT_FALSE(target->activeSelf());
  Korvane::RZUtilities::SafeExecute(Korvane::GamePlayLogic::OnActivePlayer, 2);
  EXPECT_TRUE(box->enabled()) << "never off again";
  EXPECT_TRUE(target->activeSelf());

  // The target isn't a child of the switches, so it is hidden by hand; if the subscription were
  // still live, the next event would show it again.
  host->SetActive(false);
  target->SetActive(false);
  Korvane::RZUtilities::SafeExecute(Korvane::GamePlayLogic::OnActivePlayer, 2);
  EXPECT_FALSE(target->activeSelf()) << "unsubscribed while disabled";
}

TEST(CameraExtensions, HeightPinsActOnlyAtTheLastStageAndTheFollowLockMayLower) {
  engine::testing::Runner runner;
  GameObject* o = GameObject::Create("Cam");
  engine::VirtualCamera* vcam = o->AddComponent<engine::VirtualCamera>();
  auto* constraint = o->AddComponent<CustomConstraintCameraY>();
  auto* lock = o->AddComponent<CustomLockCameraY>();
  auto* follow = o->AddComponent<CusttomLockCameraY>();
  GameObject* car = GameObject::Create("Car");
  car->transform().set_position({0, 2, 0});
  follow->Follow = &car->transform();

  // The extensions are called directly, without running the camera, so each is judged alone on a
  // fresh state. The casts give the list one element type, since the two classes differ.
  for (engine::CameraExtension* e : {static_cast<engine::CameraExtension*>(constraint),
                                     static_cast<engine::CameraExtension*>(lock)}) {
    engine::CameraState s;
    s.rawPosition = {1, 4, 3};
    e->PostPipelineStage(*vcam, engine::CameraStage::Body, s, 0.016f);
    EXPECT_FLOAT_EQ(s.rawPosition.y, 4) << "only at the last stage";
    e->PostPipelineStage(*vcam, engine::CameraStage::Finalize, s, 0.016f);
    // The default pin is a floor of 10: a height of 4 is raised to 10, while 30 is left as it is.
    EXPECT_FLOAT_EQ(s.rawPosition.y, 10);
    s.rawPosition.y = 30;
    e->PostPipelineStage(*vcam, engine::CameraStage::Finalize, s, 0.016f);
    EXPECT_FLOAT_EQ(s.rawPosition.y, 30);
  }
  engine::CameraState s;
  s.rawPosition = {1, 30, 3};
  // This one sets the height outright from the followed object: the car at 2 gives 12, even though
  // the camera was at 30. The other two axes pass through unchanged.
  follow->PostPipelineStage(*vcam, engine::CameraStage::Finalize, s, 0.016f);
  EXPECT_FLOAT_EQ(s.rawPosition.y, 12) << "lower than the facility put it";
  EXPECT_FLOAT_EQ(s.rawPosition.x, 1);
  EXPECT_FLOAT_EQ(s.rawPosition.z, 3);
}

TEST(CameraScaleFOV, ScreensTallerThanSixteenByNineWidenTheView) {
  // The factor is applied to the tangent of the half angle, not to the angle. Here 2.1667 / 1.7778
  // is about 1.219, so tan 25° grows from 0.466 to 0.568 and the view opens from 50 to about 59.2
  // degrees.
  const float s = (2340.0f / 1080.0f) / 1.7777778f;
  const float expected = 2 * std::atan(std::tan(25 * engine::Mathf::Deg2Rad) * s) * engine::Mathf::Rad2Deg;
  EXPECT_NEAR(CameraScaleFOV::ScaledFOV(50, 1080, 2340), expected, 1e-3f);
  EXPECT_GT(CameraScaleFOV::ScaledFOV(50, 1080, 2340), 50.0f);
  EXPECT_FLOAT_EQ(CameraScaleFOV::ScaledFOV(50, 1080, 1920), 50.0f);
  // The plain formula would give a factor of about 0.32 here and narrow the view; factors below 1
  // are therefore not applied.
  EXPECT_FLOAT_EQ(CameraScaleFOV::ScaledFOV(50, 1920, 1080), 50.0f) << "wide screens keep it";
}

TEST(UtilRoadMeshMaterialReplace, TheRoadTakesTheLevelsMaterialLosesItsShadowsAndTheHelperGoes) {
  SetupLevel level;
  auto road = std::make_shared<engine::Material>("Road");
  // Must be set before the first frame, which is when the helper fetches the material from
  // GameLogic.
  level.logic->RoadMaterialTemplates = {road};
  GameObject* mesh = GameObject::Create("RoadMesh");
  auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
  mesh->AddComponent<UtilRoadMeshMaterialReplace>();
  level.runner.Frame();
  EXPECT_EQ(renderer->sharedMaterial(), road);
  EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
  EXPECT_EQ(renderer->lightProbeUsage, engine::LightProbeUsage::Off);
  // The helper's removal is checked only after another frame, because a destroyed component need
  // not be gone in the frame that asks for it. The mesh object and its renderer stay.
  level.runner.Frame();
  EXPECT_EQ(mesh->GetComponent<UtilRoadMeshMaterialReplace>(), nullptr);
}
