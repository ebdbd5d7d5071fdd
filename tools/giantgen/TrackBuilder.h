#pragma once
// Builds a level's track from its description: a straight run down +z from an elevated start to
// the ground where the giant stands, made of road segments, launch ramps and gaps, with its
// markers, pickups, obstacles and hazards placed by distance along it.
//
//   "track": {"width": 9, "startHeight": 14, "spawns": 3, "barriers": true,
//     "segments": [{"length": 30}, {"length": 40, "rise": -14}, {"ramp": 2.5, "length": 7},
//                  {"gap": 12}, {"length": 40}],
//     "features": [{"nitro": {"at": 40}}, {"roll": {"at": 70, "clockwise": true}},
//                  {"spin": {...}}, {"stuntCamera": {...}}, {"slowMotion": {"at", "length", "timeScale"}},
//                  {"pickup": {"kind": "nitro" | "bullet", "at", "x", "respawn": "car" | "level"}},
//                  {"obstacle": {"kind": "block" | "wall" | "crate", "at", "x"}},
//                  {"tnt": {"at", "x", "count"}}, {"laser": {"at", "height"}},
//                  {"missiles": {"at", "x", "target", "interval", "arc"}}, {"mover": {"at", "x", "travel", "speed"}},
//                  {"spinner": {"at", "speed"}}, {"zone": {"kind": "danger" | "safe", "from", "to"}}],
//     "scenery": [{"kind": "block" | "tree" | "cloud", "count": 30, "materials": [...],
//                  "size": [[w, h, d] smallest, [w, h, d] largest], "distance": [near, far],
//                  "height": [low, high]}],            decoration beside the track, placed at random
//     "theme": {...materials, sky, light}}
// "at" is metres from the start; "x" metres to the right of the centre line.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "tools/giantgen/JsonFields.h"
#include "tools/giantgen/SceneObjects.h"

namespace giantgen {

struct BuiltTrack {
  engine::GameObject* root = nullptr;
  std::vector<engine::GameObject*> spawns;  // car 0 first
  engine::GameObject* tankSpawn = nullptr;
  float length = 0;       // z of the track's end
  float startHeight = 0;  // road surface at the start
  float width = 0;
};

class TrackBuilder {
 public:
  // `giant` names the level's giant object, for hazards that watch it (the danger zones).
  // `seed` places the scenery (the scene's name: the same every run).
  static BuiltTrack Build(SceneObjects& scene, const JsonFields& track, const JsonFields& theme,
                          const std::string& giant, const std::string& seed);
  // The road's surface lies this far above its profile, so the last stretch shows over the ground.
  static constexpr float kRoadLift = 0.05f;
};

}  // namespace giantgen
