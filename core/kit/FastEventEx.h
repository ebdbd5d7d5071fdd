#pragma once
// Event object with a payload passed by reference to every listener in turn.

#include "core/kit/FastEventBase.h"
#include "core/kit/IFastEventExListener.h"

namespace Korvane {

template <typename TPayload>
class FastEventEx : public FastEventBase<IFastEventExListener<TPayload>> {
 public:
  explicit FastEventEx(int initialCapacity)
      : FastEventBase<IFastEventExListener<TPayload>>(initialCapacity) {}

  void Dispatch(TPayload& arg) {
    this->DispatchEach(
        [this, &arg](IFastEventExListener<TPayload>& listener) { listener.OnFastEventEx(*this, arg); });
  }
};

}  // namespace Korvane
