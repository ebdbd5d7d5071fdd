#pragma once
// A Java interface implemented by game-side code: the Java side calls its methods by name,
// on whatever thread it likes. Subclasses define the methods in their constructor.
#include <functional>
#include <memory>
#include <string>
#include "engine/java/JavaInstance.h"

namespace engine {

class AndroidJavaProxy : public JavaInstance {
 public:
  explicit AndroidJavaProxy(std::string javaInterface) : JavaInstance(std::move(javaInterface)) {}
  const std::string& javaInterface() const { return className(); }
};

// java.lang.Runnable around an action, for executors and runOnUiThread.
class AndroidJavaRunnable : public AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "java.lang.Runnable";
  explicit AndroidJavaRunnable(std::function<void()> action);
  static JavaRef Make(std::function<void()> action) {
    return std::make_shared<AndroidJavaRunnable>(std::move(action));
  }
};

}  // namespace engine
