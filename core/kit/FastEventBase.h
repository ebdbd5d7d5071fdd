#pragma once
// Shared registration and dispatch of FastEvent and FastEventEx: listeners by integer handle,
// called in dense order; adding or removing listeners while a dispatch runs is safe.

#include <algorithm>
#include <string>

#include "core/kit/PackedArray.h"
#include "engine/core/Log.h"

namespace Korvane {

template <typename TListener>
class FastEventBase : public PackedArray<TListener*> {
  using Base = PackedArray<TListener*>;

 public:
  static constexpr int FREE_HANDLE = -1;

  explicit FastEventBase(int initialCapacity) : Base(initialCapacity) {}
  // Listeners tell events apart by address, so an event never moves or copies.
  FastEventBase(const FastEventBase&) = delete;
  FastEventBase& operator=(const FastEventBase&) = delete;

  void Register(TListener& listener, int& handle) {
    int index = Base::IndexOf(handle);
    if (index >= 0 && Base::At(index) == &listener) {
      // Registering twice would orphan the first registration beyond any Unregister.
      engine::Log::Warning("FastEvent.Register: listener already registered with handle " +
                           std::to_string(handle));
      return;
    }
    if (Base::Count() == Base::Capacity()) Base::Grow(std::max(1, 2 * Base::Count()));
    handle = Base::Insert(&listener);
  }

  void Unregister(int& handle) {
    if (handle == FREE_HANDLE) return;
    int index = Base::IndexOf(handle);
    if (index < 0 || Base::At(index) == nullptr) {
      engine::Log::Warning("FastEvent.Unregister: handle " + std::to_string(handle) +
                           " is not registered, ignored");
      handle = FREE_HANDLE;
      return;
    }
    if (dispatchDepth_ > 0) {
      // Packing now would move a listener below the dispatch cursor and skip it: vacate the
      // slot and pack when the outermost dispatch ends.
      Base::At(index) = nullptr;
      hasVacated_ = true;
    } else {
      Base::Remove(handle);
    }
    handle = FREE_HANDLE;
  }

 protected:
  // Calls `call(listener)` for each listener in dense order. The count is read afresh at every
  // step, so a listener registered meanwhile is called in this dispatch; one unregistered
  // meanwhile is not called any more.
  template <typename Call>
  void DispatchEach(Call call) {
    DispatchScope scope(*this);
    for (int k = 0; k < Base::Count(); ++k)
      if (TListener* listener = Base::UncheckedAt(k)) call(*listener);
  }

 private:
  struct DispatchScope {
    explicit DispatchScope(FastEventBase& e) : event(e) { ++event.dispatchDepth_; }
    ~DispatchScope() {
      if (--event.dispatchDepth_ == 0 && event.hasVacated_) event.Pack();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    FastEventBase& event;
  };

  // From the top down, so the item moved into a hole has been looked at already.
  void Pack() {
    hasVacated_ = false;
    for (int k = Base::Count() - 1; k >= 0; --k)
      if (Base::At(k) == nullptr) Base::Remove(Base::HandleAt(k));
  }

  int dispatchDepth_ = 0;
  bool hasVacated_ = false;
};

}  // namespace Korvane
