#pragma once
// A TNT crate whose range is the box collider on its own object.

#include "play/TNTTriggerBase.h"

class TNTTrigger : public TNTTriggerBase {
 protected:
  engine::Vector3 BoxOrigin() const override { return transform().position(); }
  bool IsSameKind(const engine::GameObject& other) const override;
  engine::BoxCollider* FindTriggerRange() override { return GetComponent<engine::BoxCollider>(); }
};
