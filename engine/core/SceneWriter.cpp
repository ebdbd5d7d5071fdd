/*
 * Turns live objects into a SceneDocument in three passes: collect the objects, number them and
 * their components, then write a record for each object. Numbering is complete before any
 * component serializes, so a field may refer to an object that comes later in the file.
 * WriteReferences translates the pointers met on the way into those numbers.
 */
#include "engine/core/SceneWriter.h"

#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TransformPose.h"

namespace engine {
namespace {

class WriteReferences : public FieldReferences {
 public:
  WriteReferences(const std::unordered_map<const Object*, long long>& ids,
                  std::vector<Ref<Object>>* externals)
      : ids_(ids), externals_(externals) {}

  Object* Resolve(long long) override { return nullptr; }
  long long IdOf(const Object* object) override {
    // Captured objects have positive ids, 0 stands for no reference, and entry i of the externals
    // list is written as -(i + 1), so the first is -1 and the third -3.
    if (auto it = ids_.find(object); it != ids_.end()) return it->second;
    if (!externals_) return 0;
    Object* target = const_cast<Object*>(object);
    // A target already listed keeps its number, so repeated references to it share one entry.
    for (size_t i = 0; i < externals_->size(); ++i)
      if ((*externals_)[i].get() == target) return -static_cast<long long>(i) - 1;
    externals_->emplace_back(target);
    return -static_cast<long long>(externals_->size());
  }

 private:
  const std::unordered_map<const Object*, long long>& ids_;
  std::vector<Ref<Object>>* externals_;
};

}  // namespace

SceneDocument SceneWriter::Capture(const std::vector<GameObject*>& roots, std::string file,
                                   std::vector<Ref<Object>>* externals) {
  SceneDocument doc;
  doc.file = std::move(file);

  // Depth first, parents before children, so the file reads like the hierarchy.
  std::vector<GameObject*> order;
  for (GameObject* root : roots) {
    if (!root || root->isDestroying()) continue;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // Skipping here drops the whole subtree, since its children are never pushed.
      if (o->isDestroying()) continue;
      order.push_back(o);
      const auto& kids = o->transform().children();
      // The stack pops the last entry first, so children are pushed in reverse to come out in
      // sibling order.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
  }

  std::unordered_map<const Object*, long long> ids;
  long long next = 1;
  for (GameObject* o : order) {
    long long id = next++;
    ids[o] = id;
    ids[&o->transform()] = id;  // a Transform reference is written as its object
    // Components draw on the same counter: a first object with two components besides its
    // Transform uses 1, 2 and 3, and the next object gets 4.
    for (const auto& c : o->components())
      if (c.get() != &o->transform()) ids[c.get()] = next++;
  }

  WriteReferences refs(ids, externals);
  for (GameObject* o : order) {
    ObjectRecord rec;
    rec.id = ids[o];
    rec.name = o->name();
    rec.active = o->activeSelf();
    rec.layer = o->layer();
    rec.tag = o->tag();
    Transform& t = o->transform();
    // The parent is written only if it was captured too.
    if (Transform* p = t.parent(); p && ids.count(&p->gameObject()))
      rec.parent = ids[&p->gameObject()];
    TransformPose pose{t.localPosition(), t.localRotation(), t.localScale()};
    Fields poseWriter = Fields::Writer(rec.transform, nullptr, {doc.file, o->name(), "Transform"});
    pose.Serialize(poseWriter);
    for (const auto& c : o->components()) {
      if (c.get() == &t) continue;
      const ComponentRegistry::Entry* entry = ComponentRegistry::Find(typeid(*c));
      if (!entry) {
        Log::Warning(doc.file + ": object '" + o->name() + "': component type '" + c->TypeName() +
                     "' is not registered (ENGINE_COMPONENT); left out");
        continue;
      }
      ComponentRecord comp;
      comp.type = entry->name;
      comp.id = ids[c.get()];
      comp.enabled = c->enabled();
      Fields writer = Fields::Writer(comp.fields, &refs, {doc.file, o->name(), entry->name});
      c->Serialize(writer);
      rec.components.push_back(std::move(comp));
    }
    doc.objects.push_back(std::move(rec));
  }
  return doc;
}

}  // namespace engine
