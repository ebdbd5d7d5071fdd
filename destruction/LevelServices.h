#pragma once
// What the breakable giants use of the level they stand in, as slots its play code fills.

#include <functional>
#include <optional>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

namespace engine {
class Transform;
}

namespace Quillmoor::Brakka {

class BlockDestructionHost;

// The level's scene services and its play logic fill their slots as they wake and empty them
// as they go. An empty slot reads as "no level" (a giant on its own in a test or a tool), and
// the readers below give that answer.
struct LevelServices {
  struct Scene {
    std::function<engine::Transform*()> partBreakawayRoot;   // parent of body parts that broke away
    std::function<engine::Transform*()> blockBreakawayRoot;  // parent of fallen blocks
    std::function<int()> breakLayer;                         // fallen blocks' layer; -1 keeps theirs
    std::function<int()> giantLayerMask;                     // the layers the giant's blocks are on
    // The material of blocks broken by damage; nullopt while blocks keep their own.
    std::function<std::optional<engine::MaterialPtr>()> deactivatedMaterial;
    std::function<std::string()> weakPointShader;
    std::function<void(engine::Vector3 position, float seconds)> glassSound;
  };
  struct Play {
    std::function<BlockDestructionHost*()> giant;  // the level's giant: it counts every fallen block
    std::function<void()> winLevel;
  };

  Scene scene;  // filled by the level's scene services
  Play play;    // filled by the level's play logic

  // The running level's slots.
  static LevelServices& Current();

  engine::Transform* PartBreakawayRoot() const {
    return scene.partBreakawayRoot ? scene.partBreakawayRoot() : nullptr;
  }
  engine::Transform* BlockBreakawayRoot() const {
    return scene.blockBreakawayRoot ? scene.blockBreakawayRoot() : nullptr;
  }
  int BreakLayer() const { return scene.breakLayer ? scene.breakLayer() : -1; }
  int GiantLayerMask() const { return scene.giantLayerMask ? scene.giantLayerMask() : 0; }
  std::optional<engine::MaterialPtr> DeactivatedMaterial() const {
    return scene.deactivatedMaterial ? scene.deactivatedMaterial() : std::nullopt;
  }
  // Nullopt without a level: the material keeps its shader.
  std::optional<std::string> WeakPointShader() const {
    return scene.weakPointShader ? std::optional(scene.weakPointShader()) : std::nullopt;
  }
  void PlayGlassSound(engine::Vector3 position, float seconds) const {
    if (scene.glassSound) scene.glassSound(position, seconds);
  }
  BlockDestructionHost* Giant() const { return play.giant ? play.giant() : nullptr; }
  void WinLevel() const {
    if (play.winLevel) play.winLevel();
  }
};

}  // namespace Quillmoor::Brakka
