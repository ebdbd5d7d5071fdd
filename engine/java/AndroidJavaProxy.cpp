/*
 * Wraps an action as a "run" method that ignores its arguments; an empty action does nothing.
 */
#include "engine/java/AndroidJavaProxy.h"

namespace engine {

AndroidJavaRunnable::AndroidJavaRunnable(std::function<void()> action) : AndroidJavaProxy(kInterface) {
  Define("run", [action = std::move(action)](const JavaArgs&) {
    if (action) action();
    return JavaValue{};
  });
}

}  // namespace engine
