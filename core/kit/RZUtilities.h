#pragma once
// Studio helpers: exception-swallowing invocation of callbacks, and small text helpers.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/kit/MulticastAction.h"
#include "core/kit/RZUtilitiesExt.h"

namespace Korvane {

class RZUtilities : public RZUtilitiesExt {
 public:
  RZUtilities() = delete;

  // Runs the handlers in order. A throwing handler is logged and ends this raise: the handlers
  // after it are skipped and the caller carries on.
  template <typename... Args>
  static void SafeExecute(const MulticastAction<Args...>& action, std::type_identity_t<Args>... args) {
    if (!action.IsSet()) return;
    try {
      action.Invoke(args...);
    } catch (...) {
      LogHandlerFailure(std::current_exception());
    }
  }

  template <typename... Args>
  static void SafeExecute(const std::function<void(Args...)>& action, std::type_identity_t<Args>... args) {
    if (!action) return;
    try {
      action(args...);
    } catch (...) {
      LogHandlerFailure(std::current_exception());
    }
  }

  // The text before the first `chRemove`; the whole text when it does not occur.
  static std::string RemoveChar(std::string_view targetStr, char chRemove);
  // The text after the last '/'; the whole text when there is none.
  static std::string GetAssetNameFromPath(std::string_view assetPath);

 private:
  static void LogHandlerFailure(std::exception_ptr failure);
};

}  // namespace Korvane
