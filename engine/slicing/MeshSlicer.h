#pragma once
// Cuts its object's mesh into closed fragments, each a new object beside it with its own
// mesh (the cut faces in a second submesh, drawn with the cross-section material), renderer
// and bounds. Meant for convex, box-like meshes such as crates.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {

class MeshSlicer : public Component {
 public:
  // Fixed cuts for a given seed; 0 draws them from the shared random generator.
  int seed = 0;

  // Makes `pieces` fragments (fewer, logged, when the mesh will not cut) under the object's
  // parent, placed where their part of the object is, on its layer; the object's own
  // renderer is switched off. Answers the fragments, empty (logged) when there is nothing to cut.
  std::vector<GameObject*> Slice(int pieces, MaterialPtr crossSection);
  const std::vector<Ref<GameObject>>& fragments() const { return fragments_; }

  void Serialize(Fields& f) override;

 private:
  std::vector<Ref<GameObject>> fragments_;
};

}  // namespace engine
