/*
 * Passes the event itself as sender, letting one listener serve several events.
 */
#include "core/kit/FastEvent.h"

namespace Korvane {

void FastEvent::Dispatch() {
  DispatchEach([this](IFastEventListener& listener) { listener.OnFastEvent(*this); });
}

}  // namespace Korvane
