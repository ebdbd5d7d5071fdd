#pragma once
// Payload-less event object: listeners register with a handle and are called in dense order.

#include "core/kit/FastEventBase.h"
#include "core/kit/IFastEventListener.h"

namespace Korvane {

class FastEvent : public FastEventBase<IFastEventListener> {
 public:
  explicit FastEvent(int initialCapacity) : FastEventBase(initialCapacity) {}

  void Dispatch();
};

}  // namespace Korvane
