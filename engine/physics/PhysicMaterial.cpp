// Authored fields of the surface material, and its resource kind.

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/data/JsonText.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// The loader below runs this over the file's JSON, so these strings are the keys a material file
// uses.
void PhysicMaterial::Serialize(Fields& f) {
  f("name", name);
  f("dynamicFriction", dynamicFriction);
  f("staticFriction", staticFriction);
  f("bounciness", bounciness);
}

namespace {

// A surface material "<path>.json" of its fields, usually under "PhysicMaterials/".
[[maybe_unused]] const bool kPhysicMaterials = Resources::RegisterKind<PhysicMaterial>(
    "physic material", {".json"}, [](const Resources::Source& s) -> std::shared_ptr<PhysicMaterial> {
      // Text that does not parse becomes a null document, which is no object either, so it ends in
      // the same error as a file holding, say, an array.
      nlohmann::json doc = JsonText::Parse(s.bytes).value_or(nlohmann::json());
      std::string path(s.path);
      if (!doc.is_object()) {
        Log::Error("Resources: physic material '" + path + "' (" + s.file.string() +
                   ") is not a JSON object");
        return nullptr;
      }
      auto material = std::make_shared<PhysicMaterial>();
      // Set before the fields are read, so a name in the file can replace the one taken from the
      // source.
      material->name = s.name();
      Fields reader = Fields::Reader(doc, nullptr, {s.file.string(), path, "PhysicMaterial"});
      material->Serialize(reader);
      return material;
    });

}  // namespace
}  // namespace engine
