#pragma once
// A frame-rate display: twice a second its Text shows the frames per second of real time.

#include "engine/core/Component.h"

namespace engine {

class FrameRateCounter : public Component {
 public:
  float interval = 0.5f;  // seconds of real time between updates

  void Update() override;
  void OnEnable() override;
  void Serialize(Fields& f) override;

 private:
  float elapsed_ = 0;
  int frames_ = 0;
};

}  // namespace engine
