/*
 * Cuts one object's mesh into separate fragment objects. Slice checks the request, turns the mesh
 * into a ConvexPiece, lets SliceConvex divide it, then gives each part its own pivot, mesh,
 * transform and renderer. The source object stays in the scene with its mesh untouched; only its
 * renderer is switched off, after the fragments have taken their settings from it.
 */
#include "engine/slicing/MeshSlicer.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/slicing/ConvexPiece.h"
#include "engine/system/RandomSource.h"

namespace engine {

ENGINE_COMPONENT(MeshSlicer);

namespace {
constexpr int kMostPieces = 256;
}

void MeshSlicer::Serialize(Fields& f) { f("seed", seed); }

std::vector<GameObject*> MeshSlicer::Slice(int pieces, MaterialPtr crossSection) {
  std::vector<GameObject*> made;
  auto* filter = GetComponent<MeshFilter>();
  auto* renderer = GetComponent<MeshRenderer>();
  if (!filter || !filter->sharedMesh || !renderer) {
    Log::Error("MeshSlicer: '" + gameObject().name() + "' has no mesh to cut");
    return made;
  }
  if (pieces < 1 || pieces > kMostPieces) {
    Log::Error("MeshSlicer: " + std::to_string(pieces) + " pieces asked of '" + gameObject().name() +
               "'; 1 to " + std::to_string(kMostPieces) + " can be made");
    return made;
  }
  ConvexPiece whole = ConvexPiece::FromMesh(*filter->sharedMesh);
  // Written as a negated test so that a NaN volume is refused too, along with zero (a flat mesh)
  // and negative (faces wound inwards).
  if (!(whole.Volume() > 0)) {
    Log::Error("MeshSlicer: the mesh of '" + gameObject().name() + "' is not closed; not cut");
    return made;
  }
  // A negative seed is valid and wraps to a large unsigned one, so -1 becomes 4294967295.
  RandomSource random(seed != 0 ? static_cast<std::uint32_t>(seed) : Random::shared().NextUInt());
  std::vector<ConvexPiece> parts = SliceConvex(whole, pieces, random);
  if (static_cast<int>(parts.size()) < pieces)
    Log::Warning("MeshSlicer: '" + gameObject().name() + "' gave " + std::to_string(parts.size()) +
                 " of " + std::to_string(pieces) + " pieces");

  MaterialPtr surface = renderer->sharedMaterial();
  Transform& self = transform();
  for (size_t i = 0; i < parts.size(); ++i) {
    ConvexPiece& part = parts[i];
    // Each fragment's pivot is the centre of its own bounds.
    Vector3 lo = part.vertices[0].position, hi = lo;
    for (const auto& v : part.vertices) {
      lo = Vector3::Min(lo, v.position);
      hi = Vector3::Max(hi, v.position);
    }
    // Vertices move by the same centre that later places the object, so the two shifts cancel: x
    // bounds 2 to 6 give centre 4, and the vertices then run from -2 to 2.
    Vector3 centre = (lo + hi) * 0.5f;
    for (auto& v : part.vertices) v.position -= centre;
    std::shared_ptr<Mesh> mesh = part.ToMesh();
    mesh->name = filter->sharedMesh->name + " fragment " + std::to_string(i);

    GameObject* go = gameObject().runtime().CreateGameObject(
        gameObject().name() + " fragment " + std::to_string(i), gameObject().scene());
    go->set_layer(gameObject().layer());
    go->transform().SetParent(self.parent(), false);
    go->transform().set_localRotation(self.localRotation());
    go->transform().set_localScale(self.localScale());
    // The centre is in the source object's local space, so its transform takes it to world space.
    // Setting this after SetParent keeps the parenting from displacing the fragment.
    go->transform().set_position(self.TransformPoint(centre));
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    // The order must match ToMesh: submesh 0 is the old surface, submesh 1 the cut faces. Without
    // a cross-section material the surface one serves for both.
    r->set_sharedMaterials({surface, crossSection ? crossSection : surface});
    r->shadowCastingMode = renderer->shadowCastingMode;
    made.push_back(go);
    // Appended without clearing, so fragments of earlier calls stay listed, while the returned
    // vector holds this call's only.
    fragments_.emplace_back(go);
  }
  renderer->set_enabled(false);
  return made;
}

}  // namespace engine
