#include "sdk/ABTest.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/java/AndroidJavaClass.h"

namespace Velmo {

ABTest& ABTest::Instance() {
  static ABTest bridge;
  return bridge;
}

// Asked anew each time: the SDK behind the bridge belongs to the runtime, not to this object.
engine::AndroidJavaObject ABTest::Manager() {
  if (!engine::Runtime::CurrentOrNull()) return {};
  try {
    return engine::AndroidJavaClass(kServiceClass).CallStatic<engine::AndroidJavaObject>("kxalter");
  } catch (const engine::AndroidJavaException& e) {
    engine::Log::Error(std::string("ABTest: no A/B manager: ") + e.what());
    return {};
  }
}

std::string ABTest::GetParamStringValue(std::string_view paramName, std::string_view defaultValue) const {
  if (auto it = remote_.find(paramName); it != remote_.end()) return it->second;
  engine::AndroidJavaObject manager = Manager();
  if (manager.isNull()) return std::string(defaultValue);
  try {
    return manager.Call<std::string>("getParamStringValue", std::string(paramName), std::string(defaultValue));
  } catch (const engine::AndroidJavaException& e) {
    engine::Log::Error("ABTest.GetParamStringValue(" + std::string(paramName) + "): " + e.what());
    return std::string(defaultValue);
  }
}

void ABTest::triggerDiversion(std::string_view name) {
  triggered_.emplace_back(name);
  engine::AndroidJavaObject manager = Manager();
  if (manager.isNull()) return;
  try {
    manager.Call("triggerDiversion", std::string(name));
  } catch (const engine::AndroidJavaException& e) {
    engine::Log::Error("ABTest.triggerDiversion(" + std::string(name) + "): " + e.what());
  }
}

void ABTest::SetRemoteValue(std::string_view paramName, std::string value) {
  remote_[std::string(paramName)] = std::move(value);
}

void ABTest::ClearRemoteValues() { remote_.clear(); }

}  // namespace Velmo
