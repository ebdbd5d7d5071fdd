#pragma once
// Moves an object through a list of target points, easing in from each pause and braking into
// each target, once along the list, round in a circle, or back and forth.

#include <vector>

#include "core/kit/MulticastAction.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class MoveTowardsSequence : public engine::Component {
 public:
  enum class MOVEMODE { ONCE = 0, CIRCLE = 1, PINGPONG = 2 };

  // Scene values.
  engine::Ref<engine::GameObject> gameObjectToMove;
  std::vector<engine::Ref<engine::GameObject>> targetObjects;
  float maxSpeed = 10;
  float finishDistance = 0;
  float segementFinishWaitTime = 0;
  float easeInTime = 0;
  float easeInStartFraction = 0;
  float easeOutTime = 0;
  float easeOutEndFraction = 0;
  MOVEMODE movemode = MOVEMODE::PINGPONG;
  int loopcount = -1;  // route cycles before finishing; -1 endless

  // Run time.
  bool finish = false;
  float actualSpeed = 0;
  float actualMaxSpeed = 0;  // the base of braking: what the last acceleration reached
  float easeOutOvershoot = 0;
  engine::Ref<engine::Transform> goTransform;
  std::vector<engine::Ref<engine::Transform>> targetTransforms;
  int targetCount = 0;
  engine::Ref<engine::Rigidbody> goRigidbody;
  int accumulateTargetIndex = 0;  // never wrapped
  engine::Ref<engine::Transform> currentTargetTransform;
  float segementFinishWaittingTime = 0;

  // Raised with this component's object when the route finishes.
  Korvane::MulticastAction<engine::GameObject*> OnFinishEvent;

  bool Finish() const { return finish; }
  void set_Finish(bool value);

  // None when there are no targets, or for a back-and-forth route of a single target.
  engine::Transform* GetTargetTransform(int accumulateTargetIndex) const;
  void SegmentFinish();
  void UpdateSegmentFinish();
  bool UpdateTargetPos() const;
  void DoMoveTowards();

  void Serialize(engine::Fields& f) override;
  void Start() override;
  void FixedUpdate() override;

 private:
  // Targets in one cycle of the route; 0 when the route cannot run.
  int CycleLength() const;
};
