#pragma once
// A TNT crate whose range is a box collider set in the scene, possibly on another object: the
// box's centre follows that object, its rotation the crate.

#include "play/TNTTriggerBase.h"

class TNTTrigger2 : public TNTTriggerBase {
 public:
  void Serialize(engine::Fields& f) override;

 protected:
  engine::Vector3 BoxOrigin() const override;
  bool IsSameKind(const engine::GameObject& other) const override;
};
