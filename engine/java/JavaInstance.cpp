#include "engine/java/JavaInstance.h"

namespace engine {

JavaValue JavaInstance::Call(const std::string& method, const JavaArgs& args) {
  auto it = methods_.find(method);
  if (it == methods_.end())
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + className_ + "." + method);
  return it->second(args);
}

}  // namespace engine
