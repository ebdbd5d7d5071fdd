#pragma once
// What the breakable giants use of the level they stand in, as slots its play code fills.

#include <functional>
#include <optional>
#include <string>

#include "core/kit/MulticastAction.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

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
    std::function<void()> winLevel;  // the run is won: once, and never after it is lost
    std::function<bool(const engine::GameObject&)> isCar;  // the object is one of the level's cars
    std::function<void()> invertSteering;  // the finger steers the other way from now on
    std::function<void()> stunCars;        // every car shows its stun, in car order
  };
  // The play logic's run events, raised by it under its own names. They outlive the levels, so
  // a giant listens whether it wakes before or after the play logic.
  struct Events {
    Korvane::MulticastAction<int> activePlayer;         // the index of the car now driven
    Korvane::MulticastAction<int> playerHitBlockChild;  // the driven car's index, on a giant block
    Korvane::MulticastAction<> levelLoadFinished;
  };

  Scene scene;    // filled by the level's scene services
  Play play;      // filled by the level's play logic
  Events events;  // raised by the level's play logic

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
  bool HasPlayLogic() const { return static_cast<bool>(play.winLevel); }
  void WinLevel() const {
    if (play.winLevel) play.winLevel();
  }
  bool IsCar(const engine::GameObject& object) const { return play.isCar && play.isCar(object); }
  void InvertSteering() const {
    if (play.invertSteering) play.invertSteering();
  }
  void StunCars() const {
    if (play.stunCars) play.stunCars();
  }
};

}  // namespace Quillmoor::Brakka
