#include "sdk/ABTest.h"

namespace Velmo {

ABTest& ABTest::Instance() {
  static ABTest bridge;
  return bridge;
}

std::string ABTest::GetParamStringValue(std::string_view paramName, std::string_view defaultValue) const {
  auto it = remote_.find(paramName);
  return it != remote_.end() ? it->second : std::string(defaultValue);
}

void ABTest::triggerDiversion(std::string_view name) { triggered_.emplace_back(name); }

void ABTest::SetRemoteValue(std::string_view paramName, std::string value) {
  remote_[std::string(paramName)] = std::move(value);
}

void ABTest::ClearRemoteValues() { remote_.clear(); }

}  // namespace Velmo
