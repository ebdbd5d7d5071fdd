#pragma once
// A call an animation state makes at a moment of its playback (a footstep), and the interface
// of the components on the animated object that receive it.

#include <string>

namespace engine {

class Fields;

struct AnimationEvent {
  float time = 0;            // seconds into the state's clip
  std::string functionName;  // what the receiver is asked to do ("OnFootstep")
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
  void Serialize(Fields& f);
};

class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
