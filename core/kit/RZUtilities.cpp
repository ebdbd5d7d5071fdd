/*
 * Cuts strings at a separator and turns exceptions caught by the SafeExecute templates into log
 * entries, so the caller carries on.
 */
#include "core/kit/RZUtilities.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"

namespace Korvane {
namespace {

// The demangler allocates with malloc, hence the free deleter; on failure the raw name is
// returned.
std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

}  // namespace

std::string RZUtilities::RemoveChar(std::string_view targetStr, char chRemove) {
  return std::string(targetStr.substr(0, targetStr.find(chRemove)));
}

// A path ending in a slash gives an empty name.
std::string RZUtilities::GetAssetNameFromPath(std::string_view assetPath) {
  std::size_t slash = assetPath.rfind('/');
  return std::string(slash == std::string_view::npos ? assetPath : assetPath.substr(slash + 1));
}

// Rethrowing recovers the exception's type, so `failure` must not be null; typeid on the reference
// then names the derived class.
void RZUtilities::LogHandlerFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    engine::Log::Exception(TypeName(typeid(e)), e.what());
  } catch (...) {
    engine::Log::Exception("unknown exception", "a handler threw something that is not an exception");
  }
  // Later handlers of this raise did not run: say so, a silent gap is hard to trace.
  engine::Log::Warning("RZUtilities.SafeExecute: a handler failed; the handlers after it were skipped");
}

}  // namespace Korvane
