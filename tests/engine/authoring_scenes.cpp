// One scene file per area, loaded through the scene manager and run: physics, rendering,
// UI and audio behave as their authored fields say.

#include <cmath>

#include "authoring_support.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;
using engine::testing::LogCapture;

// The base constructor runs first and writes the materials, icon and sound, so the scenes below
// can name those resources by path. Each test then goes through Load, which writes one scene file
// and opens it in place of the scene before it.
class AuthoredScenes : public authoringtest::AuthoringTest {
 protected:
  AuthoredScenes() {
    // The list holds bare scene names, with no folder or extension, and each name passed to Load
    // below is in it.
    res.Write("Scenes/build.json", R"({"scenes": ["Physics", "Render", "Ui", "Audio"]})");
  }
  // The function returns void because gtest's ASSERT macros need that. A failed assertion here
  // leaves only Load, and the calling test goes on.
  void Load(const std::string& name, const std::string& objects) {
    res.Write("Scenes/" + name + ".json", R"({"objects": )" + objects + "}");
    ASSERT_TRUE(SceneManager::LoadScene(name, LoadSceneMode::Single).isLoaded());
  }
};

TEST_F(AuthoredScenes, BoxFallsUnderGravityAndLandsOnTheAuthoredFloor) {
  // The capture has to exist before Load, or messages logged while the scene loads would be
  // missed.
  LogCapture cap;
  // The floor is 1 high and centred at y = -0.5, so its top is at 0. The box is also 1 high, so it
  // comes to rest with its centre at 0.5, after starting from 4.
  Load("Physics", R"([
    {"id": 1, "name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20],
                                                       "sharedMaterial": "PhysicMaterials/Rubber"}}]},
    {"id": 2, "name": "Box", "transform": {"position": [0, 4, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                    {"type": "Rigidbody", "fields": {"mass": 2, "angularDrag": 0.5}}]}
  ])");
  // With no warning logged, even angularDrag was taken without complaint, although no later check
  // reads it.
  EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0);
  GameObject* box = GameObject::Find("Box");
  ASSERT_NE(box, nullptr);
  auto* body = box->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass(), 2.0f);
  // The authored path has no extension. It leads to the Rubber.json that the base fixture wrote,
  // which gives the 0.9 below.
  auto* floor = GameObject::Find("Floor")->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(floor->sharedMaterial());
  EXPECT_FLOAT_EQ(floor->sharedMaterial()->dynamicFriction, 0.9f);
  EXPECT_FLOAT_EQ(floor->sharedMaterial()->staticFriction, 0.6f);  // not in the file

  // Being under 3.5 means that the box has dropped more than half a unit from its start at 4.
  runner.Frames(30);
  EXPECT_LT(box->transform().position().y, 3.5f) << "falls";
  runner.Frames(240);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f) << "rests on the floor";
  // A box on its way through could also be near 0.5 for a moment, so the speed must be close to
  // zero as well.
  EXPECT_LT(body->velocity().Magnitude(), 0.1f);
}

TEST_F(AuthoredScenes, CameraAndLitCubeGiveOneOpaqueDrawItemWithTheSceneSettings) {
  LogCapture cap;
  Load("Render", R"([
    {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "clearFlags": "SolidColor",
                                                  "backgroundColor": [0, 0, 1]}}]},
    {"id": 2, "name": "Sun", "components": [{"type": "Light", "fields": {"color": [1, 1, 0], "intensity": 0.5}}]},
    {"id": 3, "name": "Cube", "components": [
       {"type": "MeshFilter", "fields": {"sharedMesh": "builtin/Cube"}},
       {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Materials/Red"], "shadowCastingMode": "Off"}}]},
    {"id": 4, "name": "Sky", "components": [{"type": "RenderSettingsComponent",
       "fields": {"skyColor": [0.1, 0.2, 0.3], "fog": true, "fogMode": "Exponential",
                  "fogDensity": 0.05, "ambientLight": [0.5, 0.5, 0.5]}}]}
  ])");
  EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0);
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_EQ(engine::Camera::main()->fieldOfView, 50.0f);

  // No frame has been run at this point: the frame data is built straight from the state that
  // loading left behind.
  engine::FrameData frame = runner.runtime().Service<engine::RenderSystem>().BuildFrame();
  ASSERT_EQ(frame.views.size(), 1u);
  const engine::CameraView& view = frame.views[0];
  // The cube is the only renderer in the scene, and its Red material is written with renderQueue
  // 2000, so the single item belongs in the opaque list and the transparent one stays empty.
  ASSERT_EQ(view.opaque.size(), 1u);
  EXPECT_TRUE(view.transparent.empty());
  const engine::DrawItem& item = view.opaque[0];
  // Loading the same path again must give the same mesh, not an equal copy. A cube has 6 faces of
  // 2 triangles with 3 indices each, which makes 36.
  EXPECT_EQ(item.mesh, engine::Resources::Load<engine::Mesh>("builtin/Cube"));
  EXPECT_EQ(item.mesh->triangles().size(), 36u);
  ASSERT_TRUE(item.material);
  EXPECT_EQ(item.material->shader(), "Toon");
  EXPECT_EQ(item.material->color(), engine::Color::red());
  EXPECT_FALSE(item.castShadows);
  // The file gives three numbers for the color; the alpha left out is read as 1.
  EXPECT_EQ(view.background, (engine::Color{0, 0, 1, 1}));
  // The light's color is multiplied by its intensity, alpha included: (1, 1, 0, 1) times 0.5 gives
  // (0.5, 0.5, 0, 0.5).
  EXPECT_EQ(frame.lightColor, (engine::Color{0.5f, 0.5f, 0, 0.5f}));
  EXPECT_TRUE(frame.settings.fog);
  EXPECT_EQ(frame.settings.fogMode, engine::FogMode::Exponential);
  EXPECT_FLOAT_EQ(frame.settings.fogDensity, 0.05f);
  EXPECT_FLOAT_EQ(frame.settings.skyColor.b, 0.3f);
  // The scene does not set renderScale, so this checks the default next to the authored values.
  EXPECT_FLOAT_EQ(frame.settings.renderScale, 1.0f);
}

TEST_F(AuthoredScenes, CanvasWithAButtonIsClickable) {
  // The screen is twice the reference resolution on both axes (1080 / 540 and 1920 / 960), so the
  // scale is 2 whichever axis the scaler goes by.
  engine::Screen::SetResolution(1080, 1920);
  Load("Ui", R"([
    {"id": 1, "name": "Canvas", "components": [
       {"type": "RectTransform"}, {"type": "Canvas"},
       {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                           "referenceResolution": [540, 960]}}]},
    {"id": 2, "name": "Play", "parent": 1, "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [200, 80], "anchoredPosition": [0, -100]}},
       {"type": "Image", "fields": {"sprite": "Textures/Icon", "color": [0, 1, 0]}},
       {"type": "Button"}]},
    {"id": 3, "name": "Locked", "parent": 1, "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [200, 80], "anchoredPosition": [0, 100]}},
       {"type": "Image"}, {"type": "Button", "fields": {"interactable": false}}]}
  ])");
  runner.Frame();
  auto* play = GameObject::Find("Play");
  auto* locked = GameObject::Find("Locked");
  ASSERT_TRUE(play && locked);
  // The screen's centre is (540, 960). The anchored offset of -100 becomes -200 once scaled, which
  // puts the button's centre at y = 760.
  auto* rt = play->GetComponent<engine::RectTransform>();
  // The canvas doubles the 540x960 layout onto the 1080x1920 screen.
  EXPECT_EQ(engine::testing::ScriptedInput::CenterOf(*rt), (engine::Vector2{540, 760}));
  // The authored width of 200 is doubled too; worldRect is in screen pixels, not in layout units.
  EXPECT_EQ(rt->worldRect().width, 400.0f);

  int plays = 0, locks = 0;
  play->GetComponent<engine::Button>()->onClick.AddListener([&] { ++plays; });
  // The locked button gets a listener as well, so a count of 0 comes from interactable being false
  // and not from nobody listening.
  locked->GetComponent<engine::Button>()->onClick.AddListener([&] { ++locks; });
  engine::testing::ScriptedInput input(runner);
  input.TapOn(*rt);
  input.TapOn(*locked->GetComponent<engine::RectTransform>());
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(locks, 0);
}

TEST_F(AuthoredScenes, AudioSourceWithPlayOnAwakePlaysItsClip) {
  // Music leaves playOnAwake out and Quiet turns it off, so the pair checks both the default and
  // the authored value.
  Load("Audio", R"([
    {"id": 1, "name": "Music", "components": [
       {"type": "AudioSource", "fields": {"clip": "Sounds/beep", "loop": true, "volume": 0.5}}]},
    {"id": 2, "name": "Quiet", "components": [
       {"type": "AudioSource", "fields": {"clip": "Sounds/beep", "playOnAwake": false}}]}
  ])");
  auto* music = GameObject::Find("Music")->GetComponent<engine::AudioSource>();
  auto* quiet = GameObject::Find("Quiet")->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(music->clip);
  EXPECT_EQ(music->clip, quiet->clip) << "one clip for one path";
  // The fixture writes the sound with a length of 0.5 s.
  EXPECT_FLOAT_EQ(music->clip->length(), 0.5f);
  // This is read before any frame has run, so playback must already have begun while the scene was
  // loading.
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
  runner.Frames(60);
  EXPECT_TRUE(music->isPlaying()) << "loops past the clip's end";
  // The cast is unchecked and relies on the test runtime running with the silent backend.
  auto& out = static_cast<const engine::SilentAudioBackend&>(engine::AudioSystem::Current().backend());
  // One voice for two sources shows that Quiet never reached the backend. The voice must also
  // carry the loop flag and volume authored on Music.
  ASSERT_EQ(out.voices().size(), 1u);
  EXPECT_TRUE(out.voices().begin()->second.loop);
  EXPECT_FLOAT_EQ(out.voices().begin()->second.volume, 0.5f);
}

}  // namespace
