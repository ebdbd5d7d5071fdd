/*
 * Turns one JSON document of kind "vehicles" into material files and template descriptions for
 * cars and the items they carry. Load reads the palette first, since parts and cars are checked
 * against it, then adds templates for the items, the vehicles and the optional extras, in that
 * order. Each vehicle is also handed the whole item list, so a car holds an inactive model of each
 * item under its own mount. Components point at other objects by "@" paths that start at the car's
 * root name, so an object's name, its place in the tree and the strings that refer to it have to
 * change together.
 */
#include "tools/giantgen/VehicleSet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/giantgen/DescriptionError.h"
#include "tools/giantgen/JsonFields.h"

namespace giantgen {

using nlohmann::json;

namespace {

// Both failures, a file that won't open and text that won't parse, come out as DescriptionError
// carrying the path; Is relies on that to turn them into a plain false.
json ReadJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DescriptionError(path, "cannot be read");
  try {
    // Parsing consumes the whole stream, so stray text after the closing brace is an error too.
    return json::parse(in);
  } catch (const json::parse_error& e) {
    throw DescriptionError(path, std::string("is not JSON: ") + e.what());
  }
}

json V(float x, float y, float z) { return json::array({x, y, z}); }

// Load writes the palette's files under this same folder and name with ".json" added, so the two
// strings must stay in step.
std::string Material(const std::string& color) { return "Materials/Cars/" + color; }

// Mount offsets on a body of half extents (hx, hy, hz) whose top is at `top`.
struct Body {
  // Full sizes, not halves: the code below halves them to reach a face from the centre.
  float w, h, l;         // chassis size
  float cy;              // chassis centre height
  // Depends on top(), so Vehicle fills it in after the rest; MountPosition and the damage box need
  // it set.
  float roof;            // top of the cabin
  float top() const { return cy + h / 2; }
};

// Offsets are from the car's origin, with +z forward. For a 1.8 x 0.6 x 4.2 body with its centre
// at 0.45 and roof at 1.25, Front is z 2.35, Back is z -2.3 and Top is y 1.3. An unknown name
// would silently land on Center, which is why Load runs CheckPos on each item first.
json MountPosition(const std::string& pos, const Body& b) {
  if (pos == "Front") return V(0, b.cy, b.l / 2 + 0.25f);
  if (pos == "Back") return V(0, b.cy + 0.1f, -b.l / 2 - 0.2f);
  // The mount stays on the centre line, so reaching the sides is up to the positions of the item's
  // parts.
  if (pos == "TwoSide") return V(0, b.cy, 0);
  if (pos == "Top") return V(0, b.roof + 0.05f, -0.2f);
  return V(0, b.top() + 0.05f, 0.3f);  // Center
}

// The names here must match those MountPosition tests for; a name added here alone would be
// mounted as Center.
void CheckPos(const JsonFields& at) {
  const std::string p = at.String();
  if (p != "Front" && p != "Back" && p != "TwoSide" && p != "Top" && p != "Center")
    at.Fail("a mount is \"Front\", \"Back\", \"TwoSide\", \"Top\" or \"Center\"");
}

// A part list: {"name", "shape", "position", "rotation", "scale", "color"} -> object descriptions.
json Parts(const JsonFields& parts, const std::map<std::string, engine::Color>& palette, float size = 1) {
  // Size multiplies position and scale alike, so a model grows about its own origin without its
  // parts drifting apart: at size 1.5 a part at y 0.2 moves to y 0.3. Rotation is left as it is.
  json out = json::array();
  for (std::size_t i = 0; i < parts.Size(); ++i) {
    const JsonFields p = parts.At(i);
    p.OnlyKeys({"name", "shape", "position", "rotation", "scale", "color", "active"});
    const std::string color = p.At("color").String();
    // Without this check the part would name a material for which Load wrote no file.
    if (!palette.count(color)) p.At("color").Fail("\"" + color + "\" is not in the palette");
    const engine::Vector3 pos = p.Vec3("position", {}) * size;
    const engine::Vector3 scale = p.Vec3("scale", {1, 1, 1}) * size;
    // Unnamed parts are numbered by their place in the list, so inserting one renames the unnamed
    // parts after it.
    json o{{"name", p.String("name", "Part" + std::to_string(i))},
           {"shape", p.String("shape", "cube")},
           {"position", V(pos.x, pos.y, pos.z)},
           {"scale", V(scale.x, scale.y, scale.z)},
           {"material", Material(color)}};
    // Copied through exactly as described, unlike position and scale, which are read as vectors
    // and scaled.
    if (p.Has("rotation")) o["rotation"] = p.At("rotation").value();
    if (!p.Bool("active", true)) o["active"] = false;
    out.push_back(o);
  }
  return out;
}

// The callers use it in two ways: a looping effect has a rate and no burst, a one-shot has a burst
// and a rate of 0. Size, speed and life are neighbouring floats that the compiler won't tell
// apart, so mind their order. Each caller passes its own seed.
json Particles(const std::string& name, json position, engine::Color c, bool looping, float rate, int burst,
               float size, float speed, float life, int seed, bool active) {
  json fields{{"looping", looping},    {"rateOverTime", rate}, {"burstCount", burst},
              {"startLifetime", life}, {"startSpeed", speed},  {"startSize", size},
              {"startColor", json::array({c.r, c.g, c.b, c.a})}, {"seed", seed}};
  // json::array keeps the component list an array; a bare brace list of string-led pairs would be
  // read by the library as an object.
  json o{{"name", name}, {"position", std::move(position)}, {"components", json::array({{{"type", "ParticleSystem"}, {"fields", fields}}})}};
  if (!active) o["active"] = false;
  return o;
}

// The item's model on a car, under its own mount; `path` is the model's object path for references.
json ItemModel(const JsonFields& item, const std::map<std::string, engine::Color>& palette, const std::string& path,
               float size) {
  // The component type is chosen by the item's name, so renaming an item in the description drops
  // it to AssembleItemBase with nothing but its itemID. The path must be where Vehicle will hang
  // this model, as the references below are built on it.
  const std::string name = item.At("name").String();
  const int id = item.At("id").Int();
  // The children array made here is what the branches below append to, so the extra objects follow
  // the described parts.
  json model{{"name", name}, {"active", false}, {"children", Parts(item.At("parts"), palette, size)}};
  json fields{{"itemID", id}};
  std::string type = "AssembleItemBase";
  if (name == "Rocket") {
    type = "AssembleItemRocket";
    // The names Flame and Flame1 are repeated in the reference paths below, so a described part of
    // the Rocket should not use them. The offset follows the model's size: at 1.6 the flame sits
    // at z -0.96.
    model["children"].push_back(Particles("Flame", V(0, 0, -0.6f * size), {1, 0.55f, 0.1f, 1}, true, 60, 0, 0.4f, 3,
                                          0.25f, 11, false));
    model["children"].push_back(Particles("Flame1", V(0, 0, -0.6f * size), {1, 0.9f, 0.3f, 1}, true, 40, 0, 0.25f, 4,
                                          0.2f, 12, false));
    fields["AcceleratePss"] = "@" + path + "/Flame";
    fields["AcceleratePss1"] = "@" + path + "/Flame1";
  } else if (name == "Wing") {
    type = "AssembleItemWing";
    // The collider sits on the model object itself, so wingCollider refers to the bare path with
    // no child name.
    model["components"] = json::array({{{"type", "BoxCollider"}, {"fields", {{"size", V(3.2f * size, 0.1f, 0.8f * size)}}}}});
    fields["wingCollider"] = "@" + path;
  } else if (name == "Gun") {
    type = "AssembleItemGun";
    // The cylinder's long axis is y, so 90 degrees about x lays the barrel along z. Centred at 0.5
    // with length 1, it runs from the anchor to 1, and the muzzle lies 0.05 beyond its end.
    model["children"].push_back(
        {{"name", "Anchor"},
         {"position", V(0, 0.35f * size, 0)},
         {"children", json::array({{{"name", "Barrel"},
                                    {"shape", "cylinder"},
                                    {"rotation", V(90, 0, 0)},
                                    {"position", V(0, 0, 0.5f * size)},
                                    {"scale", V(0.18f * size, 1.0f * size, 0.18f * size)},
                                    {"material", Material("Steel")}},
                                   {{"name", "Muzzle"}, {"position", V(0, 0, 1.05f * size)}}})}});
    // Muzzle is a sibling of Barrel, so it follows turns of Anchor but not the barrel's own
    // rotation or scale.
    fields["BarrelRotateAnchor"] = "@" + path + "/Anchor";
    fields["BarrelTrans"] = "@" + path + "/Anchor/Barrel";
    fields["BulletSpawnPos"] = "@" + path + "/Anchor/Muzzle";
  } else if (name == "Glove") {
    type = "AssembleItemGlove";
  } else if (name == "Drill") {
    type = "AssembleItemDrill";
  } else if (name == "Shovel2") {
    type = "AssembleItemShovel2";
    model["children"].push_back(Particles("Dust", V(0, -0.2f, 0.3f), {0.7f, 0.6f, 0.45f, 1}, true, 50, 0, 0.5f, 2,
                                          0.5f, 13, false));
    fields["particleGO"] = "@" + path + "/Dust";
  }
  // Wing has already put its collider in the list, which must be kept; the item's script is then
  // added last.
  if (!model.contains("components")) model["components"] = json::array();
  model["components"].push_back({{"type", type}, {"fields", fields}});
  return model;
}

// The offset is written twice, as the object's own position and as followOffset, so the camera
// starts out where following would place it on an unturned car. It both follows and looks at the
// car's root.
json Camera(const std::string& name, const std::string& root, int priority, engine::Vector3 offset, bool world) {
  return {{"name", name},
          {"active", false},
          {"position", V(offset.x, offset.y, offset.z)},
          {"components",
           json::array({{{"type", "VirtualCamera"},
                         {"fields", {{"priority", priority}, {"follow", "@" + root}, {"lookAt", "@" + root}, {"blendIn", 0.4}}}},
                        {{"type", "CameraFollow"},
                         {"fields",
                          {{"followOffset", V(offset.x, offset.y, offset.z)},
                           {"bindingMode", world ? "WorldSpace" : "TargetLocal"},
                           {"damping", 0.15}}}}})}};
}

// Wraps one root object in the same document form as a template description, with the output path
// doubling as its name. File and folder are those of the vehicle document, so the templates made
// from it share them.
LevelDescription Template(const std::string& file, const std::string& output, json object) {
  LevelDescription d;
  d.file = file;
  d.folder = std::filesystem::path(file).parent_path().string();
  d.kind = LevelDescription::Kind::Template;
  d.name = output;
  d.output = output;
  d.document = {{"kind", "template"}, {"template", output}, {"objects", json::array({std::move(object)})}};
  return d;
}

// Builds the car as a list of children and a list of components on the root, joined in the return.
// Load must have checked the items' mount positions beforehand.
json Vehicle(const JsonFields& v, const JsonFields& items, const std::map<std::string, engine::Color>& palette) {
  v.OnlyKeys({"template", "body", "cabin", "cabinZ", "color", "trim", "wheelRadius", "wheelWidth", "mass", "maxspeed",
              "torque", "launchTargetSpeed", "drive", "parts", "tank", "comment"});
  const std::string path = v.At("template").String();
  // With no slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
  // "A/B/Van" gives "Van".
  const std::string root = path.substr(path.rfind('/') + 1);
  const engine::Vector3 bodySize = v.Vec3("body", {1.8f, 0.6f, 4.2f});
  const engine::Vector3 cabin = v.Vec3("cabin", {1.5f, 0.5f, 2.0f});
  const float r = static_cast<float>(v.Number("wheelRadius", 0.35));
  const float ww = static_cast<float>(v.Number("wheelWidth", 0.3));
  const std::string color = v.At("color").String(), trim = v.String("trim", "Black");
  // Tyre, Steel and Light are named by the code below and in ItemModel rather than by the
  // description, so they are checked here along with the car's own two colours. Black is needed
  // just when it is the trim.
  for (const std::string& c : {color, trim, std::string("Tyre"), std::string("Steel"), std::string("Light")})
    if (!palette.count(c)) v.Fail("the palette has no \"" + c + "\"");
  // The chassis's underside is fixed at y 0.15. A height of 0.6 puts its centre at 0.45 and its
  // top at 0.75, and a 0.5 cabin then makes the roof 1.25.
  Body b{bodySize.x, bodySize.y, bodySize.z, 0.15f + bodySize.y / 2, 0};
  b.roof = b.top() + cabin.y;
  const float cabinZ = static_cast<float>(v.Number("cabinZ", -0.2));

  json body = json::array();
  body.push_back({{"name", "Chassis"}, {"shape", "cube"}, {"position", V(0, b.cy, 0)}, {"scale", V(b.w, b.h, b.l)},
                  {"material", Material(color)}});
  body.push_back({{"name", "Cabin"}, {"shape", "cube"}, {"position", V(0, b.top() + cabin.y / 2, cabinZ)},
                  {"scale", V(cabin.x, cabin.y, cabin.z)}, {"material", Material(trim)}});
  // Each lamp is 0.06 deep and centred 0.02 past the front face, so it is sunk 0.01 into the
  // chassis and shows 0.05; flush faces would flicker.
  for (float x : {-1.0f, 1.0f})
    body.push_back({{"name", x < 0 ? "LampL" : "LampR"}, {"shape", "cube"},
                    {"position", V(x * b.w * 0.32f, b.cy + b.h * 0.15f, b.l / 2 + 0.02f)},
                    {"scale", V(0.3f, 0.14f, 0.06f)}, {"material", Material("Light")}});
  // These go under Body, which has no offset, so their positions are in the car's own frame;
  // BodyRenderersRoot takes them in with the chassis.
  if (v.Has("parts"))
    for (json& p : Parts(v.At("parts"), palette)) body.push_back(std::move(p));

  json children = json::array();
  children.push_back({{"name", "Body"}, {"children", body}});

  const std::string drive = v.String("drive", "rear");
  if (drive != "rear" && drive != "front" && drive != "all") v.At("drive").Fail("\"rear\", \"front\" or \"all\"");
  // Axles sit at least 0.75 in from the ends, and further for big wheels: radius 0.35 gives 0.665
  // and so keeps 0.75, while 0.5 gives 0.95.
  const float wx = b.w / 2 - 0.05f, wz = b.l / 2 - std::max(0.75f, r * 1.9f);
  // The order is front left, front right, rear left, rear right: i < 2 is the front axle and odd i
  // is the right side.
  for (int i = 0; i < 4; ++i) {
    const bool front = i < 2;
    const float x = i % 2 ? wx : -wx;
    const std::string name = std::string(front ? "Front" : "Rear") + (i % 2 ? "R" : "L");
    // For a two-wheel drive the two tests must agree: with "rear", drive == "front" is false,
    // which matches the wheels whose front is false.
    const bool power = drive == "all" || (drive == "front") == front;
    // The wheel turns on Model, while the quarter turn that lays the tyre's axis along x is on its
    // child Tyre, so Model's own frame stays unrotated. The tyre is scaled 2r across and ww wide,
    // and the hub sits on its outer face.
    children.push_back(
        {{"name", "Wheel" + name},
         {"position", V(x, 0.1f, front ? wz : -wz)},
         {"components",
          json::array({{{"type", "WheelCollider"}, {"fields", {{"radius", r}}}},
                       {{"type", "Tolvek_WheelCollider"},
                        {"fields",
                         {{"canPower", power},
                          {"canSteer", front},
                          {"canHandbrake", !front},
                          {"wheelModel", "@" + root + "/Wheel" + name + "/Model"}}}}})},
         {"children",
          json::array({{{"name", "Model"},
                        {"children",
                         json::array({{{"name", "Tyre"}, {"shape", "cylinder"}, {"rotation", V(0, 0, 90)},
                                       {"scale", V(2 * r, ww, 2 * r)}, {"material", Material("Tyre")}},
                                      {{"name", "Hub"}, {"shape", "cube"}, {"position", V(i % 2 ? ww / 2 : -ww / 2, 0, 0)},
                                       {"scale", V(0.04f, r, r)}, {"material", Material("Steel")}}})}}})}});
  }

  // The damage box reaches past the body: 0.7 m to each side, so one straight hit clears a
  // three-block-wide layer of a leg, and a metre ahead and behind, so the blocks in the car's
  // way break before its body meets them and it ploughs on as it dies.
  const float trigH = b.roof - 0.05f + 0.6f;
  // The box's underside is at y 0.05 and its top 0.6 above the roof: a roof at 1.25 gives a height
  // of 1.8, up to 1.85. Its centre is 0.1 forward, so it reaches 1.1 past the front of the body
  // and 0.9 past the back.
  children.push_back(
      {{"name", "DamageTrigger"},
       {"components",
        json::array({{{"type", "BoxCollider"},
                      {"fields", {{"isTrigger", true}, {"center", V(0, trigH / 2 + 0.05f, 0.1f)}, {"size", V(b.w + 1.4f, trigH, b.l + 2.0f)}}}},
                     {{"type", "DamageTrigger"}, {"fields", {{"Damage", 10}}}}})}});
  // The names here and on the effects below are repeated in PlayerLogic's references. The first
  // two cameras sit behind the car, the third ahead and to the right, and their priorities differ
  // so that no two tie.
  children.push_back(Camera("NormalCamera", root, 20, {0, 4.5f, -9.5f}, false));
  children.push_back(Camera("SkillCamera", root, 21, {0, 7, -14}, true));
  children.push_back(Camera("AssembleCamera", root, 22, {4.5f, 3, 5.5f}, false));
  children.push_back(Particles("Explosion", V(0, b.cy, 0), {1, 0.45f, 0.1f, 1}, false, 0, 60, 1.2f, 8, 0.8f, 21, false));
  children.push_back(Particles("Stun", V(0, b.roof + 0.5f, 0), {1, 0.95f, 0.3f, 1}, true, 12, 0, 0.3f, 0.5f, 0.8f, 22, false));
  children.push_back(Particles("Install", V(0, b.top(), 0), {1, 1, 1, 1}, false, 0, 30, 0.35f, 4, 0.5f, 23, true));
  // Under the rear wheels: from the wheel's centre at 0.1 down by its radius, then 0.2 more, which
  // is y -0.45 for a radius of 0.35.
  children.push_back({{"name", "TrailLeft"}, {"position", V(-wx, 0.1f - r - 0.2f, -wz)}});
  children.push_back({{"name", "TrailRight"}, {"position", V(wx, 0.1f - r - 0.2f, -wz)}});
  children.push_back({{"name", "GearShift"},
                      {"components", json::array({{{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}, {"volume", 0.6}}}}})}});
  children.push_back({{"name", "Exhaust"}, {"position", V(b.w * 0.3f, b.cy - b.h * 0.3f, -b.l / 2 - 0.1f)}});

  // A mount for every item the car can carry.
  json mounts = json::array(), allItems = json::array();
  // Item models are described for a body 1.8 wide and follow the car's width within limits: 2.7
  // gives 1.5, while 3.6 would give 2 and is held to 1.6.
  const float size = std::clamp(b.w / 1.8f, 0.8f, 1.6f);
  for (std::size_t i = 0; i < items.Size(); ++i) {
    const JsonFields item = items.At(i);
    const std::string name = item.At("name").String();
    // Must spell out the nesting built below, Mounts, then the item's mount, then the model. Item
    // names have to be unique, or two models would share one path.
    const std::string at = root + "/Mounts/" + name + "Mount/" + name;
    json model = ItemModel(item, palette, at, size);
    mounts.push_back({{"name", name + "Mount"}, {"position", MountPosition(item.At("pos").String(), b)}, {"children", json::array({model})}});
    allItems.push_back("@" + at);
  }
  children.push_back({{"name", "Mounts"}, {"children", mounts}});

  const float mass = static_cast<float>(v.Number("mass", 1200));
  // The described torque is for a car of 1200, so mass alone doesn't change the pull: 300 at a
  // mass of 2400 becomes 600.
  const float torque = static_cast<float>(v.Number("torque", 300)) * mass / 1200;
  // The solid collider covers the chassis but not the cabin. The centre of mass is at y 0.1, level
  // with the wheel centres and below the chassis, which helps keep the car from tipping over.
  json components = json::array(
      {{{"type", "Rigidbody"}, {"fields", {{"mass", mass}, {"drag", 0}, {"angularDrag", 0.05}, {"centerOfMass", V(0, 0.1f, 0)}}}},
       {{"type", "BoxCollider"}, {"fields", {{"center", V(0, b.cy, 0)}, {"size", V(b.w, b.h, b.l)}}}},
       {{"type", "ReceiveLaserDamageTrigger"}},
       {{"type", "Korvane.Tolvek_CarControllerV3"},
        {"fields",
         {{"runEngineAtAwake", false},
          {"maxspeed", v.Number("maxspeed", 180)},
          {"maxEngineTorque", torque},
          {"gearShiftingDelay", 0.25},
          {"gearShiftingClips", json::array({"Sounds/gear_shift"})},
          {"gearShiftingSoundSource", "@" + root + "/GearShift"},
          {"launchTargetSpeed", v.Number("launchTargetSpeed", 100)}}}},
       {{"type", "PlayerAssembleItemSystem"}, {"fields", {{"allItems", allItems}}}},
       {{"type", "PlayerLogic"},
        {"fields",
         {{"NormalCamera", "@" + root + "/NormalCamera"},
          {"SkillCamera", "@" + root + "/SkillCamera"},
          {"AssembleCamera", "@" + root + "/AssembleCamera"},
          {"ExplosionEffect", "@" + root + "/Explosion"},
          {"StunParticle", "@" + root + "/Stun"},
          {"PlayerDamageTrigger", "@" + root + "/DamageTrigger"},
          {"WheelTrialTemplate", "Prefabs/Cars/WheelTrail"},
          {"WheelTrialRootLeft", "@" + root + "/TrailLeft"},
          {"WheelTrialRootRight", "@" + root + "/TrailRight"},
          {"ExhaustRoots", json::array({"@" + root + "/Exhaust"})},
          {"installPss", "@" + root + "/Install"},
          {"BodyRenderersRoot", "@" + root + "/Body"}}}}});
  if (v.Bool("tank", false)) {
    // Barrel and Muzzle share Anchor, so turning it aims both. The barrel is 1.8 long and centred
    // at 0.9, so it ends at 1.8 and the muzzle is just clear of it.
    json turret{{"name", "Turret"},
                {"position", V(0, b.roof, 0)},
                {"children",
                 json::array({{{"name", "Dome"}, {"shape", "cylinder"}, {"scale", V(1.2f, 0.35f, 1.2f)}, {"material", Material(trim)}},
                              {{"name", "Anchor"},
                               {"position", V(0, 0.1f, 0)},
                               {"children",
                                json::array({{{"name", "Barrel"}, {"shape", "cylinder"}, {"rotation", V(90, 0, 0)},
                                              {"position", V(0, 0, 0.9f)}, {"scale", V(0.2f, 1.8f, 0.2f)},
                                              {"material", Material("Steel")}},
                                             {{"name", "Muzzle"}, {"position", V(0, 0, 1.85f)}}})}}})}};
    children.push_back(turret);
    components.push_back({{"type", "Tank"},
                          {"fields",
                           {{"ShellTemplate", "Prefabs/Hazards/TankShell"},
                            {"BarrelRotateAnchor", "@" + root + "/Turret/Anchor"},
                            {"BarrelTrans", "@" + root + "/Turret/Anchor"},  // turns the barrel and its muzzle
                            {"ShotTrans", "@" + root + "/Turret/Anchor/Muzzle"},
                            {"BarrelMoveTimeInterval", 0.4},
                            {"BarrelShotTimeInterval", 0.2},
                            {"ShotCycles", 4},
                            {"ShellLifeTime", 1.2},
                            {"ShellMoveDistance", 120}}}});
  }
  // The layer lasers and missiles look for.
  return {{"name", root}, {"layer", "ReceiveEnemyAttack"}, {"components", components}, {"children", children}};
}

// Alpha is always written as 1, whatever the palette says. The fixed text is under 80 characters
// and a %g number takes at most 13, so the buffer holds the result.
std::string MaterialText(engine::Color c) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "{\"shader\": \"Toon\", \"renderQueue\": 2000, \"colors\": {\"_BaseColor\": [%g, %g, %g, 1]}}\n",
                c.r, c.g, c.b);
  return buf;
}

}  // namespace

// A file that can't be read or parsed counts as not being a vehicle set rather than as an error.
// The object test comes first because value() throws on other JSON types. Load accepts the "kind"
// key without looking at its value, so ask here first.
bool VehicleSet::Is(const std::string& path) {
  try {
    const json j = ReadJson(path);
    return j.is_object() && j.value("kind", "") == "vehicles";
  } catch (const DescriptionError&) {
    return false;
  }
}

VehicleSet VehicleSet::Load(const std::string& path) {
  const json document = ReadJson(path);
  const JsonFields root(document, path, "");
  root.OnlyKeys({"kind", "comment", "palette", "items", "vehicles", "extras"});
  VehicleSet set;

  std::map<std::string, engine::Color> palette;
  const JsonFields colors = root.At("palette");
  // Walks the raw document because the keys themselves are the colour names. The library keeps
  // object keys sorted, so the files come out in name order, not in the order written.
  for (auto it = document.at("palette").begin(); it != document.at("palette").end(); ++it) {
    palette[it.key()] = colors.At(it.key()).Color();
    set.files.emplace_back("Materials/Cars/" + it.key() + ".json", MaterialText(palette[it.key()]));
  }

  const JsonFields items = root.At("items");
  for (std::size_t i = 0; i < items.Size(); ++i) {
    const JsonFields item = items.At(i);
    item.OnlyKeys({"id", "name", "pos", "template", "parts", "comment"});
    // Checked here once per item, before any vehicle is built, because MountPosition doesn't
    // report a bad name.
    CheckPos(item.At("pos"));
    const std::string output = item.At("template").String();
    const std::string name = output.substr(output.rfind('/') + 1);
    // The item on its own, at size 1 and without a script; the copies carried by cars are built
    // separately by ItemModel from the same parts.
    set.templates.push_back(Template(path, output, {{"name", name}, {"children", Parts(item.At("parts"), palette)}}));
  }
  const JsonFields vehicles = root.At("vehicles");
  for (std::size_t i = 0; i < vehicles.Size(); ++i) {
    const JsonFields v = vehicles.At(i);
    set.templates.push_back(Template(path, v.At("template").String(), Vehicle(v, items, palette)));
  }
  if (root.Has("extras")) {
    const JsonFields extras = root.At("extras");
    for (std::size_t i = 0; i < extras.Size(); ++i) {
      const JsonFields e = extras.At(i);
      e.OnlyKeys({"template", "objects", "comment"});
      // Extras give their path without "Prefabs/", whereas items and vehicles write their whole
      // output path. A template has one root object, so the first entry is taken, and it is passed
      // on as written with no palette check.
      set.templates.push_back(Template(path, "Prefabs/" + e.At("template").String(), e.At("objects").At(0).value()));
    }
  }
  return set;
}

}  // namespace giantgen
