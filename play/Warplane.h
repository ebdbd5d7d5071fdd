#pragma once
// The helper plane: it flies a diagonal line high over the giant, bombs it on the way in and
// collapses it as it passes overhead, then flies on out of sight.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class VirtualCamera;
}  // namespace engine

class Warplane : public engine::Component {
 public:
  static constexpr float kBombDelay = 0.01f;  // s from the start of a bombing step to its bomb
  static constexpr float kHeading = 45;       // degrees about the vertical

  // Scene values.
  engine::ResourceRef ShellTemplate;  // one bomb
  engine::Ref<engine::Transform> DropBombTrans;
  float SpawnDist2Target = 0;            // from the point above the giant to each end of the flight
  float Fly2TargetTime = 0;              // T: to the point above the giant
  float TimeIntervalFromFire2Reach = 0;  // R: the bombing starts this long before T
  float TimeIntervalDropBomb = 0;        // B
  float BombLifeTime = 0;
  float BombMoveDistance = 0;
  float FlyHeight = 100;
  engine::Ref<engine::AudioSource> AudioSourceHelicopter;
  engine::AudioClipPtr AudioClipExplosion;
  engine::AudioClipPtr AudioClipFly;
  engine::Ref<engine::VirtualCamera> CM;  // follows the plane on its way in

  // Run time.
  engine::Sequence planeSequence;
  engine::Sequence fireSequence;
  engine::Vector3 targetPos;       // above the giant
  engine::Vector3 shootTargetPos;  // the giant: where the bombs aim
  engine::Vector3 startPos;
  engine::Vector3 endPos;

  // Once per plane: a flown plane stays flown.
  void StartFly();
  void EndFly();
  void StartFire();
  // Ends the bombing, if it runs, with the giant's collapse.
  void EndFire();
  void EnableFollowCamera(bool enable);
  bool HasFlown() const { return flown_; }

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void DropBomb();
  // The level is going (unloaded or quit): nothing may be won or collapsed any more.
  bool LevelTearingDown() const;

  bool flown_ = false;
};
