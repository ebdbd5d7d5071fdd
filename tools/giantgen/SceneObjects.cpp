/*
 * Builds scene objects from descriptions beneath one inactive stage object and fills in their
 * component fields in a second pass. Creation adds components at once but queues their field
 * values in pending_; ApplyFields later swaps each "@" reference for an id and lets the component
 * read the result through Serialize. So ApplyFields has to run after the last object exists and
 * before the objects are written out. Roots, path lookup and the name search start from the stage,
 * and notes_ gathers what had to be left out.
 */
#include "tools/giantgen/SceneObjects.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/core/Resources.h"
#include "tools/giantgen/DescriptionError.h"

namespace giantgen {
namespace {

using nlohmann::json;

// Reads "@" references as ids of a table built while converting the fields.
class DescriptionReferences : public engine::FieldReferences {
 public:
  // Ids count from 1 in the order of the calls, so the first object added gets 1 and 0 names
  // nothing.
  long long Add(engine::Object* o) {
    objects_.push_back(o);
    return static_cast<long long>(objects_.size());
  }
  engine::Object* Resolve(long long id) override {
    return id >= 1 && id <= static_cast<long long>(objects_.size()) ? objects_[static_cast<std::size_t>(id - 1)]
                                                                     : nullptr;
  }
  // ApplyFields looks only at which keys the write pass yields, not at their values, so one
  // constant id does for any object.
  long long IdOf(const engine::Object*) override { return 1; }

 private:
  std::vector<engine::Object*> objects_;
};

}  // namespace

SceneObjects::SceneObjects(std::string file) : file_(std::move(file)) {
  stage_ = engine::GameObject::Create("(generation stage)");
  stage_->SetActive(false);  // objects under it never wake while they are built
}

SceneObjects::~SceneObjects() { engine::DestroyImmediate(stage_); }

engine::GameObject* SceneObjects::Create(const std::string& name, engine::GameObject* parent) {
  engine::GameObject* o = engine::GameObject::Create(name);
  // With no parent the object hangs under the stage and so counts as a root for Roots and for
  // paths.
  o->transform().SetParent(&(parent ? parent : stage_)->transform(), false);
  return o;
}

void SceneObjects::Alias(const std::string& name, engine::GameObject* object) { aliases_[name] = object; }

std::vector<engine::GameObject*> SceneObjects::Roots() const {
  std::vector<engine::GameObject*> roots;
  for (engine::Transform* t : stage_->transform().children()) roots.push_back(&t->gameObject());
  return roots;
}

// A reference with a slash is walked name by name from the roots; a plain name tries the aliases,
// then the whole tree. Null means empty, not found or, for a plain name, found twice.
engine::GameObject* SceneObjects::Find(const std::string& reference) const {
  std::string ref = reference;
  if (!ref.empty() && ref[0] == '@') ref.erase(0, 1);
  if (ref.empty()) return nullptr;
  if (ref.find('/') != std::string::npos) {
    engine::Transform* at = &stage_->transform();
    std::size_t begin = 0;
    // "Track/Laser3" takes the step "Track" with begin 0, then "Laser3" with begin 6, and stops as
    // no slash is left. Among siblings of one name the first wins, unlike in the search by plain
    // name.
    while (begin <= ref.size()) {
      const std::size_t slash = ref.find('/', begin);
      const std::string step = ref.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
      engine::Transform* next = nullptr;
      for (engine::Transform* child : at->children())
        if (child->gameObject().name() == step) {
          next = child;
          break;
        }
      if (!next) return nullptr;
      at = next;
      if (slash == std::string::npos) break;
      begin = slash + 1;
    }
    return &at->gameObject();
  }
  if (auto it = aliases_.find(ref); it != aliases_.end()) return it->second;
  engine::GameObject* found = nullptr;
  std::vector<engine::Transform*> stack{&stage_->transform()};
  while (!stack.empty()) {
    engine::Transform* t = stack.back();
    stack.pop_back();
    // Only children are compared, so the stage's own name never matches. The walk goes on after a
    // hit because a second one makes the name ambiguous.
    for (engine::Transform* c : t->children()) {
      if (c->gameObject().name() == ref) {
        if (found) return nullptr;  // ambiguous: say the path instead
        found = &c->gameObject();
      }
      stack.push_back(c);
    }
  }
  return found;
}

engine::GameObject* SceneObjects::Require(const JsonFields& where, const std::string& reference) const {
  engine::GameObject* o = Find(reference);
  if (!o) where.Fail("\"" + reference + "\" names no single object of the level (give its path, \"@A/B\")");
  return o;
}

int SceneObjects::LayerOf(const JsonFields& where, const std::string& name) const {
  const int layer = engine::LayerMask::NameToLayer(name);
  if (layer < 0) where.Fail("no physics layer is named \"" + name + "\"");
  return layer;
}

engine::GameObject* SceneObjects::CreateFromDescription(const JsonFields& spec, engine::GameObject* parent,
                                                        const VoxelPlacement& voxels) {
  spec.OnlyKeys({"name", "parent", "position", "rotation", "scale", "at", "layer", "tag", "active", "shape",
                 "material", "collider", "components", "children", "comment"});
  // The lookup happens now, so a parent named here must already have been created; it replaces the
  // parent passed in.
  if (spec.Has("parent")) parent = Require(spec.At("parent"), spec.At("parent").String());
  engine::GameObject* o = Create(spec.At("name").String(), parent);
  engine::Transform& t = o->transform();
  if (spec.Has("at")) {
    if (!voxels) spec.At("at").Fail("voxel positions (\"at\") are for objects of a giant");
    if (spec.Has("position")) spec.Fail("give \"at\" or \"position\", not both");
    // "at" yields a world position and "position" a local one, so the object has to have its
    // parent before either is set.
    t.set_position(voxels(spec.At("at").Vec3()));
  } else {
    t.set_localPosition(spec.Vec3("position", {}));
  }
  t.set_localEulerAngles(spec.Vec3("rotation", {}));
  t.set_localScale(spec.Vec3("scale", {1, 1, 1}));
  if (spec.Has("layer")) o->set_layer(LayerOf(spec.At("layer"), spec.At("layer").String()));
  if (spec.Has("tag")) o->set_tag(spec.At("tag").String());
  if (spec.Has("shape")) {
    const std::string shape = spec.At("shape").String();
    if (shape != "cube" && shape != "quad" && shape != "cylinder")
      spec.At("shape").Fail("a shape is \"cube\", \"quad\" or \"cylinder\"");
    const std::string mesh = shape == "cube" ? "builtin/Cube" : shape == "quad" ? "builtin/Quad" : "builtin/Cylinder";
    // Mesh and material go through the queue like described components; the path given with them
    // makes a later fault point at the key in the description.
    AddComponent(*o, "MeshFilter", {{"sharedMesh", mesh}},
                 spec.path() + ".shape");
    AddComponent(*o, "MeshRenderer", {{"sharedMaterials", json::array({spec.At("material").String()})}},
                 spec.path() + ".material");
  } else if (spec.Has("material")) {
    spec.At("material").Fail("a material needs a \"shape\"");
  }
  if (spec.Has("collider")) {
    const std::string kind = spec.At("collider").String();
    if (kind != "box" && kind != "trigger") spec.At("collider").Fail("a collider is \"box\" or \"trigger\"");
    o->AddComponent<engine::BoxCollider>()->set_isTrigger(kind == "trigger");
  }
  if (spec.Has("components"))
    for (std::size_t i = 0; i < spec.At("components").Size(); ++i) AddComponent(*o, spec.At("components").At(i));
  if (spec.Has("children"))
    for (std::size_t i = 0; i < spec.At("children").Size(); ++i)
      CreateFromDescription(spec.At("children").At(i), o, voxels);
  if (!spec.Bool("active", true)) o->SetActive(false);
  return o;
}

engine::Component* SceneObjects::AddComponent(engine::GameObject& object, const JsonFields& spec) {
  spec.OnlyKeys({"type", "fields", "comment"});
  json fields = spec.Has("fields") ? spec.At("fields").value() : json::object();
  if (!fields.is_object()) spec.At("fields").Fail("expected an object of field values");
  return AddComponent(object, spec.At("type").String(), std::move(fields), spec.path());
}

engine::Component* SceneObjects::AddComponent(engine::GameObject& object, const std::string& type, json fields,
                                              const std::string& where) {
  // An unregistered type gives a note and null, so callers must not count on a component coming
  // back.
  if (!engine::ComponentRegistry::Find(type)) {
    Note(PathOf(object) + ": " + type + " left out (not a component type yet)");
    return nullptr;
  }
  engine::Component* c = engine::ComponentRegistry::Add(object, type);
  if (!c) throw DescriptionError(file_, where + ": " + type + " could not be added to " + PathOf(object));
  pending_.push_back({c, type, std::move(fields), where});
  return c;
}

void SceneObjects::ApplyFields() {
  for (Pending& p : pending_) {
    // Each component gets its own id table, so references count from 1 anew for each one.
    DescriptionReferences refs;
    std::function<json(const json&, const std::string&)> convert = [&](const json& v, const std::string& at) -> json {
      if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // A doubled "@" stands for a literal one: "@@home" becomes the text "@home" without any
        // lookup.
        if (s.rfind("@@", 0) == 0) return s.substr(1);
        if (s.empty() || s[0] != '@') return v;
        engine::GameObject* target = Find(s);
        if (!target)
          throw DescriptionError(file_, at + ": \"" + s + "\" names no single object of the level (give its path)");
        return refs.Add(target);
      }
      if (v.is_array()) {
        json out = json::array();
        // The location grows with the depth, e.g. ".fields.targetObjects[1]", so a bad reference
        // can be found in the description.
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(convert(v[i], at + "[" + std::to_string(i) + "]"));
        return out;
      }
      if (v.is_object()) {
        json out = json::object();
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = convert(it.value(), at + "." + it.key());
        return out;
      }
      return v;
    };
    const json source = convert(p.fields, p.where + ".fields");
    const std::string objectName = p.component->gameObject().name();
    engine::Fields reader = engine::Fields::Reader(source, &refs, {file_, objectName, p.type});
    p.component->Serialize(reader);
    // The fields the type knows are the ones it writes back.
    json known = json::object();
    engine::Fields writer = engine::Fields::Writer(known, &refs, {file_, objectName, p.type});
    p.component->Serialize(writer);
    // The comparison takes the top-level keys of the described fields; keys inside nested objects
    // are not checked.
    for (auto it = p.fields.begin(); it != p.fields.end(); ++it)
      if (!known.contains(it.key()))
        Note(PathOf(p.component->gameObject()) + ": " + p.type + "." + it.key() + " left out (not a field of " +
             p.type + " yet)");
  }
  // Emptied so that another call handles just the components added since.
  pending_.clear();
}

std::string SceneObjects::PathOf(const engine::GameObject& o) const {
  std::string path = o.name();
  // The walk stops below the stage, so a path such as "Track/Laser3/Hit" works as an "@"
  // reference.
  for (engine::Transform* t = o.transform().parent(); t && t != &stage_->transform(); t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace giantgen
