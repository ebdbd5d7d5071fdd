/*
 * Runs once at level start: if the game configuration enables the weakness effect, it finds the
 * giant's colliders inside this object's box, marks their blocks as weak points, swaps their
 * materials and reports the number to the giant's collapse rule. The blocks share one replacement
 * material, built on first use and kept in replaceMaterial_.
 */
#include "destruction/UtilGiantBlockMaterialReplace.h"

#include <vector>

#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/LevelServices.h"
#include "destruction/MaterialReplacer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"

ENGINE_COMPONENT(UtilGiantBlockMaterialReplace);

void UtilGiantBlockMaterialReplace::Serialize(engine::Fields& f) { f("destColor", destColor); }

void UtilGiantBlockMaterialReplace::Start() {
  auto* root = Korvane::KorvaneGameCommercializationManager::Instance();
  const bool breath = root && root->GameConfigMgr && root->GameConfigMgr->EnableGiantWeaknessBreath();
  const auto* box = GetComponent<engine::BoxCollider>();
  if (breath && box) ReplaceGiantBlockMaterial(*box);
  // The whole marker object goes, also when the effect is off or there is no box, in which case
  // the blocks stay as they were.
  engine::Destroy(&gameObject());
}

void UtilGiantBlockMaterialReplace::ReplaceGiantBlockMaterial(const engine::BoxCollider& box) {
  const engine::Transform& t = transform();
  // The centre offset is added unscaled and unrotated, as authored levels expect.
  const engine::Vector3 center = t.position() + box.center();
  // An overlap box is given by half its size: scale (2, 1, 1) and size (4, 6, 2) make half extents
  // (4, 3, 1).
  const engine::Vector3 halfExtents = engine::Vector3::Scale(t.lossyScale(), box.size()) * 0.5f;
  const Quillmoor::Brakka::LevelServices& level = Quillmoor::Brakka::LevelServices::Current();
  std::vector<engine::Ref<engine::Collider>> results(kMaxResults);
  const int found = engine::Physics::OverlapBoxNonAlloc(center, halfExtents, results, t.rotation(),
                                                        level.GiantLayerMask(),
                                                        engine::QueryTriggerInteraction::Ignore);
  // The query can return no more than the buffer holds, so a full buffer is the only sign that
  // colliders may have been left out.
  if (found >= kMaxResults)
    engine::Log::Warning("UtilGiantBlockMaterialReplace \"" + name() + "\": more than " + std::to_string(kMaxResults) +
                         " colliders in the box; only the first are marked");
  int count = 0;
  for (int i = 0; i < found; ++i) {
    engine::Collider* collider = results[static_cast<std::size_t>(i)].get();
    auto* block = collider ? collider->gameObject().GetComponent<Quillmoor::Brakka::BlockDestructionChild>() : nullptr;
    if (!block) continue;
    if (auto* renderer = block->gameObject().GetComponent<engine::MeshRenderer>()) {
      // The block's own material is taken before the swap, because MaterialReplacer is handed it
      // along with the renderer; read afterwards, it would be the replacement.
      engine::MaterialPtr own = renderer->sharedMaterial();
      renderer->set_sharedMaterial(GetReplaceMaterial(own));
      block->gameObject().AddComponent<MaterialReplacer>()->Init(*block, own, renderer);
    }
    // A block without a renderer has no material to swap but is still marked and counted.
    block->IsWeakness = true;
    ++count;
  }
  Quillmoor::Brakka::BlockDestructionHost* giant = level.Giant();
  // The rule gets the count even when it is 0; without a giant or a rule the blocks stay marked
  // and only the warning tells of it.
  if (Korvane::BlockDestructionConditionManager* rule = giant ? giant->ConditionMgr() : nullptr)
    rule->AddTargetBlockCountWeakness(count);
  else
    engine::Log::Warning("UtilGiantBlockMaterialReplace: no giant with a collapse rule to report " +
                         std::to_string(count) + " weak-point blocks to");
}

engine::MaterialPtr UtilGiantBlockMaterialReplace::GetReplaceMaterial(const engine::MaterialPtr& originMaterial) {
  // Later calls ignore their argument, so the first block with a renderer decides the base look
  // for all the others.
  if (replaceMaterial_) return replaceMaterial_;
  // A copy is changed rather than the original, which other renderers may share; with no original
  // the material starts from defaults.
  replaceMaterial_ = originMaterial ? std::make_shared<engine::Material>(*originMaterial)
                                    : std::make_shared<engine::Material>();
  if (auto shader = Quillmoor::Brakka::LevelServices::Current().WeakPointShader()) replaceMaterial_->set_shader(*shader);
  // Asked after the shader is set, so that the property is looked up on the material as it will be
  // drawn.
  if (replaceMaterial_->HasProperty("_BreathColor")) replaceMaterial_->SetColor("_BreathColor", destColor);
  return replaceMaterial_;
}
