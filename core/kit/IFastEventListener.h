#pragma once
// Receiver of a FastEvent; one listener may serve several events and tell them apart by sender.

namespace Korvane {

class FastEvent;

class IFastEventListener {
 public:
  virtual ~IFastEventListener() = default;
  virtual void OnFastEvent(FastEvent& sender) = 0;
};

}  // namespace Korvane
