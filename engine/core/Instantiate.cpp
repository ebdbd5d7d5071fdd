/*
 * Makes new object trees by handing a SceneDocument to SceneBuilder. A template already has its
 * document, while a live object is first captured into one by SceneWriter, so both routes end in
 * the same Build call. The public overloads differ in their source and in whether they pass a
 * world pose, and they return the built root, or null when there was nothing to build.
 */
#include "engine/core/Instantiate.h"

#include <optional>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneDocument.h"
#include "engine/core/SceneWriter.h"
#include "engine/core/TransformPose.h"

namespace engine {
namespace {

GameObject* FromTemplate(const Template& t, Transform* parent,
                         std::optional<SceneBuilder::Pose> pose) {
  if (!t.valid()) {
    Log::Error("Instantiate: the template is missing" +
               (t.path().empty() ? std::string() : " ('" + t.path() + "')"));
    return nullptr;
  }
  SceneBuilder::Options options;
  options.parent = parent;
  options.rootWorldPose = pose;
  options.firstRootOnly = true;
  auto roots = SceneBuilder::Build(Runtime::Current(), t.document(), options);
  return roots.empty() ? nullptr : roots.front();
}

GameObject* Clone(const GameObject& original, Transform* parent,
                  std::optional<SceneBuilder::Pose> pose) {
  GameObject& source = const_cast<GameObject&>(original);
  std::vector<Ref<Object>> externals;
  SceneDocument doc = SceneWriter::Capture({&source}, "clone of '" + source.name() + "'", &externals);
  if (doc.objects.empty()) {
    Log::Error("Instantiate: '" + source.name() + "' is being destroyed and cannot be copied");
    return nullptr;
  }
  if (!parent) {
    // A parentless copy stands where the original stands in the world.
    Transform& t = source.transform();
    // Overwrites the captured root pose, so an original at local x 2 under an unrotated, unscaled
    // parent at x 10 gives a copy at x 12, not at 2.
    TransformPose world{t.position(), t.rotation(), t.lossyScale()};
    Fields writer = Fields::Writer(doc.objects.front().transform, nullptr, {});
    world.Serialize(writer);
  }
  SceneBuilder::Options options;
  options.parent = parent;
  options.rootWorldPose = pose;
  options.firstRootOnly = true;
  // Capture listed the objects referenced outside the copied tree; Build needs the same list to
  // point the copy's fields back at them.
  options.externals = &externals;
  // Uses the original's own runtime, which need not be the current one that templates are built
  // in.
  auto roots = SceneBuilder::Build(source.runtime(), doc, options);
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace

GameObject* Instantiate(const Template& original, Transform* parent) {
  return FromTemplate(original, parent, std::nullopt);
}

GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  return FromTemplate(original, parent, SceneBuilder::Pose{position, rotation});
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return Clone(original, parent, std::nullopt);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  return Clone(original, parent, SceneBuilder::Pose{position, rotation});
}

}  // namespace engine
