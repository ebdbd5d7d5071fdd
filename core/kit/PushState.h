#pragma once
// Scopes that undo on leaving: PushState<> runs an end action, PushState<T> restores a value.
// Both run their undo once, when disposed or destroyed, also when the block is left by an
// exception; moving a scope hands the undo over.

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Log.h"

namespace Korvane {

template <class T = void>
class PushState;

template <>
class PushState<void> {
 public:
  PushState() = default;
  PushState(const std::function<void()>& startAction, std::function<void()> endAction)
      : endAction_(std::move(endAction)) {
    if (startAction) startAction();
  }
  PushState(PushState&& other) noexcept : endAction_(std::exchange(other.endAction_, nullptr)) {}
  PushState& operator=(PushState&& other) noexcept {
    if (this != &other) {
      Close();
      endAction_ = std::exchange(other.endAction_, nullptr);
    }
    return *this;
  }
  PushState(const PushState&) = delete;
  PushState& operator=(const PushState&) = delete;
  ~PushState() { Close(); }

  void Dispose() {
    if (auto end = std::exchange(endAction_, nullptr)) end();
  }

 private:
  // A destructor must not throw: a failing end action is logged instead.
  void Close() noexcept {
    try {
      Dispose();
    } catch (const std::exception& e) {
      engine::Log::Exception("PushState", e.what());
    } catch (...) {
      engine::Log::Exception("PushState", "the end action threw a non-exception");
    }
  }

  std::function<void()> endAction_;
};

template <class T>
class PushState {
 public:
  PushState(T initialValue, T temporaryValue, std::function<void(T)> setAction)
      : mInitialValue(std::move(initialValue)), mSetAction(std::move(setAction)) {
    if (mSetAction) mSetAction(std::move(temporaryValue));
  }
  PushState(PushState&& other) noexcept
      : mInitialValue(std::move(other.mInitialValue)), mSetAction(std::exchange(other.mSetAction, nullptr)) {}
  PushState& operator=(PushState&&) = delete;
  PushState(const PushState&) = delete;
  PushState& operator=(const PushState&) = delete;
  ~PushState() {
    try {
      Dispose();
    } catch (const std::exception& e) {
      engine::Log::Exception("PushState", e.what());
    } catch (...) {
      engine::Log::Exception("PushState", "the set action threw a non-exception");
    }
  }

  void Dispose() {
    if (auto set = std::exchange(mSetAction, nullptr)) set(mInitialValue);
  }

 private:
  T mInitialValue;
  std::function<void(T)> mSetAction;
};

}  // namespace Korvane
