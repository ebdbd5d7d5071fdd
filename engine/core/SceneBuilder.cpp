/*
 * Turns parsed records into live objects in five passes over two lists matched by index: the
 * records and the objects made from them. A map from file ids to objects and components, filled by
 * the first and third passes, lets the second link parents and a small resolver fill references in
 * the fourth. The fifth wakes the objects. The document must stay alive and unchanged throughout,
 * because the lists hold pointers into it.
 */
#include "engine/core/SceneBuilder.h"

#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneDocument.h"
#include "engine/core/TransformPose.h"

namespace engine {
namespace {

// Translates ids met while reading fields into objects. It borrows the id map and the externals
// list, so both must outlive it.
class ReadReferences : public FieldReferences {
 public:
  ReadReferences(const std::unordered_map<long long, Object*>& ids,
                 const std::vector<Ref<Object>>* externals)
      : ids_(ids), externals_(externals) {}

  Object* Resolve(long long id) override {
    if (id < 0) {
      // Negative ids count from -1: -1 gives index 0 and -3 gives index 2. Adding 1 before
      // negating keeps the lowest long long from overflowing. An index past the end gives null.
      size_t index = static_cast<size_t>(-(id + 1));
      return externals_ && index < externals_->size() ? (*externals_)[index].get() : nullptr;
    }
    // An id with no entry, such as that of a component skipped for its unknown type, reads as a
    // null reference.
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }
  long long IdOf(const Object*) override { return 0; }

 private:
  const std::unordered_map<long long, Object*>& ids_;
  const std::vector<Ref<Object>>* externals_;
};

}  // namespace

std::vector<GameObject*> SceneBuilder::Build(Runtime& runtime, const SceneDocument& doc,
                                             const Options& options) {
  // Which records to make: all, or the first root's subtree.
  std::vector<const ObjectRecord*> records;
  if (options.firstRootOnly) {
    const ObjectRecord* root = nullptr;
    for (const ObjectRecord& r : doc.objects)
      if (r.parent == 0) {
        if (!root)
          root = &r;
        else
          Log::Warning(doc.file + ": a template has one root; '" + r.name + "' is left out");
      }
    if (!root) {
      Log::Error(doc.file + ": the template has no root object");
      return {};
    }
    std::unordered_set<long long> inTree{root->id};
    // Parents may follow their children in the file: repeat until nothing joins.
    for (bool grew = true; grew;) {
      // With the file order C under B, B under A, A a root, the first pass adds B, the second adds
      // C and the third adds nothing and ends the loop.
      grew = false;
      for (const ObjectRecord& r : doc.objects)
        if (r.parent != 0 && inTree.count(r.parent) && inTree.insert(r.id).second) grew = true;
    }
    for (const ObjectRecord& r : doc.objects)
      if (inTree.count(r.id)) records.push_back(&r);
  } else {
    for (const ObjectRecord& r : doc.objects) records.push_back(&r);
  }

  int scene = options.scene;
  if (scene == -1)
    scene = options.parent ? options.parent->gameObject().scene() : runtime.activeScene();

  // 1. Objects, inactive, so nothing wakes before the file is complete.
  std::unordered_map<long long, Object*> ids;
  std::vector<GameObject*> made;
  for (const ObjectRecord* r : records) {
    GameObject* go = runtime.CreateGameObject(r->name, scene);
    go->SetActive(false);
    go->set_layer(r->layer);
    go->set_tag(r->tag);
    ids[r->id] = go;
    made.push_back(go);
  }

  // 2. Hierarchy and poses.
  std::vector<GameObject*> roots;
  for (size_t i = 0; i < records.size(); ++i) {
    const ObjectRecord& r = *records[i];
    Transform& t = made[i]->transform();
    if (r.parent != 0) {
      // For a document from Parse this lookup finds an object: unknown parents were cleared there,
      // and a template takes a child only when its parent was taken.
      t.SetParent(&static_cast<GameObject*>(ids[r.parent])->transform(), false);
    } else {
      roots.push_back(made[i]);
      if (options.parent) t.SetParent(options.parent, false);
    }
    TransformPose pose;
    Fields reader = Fields::Reader(r.transform, nullptr, {doc.file, r.name, "Transform"});
    pose.Serialize(reader);
    t.set_localPosition(pose.position);
    t.set_localRotation(pose.rotation);
    t.set_localScale(pose.scale);
    // Set after the parent and the local pose, so it replaces the root's position and rotation;
    // the scale from the file stays.
    if (r.parent == 0 && options.rootWorldPose) {
      t.set_position(options.rootWorldPose->position);
      t.set_rotation(options.rootWorldPose->rotation);
    }
  }

  // 3. Components, not yet awake (their objects are inactive).
  struct Made {
    Component* component;
    const ComponentRecord* record;
    const ObjectRecord* object;
  };
  std::vector<Made> components;
  for (size_t i = 0; i < records.size(); ++i) {
    for (const ComponentRecord& c : records[i]->components) {
      Component* component = ComponentRegistry::Add(*made[i], c.type);
      if (!component) {
        Log::Warning(doc.file + ": object '" + records[i]->name + "': unknown component type '" +
                     c.type + "'; skipped");
        continue;
      }
      if (!c.enabled) component->set_enabled(false);
      if (c.id != 0) ids[c.id] = component;
      components.push_back({component, &c, records[i]});
    }
  }

  // 4. Fields and references, now that every target exists.
  ReadReferences refs(ids, options.externals);
  for (const Made& m : components) {
    Fields reader =
        Fields::Reader(m.record->fields, &refs, {doc.file, m.object->name, m.record->type});
    // A component that throws while reading stays on its object with whatever it had read by then,
    // and the remaining components are still read.
    try {
      m.component->Serialize(reader);
    } catch (const std::exception& e) {
      Log::Exception("std::exception", doc.file + ": object '" + m.object->name +
                                           "' component '" + m.record->type +
                                           "' failed to read its fields: " + e.what());
    }
  }

  // 5. Activation: children first take their own flag (still inactive under an inactive
  // root), then each root wakes its tree. Awake may destroy objects, hence the Refs.
  std::vector<std::pair<Ref<GameObject>, bool>> order;
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i]->parent != 0) order.emplace_back(made[i], records[i]->active);
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i]->parent == 0) order.emplace_back(made[i], records[i]->active);
  // An entry whose flag is false is passed over, so its object stays inactive as it was made.
  for (auto& [ref, active] : order)
    if (ref && active && !ref->isDestroying()) ref->SetActive(true);

  std::vector<Ref<GameObject>> rootRefs(roots.begin(), roots.end());
  std::vector<GameObject*> live;
  for (auto& r : rootRefs)
    if (r) live.push_back(r.get());
  return live;
}

}  // namespace engine
