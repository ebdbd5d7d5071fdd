#pragma once
// Gives a weak-point block its own material back when it starts to fall.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace Quillmoor::Brakka {
class BlockDestructionChild;
}

class MaterialReplacer : public engine::Component {
 public:
  void Init(Quillmoor::Brakka::BlockDestructionChild& block, engine::MaterialPtr material,
            engine::MeshRenderer* renderer);
  void RestoreMaterial(Quillmoor::Brakka::BlockDestructionChild& block);

 private:
  engine::MaterialPtr material_;
  engine::Ref<engine::MeshRenderer> renderer_;
};
