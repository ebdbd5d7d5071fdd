/*
 * Subscribes to a block's destroy trigger and then sets the kept material on the kept renderer.
 */
#include "destruction/MaterialReplacer.h"

#include "destruction/BlockDestructionChild.h"

void MaterialReplacer::Init(Quillmoor::Brakka::BlockDestructionChild& block, engine::MaterialPtr material,
                            engine::MeshRenderer* renderer) {
  // The handler holds a reference instead of a bare this, so a trigger after this component is
  // gone finds null and does nothing.
  engine::Ref<MaterialReplacer> self(this);
  block.DestroyTriggered.Add([self](Quillmoor::Brakka::BlockDestructionChild& b) {
    if (MaterialReplacer* r = self.get()) r->RestoreMaterial(b);
  });
  material_ = std::move(material);
  renderer_ = renderer;
}

void MaterialReplacer::RestoreMaterial(Quillmoor::Brakka::BlockDestructionChild&) {
  if (engine::MeshRenderer* renderer = renderer_.get()) renderer->set_sharedMaterial(material_);
}
