#pragma once
// Track markers the car recognises in its contact handling: a nitro strip, barrel-roll and
// spin ramps, and a camera marker that raises the follow camera.

#include "engine/core/Component.h"

class NoxTrigger : public engine::Component {};

class StuntCameraTrigger : public engine::Component {};

class ZRotateTrigger : public engine::Component {
 public:
  bool ClockWise = false;
  void Serialize(engine::Fields& f) override;
};

class YRotateTrigger : public engine::Component {
 public:
  bool ClockWise = false;
  void Serialize(engine::Fields& f) override;
};
