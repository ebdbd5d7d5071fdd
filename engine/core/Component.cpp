/*
 * Passes enabling and routines on to the runtime of the owning game object, and derives a
 * component's active state and printable type name.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Runtime.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::name() const { return gameObject_->name(); }

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already changed, so the runtime sees the new value. A component not yet attached
  // has no runtime to tell.
  if (gameObject_) gameObject_->runtime().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

// Demangles the dynamic type's name and keeps what follows the last ::, so engine::CameraFollow
// gives CameraFollow. If demangling fails, the raw name is used.
std::string Component::TypeName() const {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : typeid(*this).name();
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return gameObject_->runtime().StartRoutine(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() { gameObject_->runtime().StopRoutinesOf(*this); }

}  // namespace engine
