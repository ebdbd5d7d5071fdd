#pragma once
// Receiver of a FastEventEx; the payload comes by reference, so a change is seen by later listeners.

namespace Korvane {

template <typename TPayload>
class FastEventEx;

template <typename TPayload>
class IFastEventExListener {
 public:
  virtual ~IFastEventExListener() = default;
  virtual void OnFastEventEx(FastEventEx<TPayload>& sender, TPayload& arg) = 0;
};

}  // namespace Korvane
