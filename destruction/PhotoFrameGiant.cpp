/*
 * Turns a photo frame through its rigid body until the head breaks. Awake finds the body and makes
 * it kinematic, Start builds the endless sequence on it, and HandleHeadBreak kills that sequence
 * and hands the body to gravity. The constructor's turnBack_ decides whether a loop holds one turn
 * or a turn and its opposite.
 */
#include "destruction/PhotoFrameGiant.h"

#include "destruction/BlockDestructionParent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/BodyTweens.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(MonaLiza);
ENGINE_COMPONENT(GirlPearlEarring);

void PhotoFrameGiant::Serialize(engine::Fields& f) {
  HeadWinGiant::Serialize(f);
  f("photoFrameTrans", photoFrameTrans);
  f("rotateAxis", rotateAxis);
  f("photoFrameRotateTimeSingle", photoFrameRotateTimeSingle);
  f("photoFrameRotateTimeRest", photoFrameRotateTimeRest);
  f("photoFrameRotateAngle", photoFrameRotateAngle);
}

void PhotoFrameGiant::Awake() {
  engine::Transform* frame = photoFrameTrans.get();
  // Without a frame photoFrameRigid stays empty, and Start logs the missing part and adds no
  // turns.
  if (!frame) return;
  photoFrameRigid = frame->GetComponent<engine::Rigidbody>();
  // A kinematic body is not moved by forces, so it turns by the tweens alone.
  if (engine::Rigidbody* body = photoFrameRigid.get()) body->set_isKinematic(true);
}

engine::Vector3 PhotoFrameGiant::FrameTurn() const {
  if (rotateAxis == RotateAxis::X) return {photoFrameRotateAngle, 0, 0};
  const engine::Quaternion local = photoFrameTrans ? photoFrameTrans->localRotation() : engine::Quaternion::identity();
  // Euler angles come out in [0, 360) already.
  return (local * engine::Quaternion::AngleAxis(photoFrameRotateAngle, engine::Vector3::up())).EulerAngles();
}

void PhotoFrameGiant::Start() {
  if (!photoFrameSequence.IsAlive()) photoFrameSequence = engine::tween::NewSequence();
  engine::Rigidbody* body = photoFrameRigid.get();
  if (!photoFrameTrans || !body) {
    LogMissing(photoFrameTrans ? "the photo frame's rigid body" : "photoFrameTrans");
    return;
  }
  const engine::Vector3 turn = FrameTurn();
  // At the defaults a loop lasts 2 + 0.5 = 2.5 seconds, or 5 when the turn back is added.
  photoFrameSequence.Append(engine::tween::BodyRotateBy(*body, turn, photoFrameRotateTimeSingle))
      .AppendInterval(photoFrameRotateTimeRest);
  if (turnBack_)
    photoFrameSequence.Append(engine::tween::BodyRotateBy(*body, -turn, photoFrameRotateTimeSingle))
        .AppendInterval(photoFrameRotateTimeRest);
  // The body's turns land in the simulation.
  photoFrameSequence.SetClock(engine::TweenClock::Physics).SetLoops(-1, engine::LoopType::Restart);
}

void PhotoFrameGiant::StopFrame() {
  photoFrameSequence.Kill();
  photoFrameSequence = {};
}

void PhotoFrameGiant::HandleHeadBreak() {
  // The sequence has to end before the body becomes dynamic, or its tweens would go on turning the
  // falling frame.
  StopFrame();
  if (engine::Rigidbody* body = photoFrameRigid.get()) {
    body->set_isKinematic(false);
    body->set_useGravity(true);
  }
  TakeWin();
}

void PhotoFrameGiant::OnDestroy() {
  // The sequence loops without end, so it is killed here before the base cleans up.
  StopFrame();
  HeadWinGiant::OnDestroy();
}
