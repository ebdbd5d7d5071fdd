#pragma once
// A portrait giant behind a turning photo frame: the frame turns in a loop of tweens on its
// kinematic rigid body, and drops when the head falls, which wins the level.

#include "destruction/HeadWinGiant.h"
#include "engine/tween/Tween.h"

namespace engine {
class Rigidbody;
}

class PhotoFrameGiant : public HeadWinGiant {
 public:
  enum class RotateAxis { Y = 0, X = 1 };

  engine::Ref<engine::Transform> photoFrameTrans;
  RotateAxis rotateAxis = RotateAxis::Y;
  float photoFrameRotateTimeSingle = 2;  // seconds per turn
  float photoFrameRotateTimeRest = 0.5f;  // seconds of rest after each turn
  float photoFrameRotateAngle = 180;     // degrees
  engine::Sequence photoFrameSequence;   // made at start
  engine::Ref<engine::Rigidbody> photoFrameRigid;  // the frame's, found at creation

  // The turn each tween adds, as Euler degrees about the frame's own axes.
  engine::Vector3 FrameTurn() const;
  // Stops the frame first, then the win rule; the frame falls.
  void HandleHeadBreak() override;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  // `turnBack`: each turn is followed by the opposite one, so the frame swings to and fro.
  explicit PhotoFrameGiant(bool turnBack) : turnBack_(turnBack) {}

 private:
  void StopFrame();

  bool turnBack_;
};

// The frame keeps turning the same way.
class MonaLiza : public PhotoFrameGiant {
 public:
  MonaLiza() : PhotoFrameGiant(false) {}
};

// The frame turns and turns back.
class GirlPearlEarring : public PhotoFrameGiant {
 public:
  GirlPearlEarring() : PhotoFrameGiant(true) {}
};
