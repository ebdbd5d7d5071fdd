/*
 * Lays out the track along the z axis as scene objects: road slabs, ramps, barriers, fall zones,
 * spawn points, features and scenery. ReadProfile first turns the segments into a Profile, a chain
 * of pieces with heights, and most of what follows asks that profile for the height or slope at a
 * distance z. Track wraps the scene and the theme and makes the two basic forms, visible blocks
 * and unscaled trigger boxes. Components are queued with "@Track/..." references, which
 * SceneObjects::ApplyFields has to resolve afterwards. Scenery comes last, since it needs the
 * finished width and length.
 */
#include "tools/giantgen/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "play/ProjectLayers.h"

namespace giantgen {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using nlohmann::json;

constexpr float kPi = 3.14159265358979f;
constexpr float kRoadThickness = 1.0f;

// Sparks where a laser beam ends; the beam starts them while it touches something.
json LaserHitSparks() {
  return {{"playOnAwake", false}, {"looping", true}, {"rateOverTime", 40}, {"startLifetime", 0.25},
          {"startSpeed", 2.5},    {"startSize", 0.18}, {"startColor", {1.0, 0.8, 0.35, 1}}, {"seed", 3}};
}

// The puff of debris where an obstacle breaks; it stands beside the obstacle, which is hidden.
json ObstacleBurst(const json& color) {
  return {{"playOnAwake", false}, {"looping", false},  {"burstCount", 45},    {"rateOverTime", 0},
          {"duration", 0.8},      {"startLifetime", 0.8}, {"startSpeed", 6}, {"startSize", 0.4},
          {"startColor", color},  {"gravityModifier", 1}, {"seed", 9}};
}

// One stretch from z0 to z1 whose surface runs in a straight line from height h0 to h1. For gaps
// and ramps h0 equals h1: a gap keeps the height of the road before it, and a ramp's wedge is held
// apart in rampHeight.
struct Piece {
  enum Kind { Road, Ramp, Gap } kind = Road;
  float z0 = 0, z1 = 0, h0 = 0, h1 = 0;
  float rampHeight = 0;
};

// The road's profile: height of the surface along z, ramps and gaps.
class Profile {
 public:
  // In order along z without holes: the first starts at 0 and each next one where the last ended.
  std::vector<Piece> pieces;

  // Both ends count and the first match wins, so a shared border belongs to the earlier piece.
  // With road from 0 to 30 and a gap from 30 to 40, 30 is road and 40 is gap.
  const Piece* At(float z) const {
    for (const Piece& p : pieces)
      if (z >= p.z0 && z <= p.z1) return &p;
    return nullptr;
  }
  float End() const { return pieces.empty() ? 0 : pieces.back().z1; }
  // Interpolates between the ends of the piece: falling from 12 at z 60 to 0 at z 150, z 90 gives
  // t = 1/3 and height 8. Over a gap this is the height of the road before it, and on a ramp the
  // level road under the wedge.
  float HeightAt(float z) const {
    const Piece* p = At(z);
    if (!p) return 0;  // past the end: the ground
    const float t = p->z1 > p->z0 ? (z - p->z0) / (p->z1 - p->z0) : 0;
    return p->h0 + (p->h1 - p->h0) * t;
  }
  // Degrees about x, negative where the road climbs: a fall of 12 over 90 m gives about 7.6. Ramps
  // and gaps count as level.
  float PitchAt(float z) const {
    const Piece* p = At(z);
    if (!p || p->kind != Piece::Road) return 0;
    return -std::atan2(p->h1 - p->h0, p->z1 - p->z0) * 180 / kPi;
  }
};

class Track {
 public:
  Track(SceneObjects& scene, const JsonFields& theme) : scene_(scene), theme_(theme) {}

  // Roles are looked up when used, so a theme needs just the materials of the parts the track
  // really has.
  std::string Material(const std::string& role) const {
    if (!theme_.Has(role)) theme_.Fail("the theme gives no \"" + role + "\" material");
    return theme_.At(role).String();
  }

  // A visible box: a cube scaled to `size`, centred at `center`, optionally solid on `layer`.
  GameObject* Block(GameObject* parent, const std::string& name, Vector3 center, Quaternion rotation, Vector3 size,
                    const std::string& role, bool solid, int layer = 0) {
    GameObject* o = scene_.Create(name, parent);
    // The pose is in world space even under a parent. A caller that wants the parent's frame
    // passes an empty pose and sets the local one afterwards, as the nitro strip does.
    o->transform().set_position(center);
    o->transform().set_rotation(rotation);
    o->transform().set_localScale(size);
    o->set_layer(layer);
    Visual(*o, role);
    if (solid) o->AddComponent<engine::BoxCollider>();
    return o;
  }

  void Visual(GameObject& o, const std::string& role) {
    scene_.AddComponent(o, "MeshFilter", {{"sharedMesh", "builtin/Cube"}}, "track");
    scene_.AddComponent(o, "MeshRenderer", {{"sharedMaterials", json::array({Material(role)})}}, "track");
  }

  // An unscaled marker object whose trigger box is `size`, standing on its origin.
  GameObject* Trigger(GameObject* parent, const std::string& name, Vector3 position, Quaternion rotation,
                      Vector3 size, int layer = 0) {
    GameObject* o = scene_.Create(name, parent);
    o->transform().set_position(position);
    o->transform().set_rotation(rotation);
    o->set_layer(layer);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->set_isTrigger(true);
    // The size goes into the box and not into the object's scale, so children such as strips and
    // visuals keep their own measures.
    box->set_size(size);
    // Raised by half its height so that the box stands on the origin: a height of 2.2 puts the
    // centre at 1.1.
    box->set_center({0, size.y * 0.5f, 0});
    return o;
  }

  SceneObjects& scene() { return scene_; }

 private:
  SceneObjects& scene_;
  const JsonFields& theme_;
};

Profile ReadProfile(const JsonFields& track, float startHeight) {
  Profile profile;
  const JsonFields list = track.At("segments");
  // z and h carry the end of one segment into the start of the next. From height 12, {"length":
  // 60} and {"length": 90, "rise": -12} give a level piece from 0 to 60 and one falling to 0 at
  // 150.
  float z = 0, h = startHeight;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const JsonFields s = list.At(i);
    s.OnlyKeys({"length", "rise", "ramp", "gap", "comment"});
    Piece p;
    p.z0 = z;
    p.h0 = h;
    if (s.Has("gap")) {
      p.kind = Piece::Gap;
      const float g = static_cast<float>(s.At("gap").Number());
      if (!(g > 0 && g < 60)) s.At("gap").Fail("a gap measures between 0 and 60 m");
      // Build relies on this: it spawns the cars on the first piece, and the road has to reach the
      // end of the track.
      if (i == 0 || i + 1 == list.Size()) s.Fail("a gap lies between two stretches of road");
      p.z1 = z + g;
      p.h1 = h;
    } else {
      const float len = static_cast<float>(s.At("length").Number());
      if (!(len > 0 && len < 1000)) s.At("length").Fail("a segment measures between 0 and 1000 m");
      p.z1 = z + len;
      if (s.Has("ramp")) {
        p.kind = Piece::Ramp;
        p.rampHeight = static_cast<float>(s.At("ramp").Number());
        if (!(p.rampHeight > 0 && p.rampHeight < 20)) s.At("ramp").Fail("a ramp rises between 0 and 20 m");
        if (s.Has("rise")) s.Fail("a ramp stands on level road (no \"rise\")");
        // The next piece starts at road height, not at the lip, so the wedge adds nothing to the
        // running height.
        p.h1 = h;
      } else {
        p.h1 = h + static_cast<float>(s.Number("rise", 0));
        // The small margin absorbs rounding from adding up floats, as in the check at the end.
        if (p.h1 < -0.001f) s.Fail("the road would run below the ground");
      }
    }
    z = p.z1;
    h = p.h1;
    profile.pieces.push_back(p);
  }
  if (profile.pieces.empty()) list.Fail("a track needs at least one segment");
  // Past the last piece HeightAt returns 0, so a track ending higher would have a step there.
  if (std::fabs(h) > 0.001f)
    list.Fail("the track must end on the ground, where the giant stands (it ends " + std::to_string(h) + " m up)");
  return profile;
}

// Decoration on both sides of the track, kept clear of the road and of the giant's arena.
void PlaceScenery(SceneObjects& scene, const JsonFields& list, const BuiltTrack& track, const std::string& seed) {
  GameObject* root = scene.Create("Scenery");
  // A small generator of our own: the standard distributions differ between library versions.
  std::uint64_t state = 0x2545f4914f6cdd1dull;
  // Folds the bytes of the seed into the state, so the same seed and description place the same
  // scenery on each run.
  for (unsigned char c : seed) state = (state ^ c) * 0x100000001b3ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // The top 24 bits over 2^24 fit a float exactly and give values from 0 up to, but not
    // including, 1; the largest is 16777215/16777216.
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
  };
  auto between = [&next](float a, float b) { return a + (b - a) * next(); };
  int made = 0;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const JsonFields s = list.At(i);
    s.OnlyKeys({"kind", "count", "materials", "size", "distance", "height", "comment"});
    const std::string kind = s.At("kind").String();
    if (kind != "block" && kind != "tree" && kind != "cloud") s.At("kind").Fail("scenery is \"block\", \"tree\" or \"cloud\"");
    const int count = s.Int("count", 20);
    if (count < 0 || count > 400) s.At("count").Fail("0 to 400 pieces");
    const std::vector<std::string> materials = s.At("materials").Strings();
    if (materials.empty()) s.At("materials").Fail("at least one material");
    const Vector3 small = s.At("size").At(0).Vec3(), large = s.At("size").At(1).Vec3();
    const float nearest = static_cast<float>(s.At("distance").At(0).Number());
    const float farthest = static_cast<float>(s.At("distance").At(1).Number());
    const float low = s.Has("height") ? static_cast<float>(s.At("height").At(0).Number()) : 0;
    const float high = s.Has("height") ? static_cast<float>(s.At("height").At(1).Number()) : 0;
    if (!(nearest >= 0 && farthest > nearest)) s.At("distance").Fail("[near, far] with far beyond near");
    for (int k = 0; k < count; ++k) {
      // The order of the draws from here on is part of the result: one more or one fewer shifts
      // every later piece.
      const float side = next() < 0.5f ? -1.0f : 1.0f;
      // The distance counts from the edge of the road: width 9 and a draw of 10 put a piece on the
      // right at x = 14.5.
      const float x = side * (track.width * 0.5f + between(nearest, farthest));
      const float z = between(-40, track.length + 140);
      // Braces evaluate their values from left to right, which fixes the order of the three draws;
      // function arguments would not.
      const Vector3 size{between(small.x, large.x), between(small.y, large.y), between(small.z, large.z)};
      const float lift = between(low, high);
      // With three materials a draw of 0.7 gives 2.1 and so index 2; the modulo keeps the index in
      // range however the product rounds.
      const std::string& material = materials[static_cast<std::size_t>(next() * materials.size()) % materials.size()];
      // The giant's arena stays open.
      if (z > track.length - 10 && std::fabs(x) < 45) continue;
      // Skipped pieces are not replaced, so `count` is an upper limit, while `made` numbers the
      // placed ones without holes.
      GameObject* piece = scene.Create("Scenery" + std::to_string(made++), root);
      piece->transform().set_position({x, lift, z});
      // This draw happens for placed pieces alone, so a change to the arena test above also moves
      // later scenery.
      piece->transform().set_localEulerAngles({0, between(-25, 25), 0});
      auto box = [&](GameObject* parent, const std::string& name, Vector3 center, Vector3 scale, const std::string& m) {
        GameObject* o = scene.Create(name, parent);
        o->transform().set_localPosition(center);
        o->transform().set_localScale(scale);
        scene.AddComponent(*o, "MeshFilter", {{"sharedMesh", "builtin/Cube"}}, s.path());
        scene.AddComponent(*o, "MeshRenderer", {{"sharedMaterials", json::array({m})}}, s.path());
      };
      if (kind == "tree") {
        // For a height of 10 the trunk reaches from 0 to 4 and the crown from 3.5 to 9.5, so the
        // two overlap and no slit shows.
        box(piece, "Trunk", {0, size.y * 0.2f, 0}, {size.x * 0.22f, size.y * 0.4f, size.x * 0.22f}, "Materials/Level/Wood");
        box(piece, "Crown", {0, size.y * 0.65f, 0}, {size.x, size.y * 0.6f, size.z}, material);
      } else {
        // A block stands on the piece's origin, while a cloud is centred on it.
        box(piece, "Box", {0, kind == "block" ? size.y * 0.5f : 0, 0}, size, material);
      }
    }
  }
}

}  // namespace

BuiltTrack TrackBuilder::Build(SceneObjects& scene, const JsonFields& track, const JsonFields& theme,
                               const std::string& giant, const std::string& seed) {
  track.OnlyKeys({"width", "startHeight", "spawns", "barriers", "segments", "features", "scenery", "theme", "comment"});
  BuiltTrack out;
  out.width = static_cast<float>(track.Number("width", 9));
  out.startHeight = static_cast<float>(track.Number("startHeight", 12));
  if (!(out.width >= 4 && out.width <= 40)) track.At("width").Fail("a road is 4 to 40 m wide");
  if (!(out.startHeight >= 0 && out.startHeight <= 100)) track.At("startHeight").Fail("the start lies 0 to 100 m up");
  const float w = out.width;
  const Profile profile = ReadProfile(track, out.startHeight);
  out.length = profile.End();
  Track t(scene, theme);
  // References in the features spell out "@Track/...", so this name and the child names below must
  // stay in step with them.
  GameObject* root = scene.Create("Track");
  out.root = root;
  const int road = ProjectLayers::Road;

  // Road, ramps, kerbs and the pillars under the raised stretches.
  for (std::size_t i = 0; i < profile.pieces.size(); ++i) {
    const Piece& p = profile.pieces[i];
    if (p.kind == Piece::Gap) continue;
    // The profile knows nothing of kRoadLift; what is placed on the road surface adds it, here and
    // in surface() below.
    const Vector3 a{0, p.h0 + kRoadLift, p.z0}, b{0, p.h1 + kRoadLift, p.z1};
    const Vector3 along = b - a;
    // The slab is as long as the slope, not its run: 90 m with a fall of 12 gives about 90.8. With
    // the run alone, sloped slabs would fall short at the joints.
    const float len = along.Magnitude();
    const Quaternion rot = Quaternion::Euler(-std::atan2(along.y, along.z) * 180 / kPi, 0, 0);
    const Vector3 up = rot * Vector3::up();
    const std::string n = std::to_string(i);
    // Shifting the centre by half the thickness along the slab's own up direction puts its top
    // face on the line from a to b.
    t.Block(root, "Road" + n, (a + b) * 0.5f - up * (kRoadThickness * 0.5f), rot, {w, kRoadThickness, len}, "road",
            true, road);
    // With width 9 the kerbs are centred at 4.3 on either side and 0.4 wide, so their outer edge
    // meets the road's edge at 4.5. They have no collider.
    for (int side = -1; side <= 1; side += 2)
      t.Block(root, "Kerb" + n + (side < 0 ? "L" : "R"), (a + b) * 0.5f + up * 0.12f + Vector3{side * (w * 0.5f - 0.2f), 0, 0},
              rot, {0.4f, 0.25f, len}, "kerb", false);
    // Every 12 m, starting 4 m into the piece: one from 0 to 30 gets pillars at 4, 16 and 28, and
    // one of 5 m or less gets none.
    for (float z = p.z0 + 4; z < p.z1 - 1; z += 12) {
      // Height from the ground to the underside of the slab; where less than 1.5 m is left, no
      // pillar is placed.
      const float h = profile.HeightAt(z) - kRoadThickness + kRoadLift;
      if (h < 1.5f) continue;
      t.Block(root, "Pillar" + n + "_" + std::to_string(static_cast<int>(z)), {0, h * 0.5f, z}, {}, {2, h, 2}, "pillar",
              false);
    }
    if (p.kind == Piece::Ramp) {
      // A wedge from the road up to the lip, and the launch marker on the lip.
      const Vector3 r0{0, p.h0 + kRoadLift, p.z0}, r1{0, p.h0 + kRoadLift + p.rampHeight, p.z1};
      const Vector3 rampAlong = r1 - r0;
      const Quaternion rampRot = Quaternion::Euler(-std::atan2(rampAlong.y, rampAlong.z) * 180 / kPi, 0, 0);
      const Vector3 rampUp = rampRot * Vector3::up();
      // 0.3 is half the wedge's thickness, so its upper face runs from the road at r0 to the lip
      // at r1.
      t.Block(root, "Ramp" + n, (r0 + r1) * 0.5f - rampUp * 0.3f, rampRot, {w - 1, 0.6f, rampAlong.Magnitude()}, "ramp",
              true, road);
      t.Block(root, "RampSupport" + n, {0, p.h0 + kRoadLift + p.rampHeight * 0.5f, p.z1 - 0.4f}, {},
              {w - 1.2f, p.rampHeight, 0.8f}, "ramp", false);
      GameObject* lip = t.Trigger(root, "Launcher" + n, r1 - Vector3{0, 0, 1.0f}, rampRot, {w - 1, 2.5f, 2});
      scene.AddComponent(*lip, "Launcher", json::object(), "track.segments[" + n + "]");
    }
  }

  // Side barriers along the road, behind their gate.
  if (track.Bool("barriers", false)) {
    GameObject* gate = scene.Create("CollisionProtectorConfig", root);
    scene.AddComponent(*gate, "CollisionProtectorConfig", json::object(), "track.barriers");
    for (std::size_t i = 0; i < profile.pieces.size(); ++i) {
      const Piece& p = profile.pieces[i];
      if (p.kind == Piece::Gap) continue;
      const Vector3 a{0, p.h0 + kRoadLift, p.z0}, b{0, p.h1 + kRoadLift, p.z1};
      const Quaternion rot = Quaternion::Euler(-std::atan2(b.y - a.y, b.z - a.z) * 180 / kPi, 0, 0);
      // Side 0 is left and 1 right, and the same number goes into collisionSide. Width 9 gives x =
      // -4 and 4, with the 1 m boxes reaching the road's edges.
      for (int side = 0; side < 2; ++side) {
        GameObject* barrier = t.Trigger(gate, "Barrier" + std::to_string(i) + (side == 0 ? "L" : "R"),
                                        (a + b) * 0.5f + Vector3{(side == 0 ? -1.f : 1.f) * (w * 0.5f - 0.5f), 0, 0},
                                        rot, {1, 2.5f, (b - a).Magnitude()});
        scene.AddComponent(*barrier, "Quon_BarrierCollisionProtector", {{"collisionSide", side}}, "track.barriers");
      }
    }
  }

  // Fall zones under the raised stretches: a car that drops off the road dies on the ground.
  // They end where the road does, so a car driving down onto the ground road never meets one.
  {
    int zones = 0;
    // -1 means that no raised stretch is open; z starts at 0, so it can't be a real start.
    float from = -1;
    // Samples every half metre and closes a zone at the first sample at or below 1.5 m. A road
    // level at 12 to z 60, then falling to 0 at 150, gives one zone from 0 to 139. Gaps report the
    // road's height, so a zone runs on beneath them.
    for (float z = 0; z <= out.length + 0.25f; z += 0.5f) {
      const bool raised = z < out.length && profile.HeightAt(z) > 1.5f;
      if (raised && from < 0) from = z;
      if (!raised && from >= 0) {
        // Spans from 0.5 m below the ground to 1 m above it, below the raised road surface.
        GameObject* zone = t.Trigger(root, "FallZone" + std::to_string(zones++), {0, -0.5f, (from + z) * 0.5f}, {},
                                     {w + 80, 1.5f, z - from});
        scene.AddComponent(*zone, "DamageAreaTrigger", json::object(), "track");
        from = -1;
      }
    }
  }

  // Spawn points on the start stretch, car 0 in front, and the helper tank's near the end.
  const int spawns = track.Int("spawns", 3);
  if (spawns < 1 || spawns > 8) track.At("spawns").Fail("a level has 1 to 8 cars");
  const Piece& first = profile.pieces.front();
  for (int i = 0; i < spawns; ++i) {
    // Counts back from the end of the first piece in steps of 8 m: an end at 60 gives 54, 46 and
    // 38 for three cars, which need at least 23 m.
    const float z = first.z1 - 6 - 8.0f * static_cast<float>(i);
    if (z < 1) track.At("segments").Fail("the first segment is too short for " + std::to_string(spawns) + " cars");
    GameObject* spawn = scene.Create("Spawn" + std::to_string(i), root);
    spawn->transform().set_position({0, profile.HeightAt(z) + kRoadLift + 0.6f, z});
    out.spawns.push_back(spawn);
  }
  out.tankSpawn = scene.Create("TankSpawn", root);
  out.tankSpawn->transform().set_position({0, kRoadLift + 0.6f, out.length - 8});

  // Features by distance.
  if (track.Has("features")) {
    const JsonFields list = track.At("features");
    // Roll and spin features share one gate object per kind, made with the first of its kind.
    GameObject* rollGate = nullptr;
    GameObject* spinGate = nullptr;
    for (std::size_t i = 0; i < list.Size(); ++i) {
      const JsonFields f = list.At(i);
      if (!f.IsObject() || f.value().size() != 1) f.Fail("a feature is one {\"kind\": {...}} entry");
      const std::string kind = f.value().begin().key();
      const JsonFields d = f.At(kind);
      const std::string n = std::to_string(i);
      const std::string where = f.path();
      auto at = [&](const char* key, float limit, bool overGaps = false) {
        const float z = static_cast<float>(d.At(key).Number());
        if (z < 0 || z > limit) d.At(key).Fail("lies off the track");
        // Past the end there is no piece and the gap check is skipped, which matters for kinds
        // whose limit reaches 200 m beyond the track. A gap's start passes because it belongs to
        // the road before it; its end does not.
        const Piece* p = profile.At(z);
        if (p && p->kind == Piece::Gap && !overGaps) d.At(key).Fail("lies over a gap");
        return z;
      };
      auto surface = [&](float z, float x) { return Vector3{x, profile.HeightAt(z) + kRoadLift, z}; };
      auto slope = [&](float z) { return Quaternion::Euler(profile.PitchAt(z), 0, 0); };

      if (kind == "nitro") {
        d.OnlyKeys({"at", "length", "x", "width"});
        // "at" is the middle of the strip: on level road, 50 with length 6 covers 47 to 53.
        const float z = at("at", out.length), len = static_cast<float>(d.Number("length", 6));
        const float sw = static_cast<float>(d.Number("width", w - 2));
        GameObject* o = t.Trigger(root, "Nitro" + n, surface(z, static_cast<float>(d.Number("x", 0))), slope(z),
                                  {sw, 2, len});
        scene.AddComponent(*o, "NoxTrigger", json::object(), where);
        GameObject* strip = t.Block(o, "Strip", {}, {}, {sw, 0.04f, len}, "nitro", false);
        // The block was given a world pose; this puts it into the trigger's frame so it follows
        // the slope, half its thickness above the road.
        strip->transform().set_localPosition({0, 0.02f, 0});
        strip->transform().set_localRotation({});
      } else if (kind == "roll" || kind == "spin") {
        d.OnlyKeys({"at", "clockwise"});
        // A reference to the pointer, so that the gate created below is kept for the next feature
        // of this kind.
        GameObject*& gate = kind == "roll" ? rollGate : spinGate;
        const char* gateType = kind == "roll" ? "PlayerZRotateConfig" : "PlayerYRotateConfig";
        if (!gate) {
          gate = scene.Create(gateType, root);
          scene.AddComponent(*gate, gateType, json::object(), where);
        }
        const float z = at("at", out.length);
        GameObject* o = t.Trigger(gate, (kind == "roll" ? "Roll" : "Spin") + n, surface(z, 0), slope(z), {w, 3, 2});
        scene.AddComponent(*o, kind == "roll" ? "ZRotateTrigger" : "YRotateTrigger",
                           {{"ClockWise", d.Bool("clockwise", false)}}, where);
        GameObject* plate = t.Block(o, "Plate", {}, {}, {w - 1, 0.04f, 2}, "stunt", false);
        plate->transform().set_localPosition({0, 0.02f, 0});
        plate->transform().set_localRotation({});
      } else if (kind == "stuntCamera") {
        d.OnlyKeys({"at"});
        const float z = at("at", out.length, true);
        scene.AddComponent(*t.Trigger(root, "StuntCamera" + n, surface(z, 0), slope(z), {w, 4, 2}),
                           "StuntCameraTrigger", json::object(), where);
      } else if (kind == "slowMotion") {
        d.OnlyKeys({"at", "length", "timeScale"});
        const float z = at("at", out.length, true), len = static_cast<float>(d.Number("length", 8));
        const double scale = d.Number("timeScale", 0.3);
        if (!(scale > 0 && scale <= 1)) d.At("timeScale").Fail("a slow-motion factor lies in (0, 1]");
        scene.AddComponent(*t.Trigger(root, "SlowMotion" + n, surface(z, 0), slope(z), {w + 4, 8, len}),
                           "TimeScaleTrigger", {{"TimeScale", scale}}, where);
      } else if (kind == "pickup") {
        d.OnlyKeys({"kind", "at", "x", "respawn", "bullet"});
        const std::string what = d.At("kind").String();
        if (what != "nitro" && what != "bullet") d.At("kind").Fail("a pickup is \"nitro\" or \"bullet\"");
        const std::string respawn = d.String("respawn", "car");
        if (respawn != "car" && respawn != "level") d.At("respawn").Fail("\"car\" or \"level\"");
        const float z = at("at", out.length);
        GameObject* o = t.Trigger(root, "Pickup" + n, surface(z, static_cast<float>(d.Number("x", 0))), slope(z),
                                  {1.6f, 2.2f, 1.6f});
        json fields{{"respawnRule", respawn == "car" ? 1 : 0}};
        if (what == "bullet") fields["BulletTemplate"] = d.String("bullet", "Prefabs/Items/Bullet");
        scene.AddComponent(*o, what == "nitro" ? "CollectableNos" : "CollectableBullet", fields, where);
        GameObject* look = t.Block(o, "Visual", {}, {}, {0.9f, 0.9f, 0.9f}, what == "nitro" ? "pickupNitro" : "pickupBullet",
                                   false);
        look->transform().set_localPosition({0, 1.1f, 0});
        look->transform().set_localEulerAngles({35, 45, 0});
      } else if (kind == "obstacle") {
        d.OnlyKeys({"kind", "at", "x"});
        const std::string what = d.At("kind").String();
        const float z = at("at", out.length);
        const float x = static_cast<float>(d.Number("x", 0));
        if (what == "block") {
          GameObject* o = t.Trigger(root, "Obstacle" + n, surface(z, x), slope(z), {2.2f, 2.2f, 2.2f});
          GameObject* burst = scene.Create("Obstacle" + n + "Burst", root);
          burst->transform().set_position(surface(z, x) + Vector3{0, 1, 0});
          scene.AddComponent(*burst, "ParticleSystem", ObstacleBurst({0.85, 0.3, 0.25, 1}), where);
          scene.AddComponent(*o, "ObstacleBase", {{"DestructPS", "@Track/Obstacle" + n + "Burst"}}, where);
          t.Block(o, "Visual", o->transform().position() + Vector3{0, 1, 0}, o->transform().rotation(), {2, 2, 2},
                  "obstacle", false);
        } else if (what == "wall") {
          // The wall fills the road's width and stands on its middle, so "x" plays no part here.
          GameObject* o = t.Trigger(root, "BrickWall" + n, surface(z, 0), slope(z), {w, 2.6f, 1.2f});
          // Beside the wall, not under it: the wall's object is hidden as it bursts.
          GameObject* bricks = scene.Create("BrickWall" + n + "Bricks", root);
          // Width 9 gives 7 columns of 1.2 m, 8.4 m in all; the remainder stays open at the sides.
          const int columns = static_cast<int>(std::floor(w / 1.2f));
          for (int row = 0; row < 4; ++row)
            for (int col = 0; col < columns; ++col) {
              // Centres the row and shifts alternate rows by 0.3 either way, so joints do not line
              // up: with 7 columns the first brick sits at -3.9 in row 0 and -3.3 in row 1.
              const float bx = (col - (columns - 1) * 0.5f) * 1.2f + (row % 2 ? 0.3f : -0.3f);
              // The offsets are in the wall's frame, while Block takes world positions, so
              // TransformPoint tilts the stack with the road.
              GameObject* brick = t.Block(bricks, "Brick" + std::to_string(row) + "_" + std::to_string(col),
                                          o->transform().TransformPoint({bx, 0.3f + row * 0.62f, 0}),
                                          o->transform().rotation(), {1.15f, 0.6f, 0.6f}, "brick", true,
                                          ProjectLayers::ObstacleBrick);
              // Kinematic, so the bricks do not fall or push each other while the wall stands.
              scene.AddComponent(*brick, "Rigidbody", {{"mass", 5}, {"isKinematic", true}}, where);
            }
          GameObject* dust = scene.Create("Dust", bricks);
          dust->transform().set_position(o->transform().TransformPoint({0, 1.2f, 0}));
          scene.AddComponent(*dust, "ParticleSystem", ObstacleBurst({0.75, 0.62, 0.5, 1}), where);
          scene.AddComponent(*o, "ObstacleBrickWall",
                             {{"BricksRoot", "@Track/BrickWall" + n + "Bricks"},
                              {"DestructPS", "@Track/BrickWall" + n + "Bricks/Dust"}},
                             where);
        } else if (what == "crate") {
          // Lifted 1 m along the road's normal, half its size, so the crate rests flat on a slope
          // too.
          GameObject* o = t.Block(root, "Crate" + n, surface(z, x) + slope(z) * Vector3{0, 1, 0}, slope(z), {2, 2, 2},
                                  "crate", false);
          o->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
          scene.AddComponent(*o, "Rigidbody", {{"isKinematic", true}}, where);
          // The crate stays where it is, only its pieces fly: its splinters can be its own child.
          GameObject* splinters = scene.Create("Splinters", o);
          splinters->transform().set_position(o->transform().position());
          scene.AddComponent(*splinters, "ParticleSystem", ObstacleBurst({0.8, 0.6, 0.35, 1}), where);
          scene.AddComponent(*o, "ObstacleBreakableCrate",
                             {{"crossSectionMaterial", t.Material("crateInside")},
                              {"DestructPS", "@Track/Crate" + n + "/Splinters"}},
                             where);
        } else {
          d.At("kind").Fail("an obstacle is a \"block\", \"wall\" or \"crate\"");
        }
      } else if (kind == "tnt") {
        d.OnlyKeys({"at", "x", "count", "spacing"});
        const float z = at("at", out.length + 200);
        const int count = d.Int("count", 1);
        if (count < 1 || count > 12) d.At("count").Fail("1 to 12 crates in a row");
        const float spacing = static_cast<float>(d.Number("spacing", 3));
        for (int c = 0; c < count; ++c) {
          // Centres the row on "x": three crates at spacing 3 stand at -3, 0 and 3.
          const float x = static_cast<float>(d.Number("x", 0)) + (c - (count - 1) * 0.5f) * spacing;
          const std::string name = "TNT" + n + "_" + std::to_string(c);
          // Each box is 1.5 m wider than the spacing, so neighbours overlap and leave no slot to
          // drive through.
          GameObject* crate = t.Trigger(root, name, surface(z, x), slope(z), {spacing + 1.5f, 4, 5},
                                        ProjectLayers::ItemInteractive);
          GameObject* look = t.Block(crate, "Visual", {}, {}, {1.4f, 1.4f, 1.4f}, "tnt", false);
          look->transform().set_localPosition({0, 0.7f, 0});
          look->transform().set_localRotation({});
          scene.AddComponent(*crate, "TNTTrigger", {{"Visual", "@Track/" + name + "/Visual"}}, where);
        }
      } else if (kind == "laser") {
        d.OnlyKeys({"at", "height", "spin"});
        const float z = at("at", out.length);
        const float height = static_cast<float>(d.Number("height", 1.2));
        // The post stands 1 m outside the left edge, so a beam of w + 2 ends 1 m outside the right
        // one: from -5.5 to 5.5 at width 9.
        const Vector3 base = surface(z, -w * 0.5f - 1.0f);
        t.Block(root, "LaserPost" + n, base + Vector3{0, (height + 0.5f) * 0.5f, 0}, {}, {0.6f, height + 0.5f, 0.6f},
                "pillar", false);
        GameObject* beam = scene.Create("Laser" + n, root);
        const Vector3 from = base + Vector3{0, height, 0};
        beam->transform().set_position(from);
        // Turns the beam's forward axis across the road, towards positive x, where the line's
        // second point and the hit object lie.
        beam->transform().set_rotation(Quaternion::Euler(0, 90, 0));
        // The beam writes its two points in world space every step.
        scene.AddComponent(*beam, "LineRenderer",
                           {{"sharedMaterials", json::array({t.Material("laser")})},
                            {"useWorldSpace", true},
                            {"positions", json::array({json::array({from.x, from.y, from.z}),
                                                       json::array({from.x + w + 2, from.y, from.z})})},
                            {"startWidth", 0.25},
                            {"endWidth", 0.25}},
                           where);
        GameObject* hit = scene.Create("Hit", beam);
        hit->transform().set_position(from + Vector3{w + 2, 0, 0});
        scene.AddComponent(*hit, "ParticleSystem", LaserHitSparks(), where);
        scene.AddComponent(*beam, "Zeph_Laser",
                           {{"MaxLength", w + 2}, {"HitOffset", 0.1}, {"HitEffect", "@Track/Laser" + n + "/Hit"}}, where);
        if (d.Has("spin"))
          scene.AddComponent(*beam, "RotateForever",
                             {{"rotationSpeed", d.At("spin").Number()}, {"rotateAroundY", true}, {"rotateAroundZ", false}},
                             where);
      } else if (kind == "missiles") {
        d.OnlyKeys({"at", "x", "target", "interval", "arc"});
        const float z = at("at", out.length, true);
        const float x = static_cast<float>(d.Number("x", w * 0.5 + 4));
        const float targetZ = at("target", out.length, true);
        const double interval = d.Number("interval", 2.5);
        if (!(interval >= 0.1)) d.At("interval").Fail("a launcher fires at most every 0.1 s");
        // A launcher on a post beside the road, lobbing missiles onto the centre line.
        const float top = profile.HeightAt(z) + 3;
        t.Block(root, "MissilePost" + n, {x, top * 0.5f, z}, {}, {0.8f, top, 0.8f}, "pillar", false);
        GameObject* launcher = t.Block(root, "Missiles" + n, {x, top + 0.5f, z}, {}, {1.6f, 1.0f, 2.2f}, "pillar", false);
        GameObject* spawn = scene.Create("Spawn", launcher);
        // Set in world space because the launcher is scaled, which would stretch a local offset.
        spawn->transform().set_position({x, top + 1.6f, z});
        GameObject* target = scene.Create("Missiles" + n + "Target", root);
        target->transform().set_position(surface(targetZ, 0));
        scene.AddComponent(*launcher, "MissileLauncher",
                           {{"MissilePrefab", "Prefabs/Hazards/Missile"},
                            {"MissileSpawnTrans", "@Track/Missiles" + n + "/Spawn"},
                            {"MissileRefTargetTrans0", "@Track/Missiles" + n + "Target"},
                            {"OffsetHeight2Start", d.Number("arc", 6)},
                            {"LaunchTimeInterval", interval}},
                           where);
      } else if (kind == "mover") {
        d.OnlyKeys({"at", "x", "travel", "speed"});
        const float z = at("at", out.length);
        const float x = static_cast<float>(d.Number("x", 0));
        const float travel = static_cast<float>(d.Number("travel", w - 2));
        const std::string name = "Mover" + n;
        // An unscaled holder: the block and its two targets are siblings under it, so moving the
        // block leaves the targets where they are.
        GameObject* o = scene.Create(name, root);
        o->transform().set_position(surface(z, x));
        GameObject* block = t.Trigger(o, "Block", surface(z, x), slope(z), {2.2f, 2.2f, 2.2f});
        scene.AddComponent(*block, "ObstacleBase", json::object(), where);
        t.Block(block, "Visual", block->transform().position() + Vector3{0, 1, 0}, block->transform().rotation(),
                {2, 2, 2}, "obstacle", false);
        for (int k = 0; k < 2; ++k) {
          GameObject* target = scene.Create(k == 0 ? "A" : "B", o);
          // The targets lie half of "travel" to each side: width 9 gives a default travel of 7 and
          // targets at -3.5 and 3.5.
          target->transform().set_position(surface(z, x + (k == 0 ? -0.5f : 0.5f) * travel));
        }
        scene.AddComponent(*o, "MoveTowardsSequence",
                           {{"gameObjectToMove", "@Track/" + name + "/Block"},
                            {"targetObjects", json::array({"@Track/" + name + "/A", "@Track/" + name + "/B"})},
                            {"maxSpeed", d.Number("speed", 4)},
                            {"easeInTime", 0.4},
                            {"easeOutTime", 0.4},
                            {"segementFinishWaitTime", 0.3},
                            {"movemode", 2}},
                           where);
      } else if (kind == "spinner") {
        d.OnlyKeys({"at", "speed"});
        const float z = at("at", out.length);
        GameObject* o = scene.Create("Spinner" + n, root);
        o->transform().set_position(surface(z, 0) + Vector3{0, 0.8f, 0});
        // Centred on the holder, so turning the holder swings the bar about its middle.
        GameObject* bar = t.Block(o, "Bar", o->transform().position(), {}, {w - 1.5f, 0.6f, 0.6f}, "obstacle", false);
        bar->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
        scene.AddComponent(*bar, "ObstacleBase", json::object(), where);
        t.Block(o, "Hub", o->transform().position() - Vector3{0, 0.4f, 0}, {}, {0.8f, 0.8f, 0.8f}, "pillar", false);
        scene.AddComponent(*o, "RotateForever",
                           {{"rotationSpeed", d.Number("speed", 0.25)}, {"rotateAroundY", true}, {"rotateAroundZ", false}},
                           where);
      } else if (kind == "zone") {
        d.OnlyKeys({"kind", "from", "to"});
        const std::string what = d.At("kind").String();
        if (what != "danger" && what != "safe") d.At("kind").Fail("a zone is \"danger\" or \"safe\"");
        const float z0 = at("from", out.length + 200, true), z1 = at("to", out.length + 200, true);
        if (!(z1 > z0)) d.At("to").Fail("lies before \"from\"");
        const float h0 = profile.HeightAt(z0), h1 = profile.HeightAt(z1);
        // Starts 1 m below the lower end and reaches 8 m above the higher one: ends at 12 and 8
        // give a box from 7 to 20.
        GameObject* o = t.Trigger(root, (what == "danger" ? "DangerArea" : "SafeArea") + n,
                                  {0, std::min(h0, h1) - 1, (z0 + z1) * 0.5f}, {},
                                  {w + 6, std::fabs(h1 - h0) + 9, z1 - z0});
        // The giant is looked up by name in ApplyFields, so it may be created after the track.
        scene.AddComponent(*o, what == "danger" ? "DangerAreaTrigger" : "SafeAreaTrigger", {{"superman", "@" + giant}},
                           where);
      } else {
        f.Fail("unknown feature \"" + kind + "\"");
      }
    }
  }
  if (track.Has("scenery")) PlaceScenery(scene, track.At("scenery"), out, seed);
  return out;
}

}  // namespace giantgen
