#include "tools/giantgen/LevelGenerator.h"

#include <algorithm>
#include <mutex>

#include "destruction/BlockDestructionHost.h"
#include "engine/core/Log.h"
#include "engine/core/SceneDocument.h"
#include "engine/core/SceneWriter.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "play/ProjectLayers.h"
#include "tools/giantgen/CarScene.h"
#include "tools/giantgen/DescriptionError.h"
#include "tools/giantgen/GiantBuilder.h"
#include "tools/giantgen/SceneObjects.h"
#include "tools/giantgen/TrackBuilder.h"

namespace giantgen {
namespace {

using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

// Collects what the engine logs as warnings and errors while a level is built.
class EngineComplaints {
 public:
  EngineComplaints()
      : sink_(engine::Log::AddSink([this](const engine::LogEntry& e) {
          if (e.level == engine::LogLevel::Info) return;
          std::lock_guard lock(mutex_);
          lines_.push_back(e.text);
        })) {}
  ~EngineComplaints() { engine::Log::RemoveSink(sink_); }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  int sink_;
};

void LookAt(GameObject& o, Vector3 target) {
  o.transform().LookAt(target);
}

// A placement the camera director puts the level's main camera at while it is the live one.
GameObject* MakeCamera(SceneObjects& scene, const std::string& name, const JsonFields* spec, Vector3 position,
                       Vector3 target, float fov, int priority) {
  GameObject* o = scene.Create(name);
  if (spec) {
    spec->OnlyKeys({"position", "lookAt", "fov"});
    position = spec->Vec3("position", position);
    target = spec->Vec3("lookAt", target);
    fov = static_cast<float>(spec->Number("fov", fov));
  }
  o->transform().set_position(position);
  LookAt(*o, target);
  scene.AddComponent(*o, "VirtualCamera", {{"fieldOfView", fov}, {"priority", priority}}, name);
  return o;
}

}  // namespace

std::string SceneFileText(const json& document) {
  std::string text = "{\"objects\": [\n";
  const json& objects = document.at("objects");
  for (std::size_t i = 0; i < objects.size(); ++i) {
    text += objects[i].dump();
    text += i + 1 < objects.size() ? ",\n" : "\n";
  }
  text += "]}\n";
  return text;
}

namespace {

// The scene services the level's objects find when they wake: first in the file.
void AddServices(SceneObjects& scene) {
  GameObject* services = scene.Create("GameLogic");
  scene.AddComponent(*services, "GameLogic", json::object(), "GameLogic");
  GameObject* audio = scene.Create("ItemAudio", services);
  scene.AddComponent(*audio, "ItemAudioManager", {{"ChannelCount", 4}}, "GameLogic");
}

// Sun, sky and fog from the theme.
void AddSkyAndLight(SceneObjects& scene, const JsonFields& theme) {
  GameObject* sun = scene.Create("Sun");
  sun->transform().set_localEulerAngles(theme.Vec3("sunRotation", {50, -30, 0}));
  scene.AddComponent(*sun, "Light",
                     {{"intensity", theme.Number("sunIntensity", 1.0)},
                      {"color", theme.Has("sunColor") ? theme.At("sunColor").value() : json::array({1, 1, 1})}},
                     "track.theme");
  GameObject* sky = scene.Create("Sky");
  scene.AddComponent(*sky, "RenderSettingsComponent",
                     {{"skyColor", theme.At("sky").value()},
                      {"fog", true},
                      {"fogMode", "Linear"},
                      {"fogStartDistance", theme.Number("fogStart", 90)},
                      {"fogEndDistance", theme.Number("fogEnd", 420)},
                      {"fogColor", theme.At("fogColor").value()},
                      {"ambientLight", theme.At("ambient").value()}},
                     "track.theme");
}

// The drivable ground at y = 0 (its top), under the track and the giant's arena.
void AddGround(SceneObjects& scene, const JsonFields& theme, float trackLength) {
  GameObject* ground = scene.Create("Ground");
  ground->set_layer(ProjectLayers::Road);
  ground->transform().set_position({0, -0.5f, trackLength * 0.5f + 60});
  ground->transform().set_localScale({700, 1, trackLength + 700});
  scene.AddComponent(*ground, "MeshFilter", {{"sharedMesh", "builtin/Cube"}}, "ground");
  scene.AddComponent(*ground, "MeshRenderer", {{"sharedMaterials", json::array({theme.At("ground").String()})}},
                     "track.theme.ground");
  ground->AddComponent<engine::BoxCollider>();
}

// The helper tank's aim line: across the giant's middle at a third of its height, so the
// sweep of shells cuts through the body.
void AddTankTarget(SceneObjects& scene, const BuiltGiant& giant) {
  const Vector3 lo = giant.boundsMin, hi = giant.boundsMax;
  const float y = lo.y + (hi.y - lo.y) / 3, z = (lo.z + hi.z) * 0.5f, quarter = (hi.x - lo.x) * 0.25f;
  GameObject* target = scene.Create("TankTarget");
  target->transform().set_position({(lo.x + hi.x) * 0.5f, y, z});
  for (int k = 0; k < 2; ++k) {
    GameObject* point = scene.Create(k == 0 ? "Point0" : "Point1", target);
    point->transform().set_position({k == 0 ? lo.x + quarter : hi.x - quarter, y, z});
  }
  scene.AddComponent(*target, "TankTarget", {{"Point0", "@TankTarget/Point0"}, {"Point1", "@TankTarget/Point1"}},
                     "tank target");
}

// Ground zones where a car that has left the road is lost: beside the track, beside the giant's
// arena and behind it. The road, the approach from the track's end and the arena stay open.
void AddFallOffZones(SceneObjects& scene, const BuiltTrack& track, Vector3 giantMin, Vector3 giantMax) {
  GameObject* root = scene.Create("FallOffZones");
  int made = 0;
  auto zone = [&](float x0, float x1, float z0, float z1) {
    GameObject* o = scene.Create("FallOff" + std::to_string(made++), root);
    o->transform().set_position({(x0 + x1) * 0.5f, -0.5f, (z0 + z1) * 0.5f});
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->set_isTrigger(true);
    box->set_size({x1 - x0, 4, z1 - z0});
    box->set_center({0, 2, 0});
    scene.AddComponent(*o, "DamageAreaTrigger", json::object(), "track");
  };
  const float road = track.width * 0.5f + 4;
  const float arena = std::max({road, -giantMin.x + 25, giantMax.x + 25});
  const float back = giantMax.z + 20;
  const float far = 400;
  for (float side : {-1.0f, 1.0f}) {
    auto span = [&](float inner, float z0, float z1) {
      if (side < 0)
        zone(-far, -inner, z0, z1);
      else
        zone(inner, far, z0, z1);
    };
    span(road, -60, track.length);
    span(arena, track.length, back);
  }
  zone(-far, far, back, back + 200);
  zone(-far, far, -260, -60);
}

JsonFields Theme(const JsonFields& root) {
  const JsonFields theme = root.At("track").At("theme");
  theme.OnlyKeys({"sky", "fogColor", "fogStart", "fogEnd", "ambient", "sunRotation", "sunColor", "sunIntensity",
                  "ground", "road", "kerb", "pillar", "ramp", "nitro", "stunt", "pickupNitro", "pickupBullet",
                  "obstacle", "brick", "crate", "crateInside", "tnt", "laser", "comment"});
  return theme;
}

void AddObjects(SceneObjects& scene, const JsonFields& root) {
  if (root.Has("objects"))
    for (std::size_t i = 0; i < root.At("objects").Size(); ++i)
      scene.CreateFromDescription(root.At("objects").At(i), nullptr);
}

constexpr const char* kCrushRoot = "CrushGame";

// Track, giant, cameras and play logic of a level.
void BuildLevel(SceneObjects& scene, const LevelDescription& description, GeneratedLevel& out) {
  const JsonFields root = description.Root();
  const JsonFields giantSpec = root.At("giant");
  const JsonFields trackSpec = root.At("track");
  const JsonFields theme = Theme(root);
  const std::string giantName = giantSpec.At("name").String();

  AddServices(scene);
  GameObject* play = scene.Create("GamePlayLogic");
  AddSkyAndLight(scene, theme);
  const BuiltTrack track = TrackBuilder::Build(scene, trackSpec, theme, giantName, description.name);
  AddGround(scene, theme, track.length);
  const BuiltGiant giant = GiantBuilder::Build(scene, giantSpec, description.folder, description.name);
  out.blocks = giant.blockCount;
  AddTankTarget(scene, giant);
  if (giant.boundsMin.z < track.length + 4)
    giantSpec.Fail("the giant stands on the track (its front at z = " + std::to_string(giant.boundsMin.z) +
                   ", the track ends at z = " + std::to_string(track.length) + "); move it further out");

  // The home screen's view from behind the start, and the overview at the end of a run.
  const Vector3 giantCenter = (giant.boundsMin + giant.boundsMax) * 0.5f;
  const float giantHeight = giant.boundsMax.y - giant.boundsMin.y;
  std::optional<JsonFields> prepare, launch;
  if (root.Has("cameras")) {
    const JsonFields cameras = root.At("cameras");
    cameras.OnlyKeys({"prepare", "launch"});
    if (cameras.Has("prepare")) prepare.emplace(cameras.At("prepare"));
    if (cameras.Has("launch")) launch.emplace(cameras.At("launch"));
  }
  // Both are placements, not cameras: the run hides the home view when the first car starts,
  // so the one real camera must live elsewhere (made last, below). The overview outranks the
  // cars' own placements.
  GameObject* prepareCamera =
      MakeCamera(scene, "PrepareCamera", prepare ? &*prepare : nullptr, {0, track.startHeight + 16, -20},
                 {giantCenter.x, 8, giant.boundsMin.z - 20}, 42, 10);
  GameObject* launchCamera =
      MakeCamera(scene, "LaunchCamera", launch ? &*launch : nullptr,
                 {giantCenter.x + giantHeight * 0.9f, giantHeight * 0.6f, giant.boundsMin.z - giantHeight * 1.3f},
                 giantCenter, 60, 20);
  launchCamera->SetActive(false);

  // The cars, the tank and the touch input come with the car set-up; the helper plane here.
  json playFields{{"PrepareCamera", "@PrepareCamera"},
                  {"LaunchCamera", "@LaunchCamera"},
                  {"Giant", "@" + giantName},
                  {"TankSpawnTransform", "@Track/TankSpawn"},
                  {"PlaneTemplate", "Prefabs/Helpers/Warplane"}};
  json spawns = json::array();
  for (GameObject* s : track.spawns) spawns.push_back("@Track/" + s->name());
  playFields["SpawnTransform"] = spawns;
  CarScene::Add(scene, playFields, spawns.size());
  if (root.Has("playLogic")) {
    const JsonFields extra = root.At("playLogic");
    extra.OnlyKeys({"fields"});
    if (!extra.At("fields").IsObject()) extra.At("fields").Fail("expected an object of field values");
    playFields = MergeDescriptions(playFields, extra.At("fields").value());
  }
  scene.AddComponent(*play, "GamePlayLogic", playFields, "playLogic");
  AddObjects(scene, root);
  // Last, so the objects above keep their ids in the written file.
  AddFallOffZones(scene, track, giant.boundsMin, giant.boundsMax);
  // The crush mode's root; the level goes under it once its fields are set (see Generate).
  scene.AddComponent(*scene.Create(kCrushRoot), "CrushGameManager", json::object(), "level");
  // The level's one real camera, where the home view looks from until the director moves it.
  GameObject* mainCamera = scene.Create("MainCamera");
  mainCamera->set_tag("MainCamera");
  mainCamera->transform().set_position(prepareCamera->transform().position());
  mainCamera->transform().set_rotation(prepareCamera->transform().rotation());
  scene.AddComponent(*mainCamera, "Camera", {{"fieldOfView", 42}, {"farClipPlane", 800}}, "level");
}

// Puts every other root under the crush mode's root, so the garage mode can hide the level.
void GatherUnderCrushRoot(SceneObjects& scene) {
  GameObject* crush = scene.Find(std::string("@") + kCrushRoot);
  if (!crush) return;
  for (GameObject* o : scene.Roots())
    if (o != crush) o->transform().SetParent(&crush->transform(), true);
}

// Services, sky, ground, a giant and the described objects (the player with its camera).
void BuildHarness(SceneObjects& scene, const LevelDescription& description, GeneratedLevel& out) {
  const JsonFields root = description.Root();
  for (const char* key : {"playLogic", "cameras"})
    if (root.Has(key)) root.At(key).Fail("a harness has no play logic or level cameras");
  if (root.At("track").Has("segments")) root.At("track").Fail("a harness has no track (only its theme)");
  const JsonFields theme = Theme(root);
  AddServices(scene);
  AddSkyAndLight(scene, theme);
  AddGround(scene, theme, 0);
  out.blocks = GiantBuilder::Build(scene, root.At("giant"), description.folder, description.name).blockCount;
  AddObjects(scene, root);
}

void BuildTemplate(SceneObjects& scene, const LevelDescription& description) {
  const JsonFields root = description.Root();
  for (const char* key : {"giant", "track", "playLogic", "cameras"})
    if (root.Has(key)) root.At(key).Fail("a template holds only its \"objects\"");
  if (root.At("objects").Size() != 1) root.At("objects").Fail("a template is one object (with its children)");
  AddObjects(scene, root);
}

}  // namespace

GeneratedLevel LevelGenerator::Generate(const LevelDescription& description) {
  EngineComplaints complaints;
  ProjectLayers::Apply();
  SceneObjects scene(description.file);
  GeneratedLevel out;
  out.name = description.name;
  out.output = description.output;
  switch (description.kind) {
    case LevelDescription::Kind::Level: BuildLevel(scene, description, out); break;
    case LevelDescription::Kind::Harness: BuildHarness(scene, description, out); break;
    case LevelDescription::Kind::Template: BuildTemplate(scene, description); break;
  }
  scene.ApplyFields();
  if (description.kind == LevelDescription::Kind::Level) GatherUnderCrushRoot(scene);
  out.notes = scene.notes();

  const engine::SceneDocument doc = engine::SceneWriter::Capture(scene.Roots(), description.output);
  out.text = SceneFileText(doc.ToJson());
  if (std::vector<std::string> lines = complaints.Take(); !lines.empty()) {
    std::string all;
    for (const std::string& l : lines) all += "\n  " + l;
    throw DescriptionError(description.file, "building it, the engine reported:" + all);
  }
  // The file must read back as it will be loaded.
  const auto parsed = engine::SceneDocument::Parse(out.text, description.output);
  if (!parsed.document || !parsed.warnings.empty())
    throw DescriptionError(description.file, "the written file does not read back: " + parsed.error +
                                                 (parsed.warnings.empty() ? "" : parsed.warnings.front()));
  return out;
}

}  // namespace giantgen
