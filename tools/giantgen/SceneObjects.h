#pragma once
// The level being generated, as live objects held inactive (nothing wakes): creation from object
// descriptions, lookup by name or path for "@" references, and components added by type name.
//
// A component is written only when its type is registered with the engine; one that is not (a
// behaviour or hazard still to come) is noted and left out, so rerunning the generator once
// the type exists adds it. Its fields are read after every object exists, so "@Name" and
// "@Parent/Child" in field values reach any object of the level; a field the type does not
// know (yet) is noted and left out too.
//
// Object description:
//   {"name": "Ramp", "parent": "@Track", "position": [x, y, z], "rotation": [x, y, z] (Euler
//    degrees), "scale": [...], "at": [x, y, z] (giant voxels, inside a giant), "layer": "Road",
//    "tag": "...", "active": true, "shape": "cube" | "quad" | "cylinder", "material": "Materials/...",
//    "collider": "box" | "trigger", "components": [{"type": "NoxTrigger", "fields": {...}}],
//    "children": [...]}

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "tools/giantgen/JsonFields.h"

namespace engine {
class Component;
}

namespace giantgen {

class SceneObjects {
 public:
  explicit SceneObjects(std::string file);
  ~SceneObjects();
  SceneObjects(const SceneObjects&) = delete;
  SceneObjects& operator=(const SceneObjects&) = delete;

  const std::string& file() const { return file_; }

  // A new object under `parent` (the level's root list when null), local pose left at identity.
  engine::GameObject* Create(const std::string& name, engine::GameObject* parent = nullptr);
  // Makes `name` find this object first (a body part answers for its own name).
  void Alias(const std::string& name, engine::GameObject* object);
  // "@Name", "Name" (unique among the level's objects) or "@A/B/C" (a path of names from a root).
  engine::GameObject* Find(const std::string& reference) const;
  engine::GameObject* Require(const JsonFields& where, const std::string& reference) const;

  // Where "at" (giant voxel coordinates) places things: voxel -> world.
  using VoxelPlacement = std::function<engine::Vector3(engine::Vector3 voxel)>;
  // The described object (and its children) under `parent` unless it names its own.
  engine::GameObject* CreateFromDescription(const JsonFields& spec, engine::GameObject* parent,
                                            const VoxelPlacement& voxels = nullptr);
  // The described component: added when registered (fields read later), else noted.
  engine::Component* AddComponent(engine::GameObject& object, const JsonFields& spec);
  engine::Component* AddComponent(engine::GameObject& object, const std::string& type, nlohmann::json fields,
                                  const std::string& where);

  // Reads the fields of every described component; faults throw.
  void ApplyFields();

  // What was left out, one line each.
  const std::vector<std::string>& notes() const { return notes_; }
  void Note(std::string line) { notes_.push_back(std::move(line)); }
  std::vector<engine::GameObject*> Roots() const;
  int LayerOf(const JsonFields& where, const std::string& name) const;

 private:
  struct Pending {
    engine::Component* component;
    std::string type;
    nlohmann::json fields;
    std::string where;
  };
  std::string PathOf(const engine::GameObject& o) const;

  std::string file_;
  engine::GameObject* stage_ = nullptr;
  std::map<std::string, engine::GameObject*> aliases_;
  std::vector<Pending> pending_;
  std::vector<std::string> notes_;
};

}  // namespace giantgen
