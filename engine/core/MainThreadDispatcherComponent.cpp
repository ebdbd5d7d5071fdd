/*
 * Keeps the object of the first component to wake in a runtime across scene loads; later ones find
 * the flag set and return.
 */
#include "engine/core/MainThreadDispatcherComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
struct FirstDispatcher : RuntimeService {
  bool taken = false;
};
}  // namespace

void MainThreadDispatcherComponent::Awake() {
  FirstDispatcher& first = Runtime::Current().Service<FirstDispatcher>();
  if (first.taken) return;
  first.taken = true;
  DontDestroyOnLoad(&gameObject());
}

}  // namespace engine
