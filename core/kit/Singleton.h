#pragma once
// Base of plain singletons: one object made on first access, kept until DestroyInstance.
// No lock: make the first access on the main thread before other threads use it.

#include <memory>

namespace Korvane {

template <class T>
class Singleton {
 public:
  // Shared ownership: a caller still holding the old object after DestroyInstance keeps it alive.
  static std::shared_ptr<T> Instance() {
    if (!s_instance) CreateInstance();
    return s_instance;
  }
  static void CreateInstance() {
    if (!s_instance) s_instance = std::make_shared<T>();
  }
  // Forgets the object; no teardown call.
  static void DestroyInstance() { s_instance.reset(); }
  static bool HasInstance() { return s_instance != nullptr; }

 protected:
  Singleton() = default;

 private:
  inline static std::shared_ptr<T> s_instance;
};

}  // namespace Korvane
