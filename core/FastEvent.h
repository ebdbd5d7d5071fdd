#pragma once
// Payload-less event object: listeners register with a handle and are called in dense order.

#include "core/FastEventBase.h"
#include "core/IFastEventListener.h"

namespace Korvane {

class FastEvent : public FastEventBase<IFastEventListener> {
 public:
  explicit FastEvent(int initialCapacity) : FastEventBase(initialCapacity) {}

  void Dispatch();
};

}  // namespace Korvane
