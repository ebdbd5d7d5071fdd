/*
 * Registers the mesh collider as a component and serializes it through local copies, so each
 * setter, and the shape change it reports, runs only for a differing value.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/render/Mesh.h"

namespace engine {

ENGINE_COMPONENT(MeshCollider);

void MeshCollider::Serialize(Fields& f) {
  Collider::Serialize(f);
  std::shared_ptr<const Mesh> mesh = mesh_;
  Resources::Field(f, "sharedMesh", mesh);
  bool convex = convex_;
  f("convex", convex);
  if (mesh != mesh_) set_sharedMesh(std::move(mesh));
  if (convex != convex_) set_convex(convex);
}

}  // namespace engine
