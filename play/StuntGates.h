#pragma once
// Gates over the stunt ramps: they keep their objects only when vehicle rotation is switched on.

#include "engine/core/Component.h"

class PlayerYRotateConfig : public engine::Component {
 public:
  void Start() override;
};

class PlayerZRotateConfig : public engine::Component {
 public:
  void Start() override;
};
