#pragma once
// A static callback list: handlers run in the order they were added and are removed by handle
// (std::function has no equality). A handler added during a raise counts from the next raise; one
// removed during a raise is not called any more in it.

#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace Korvane {

template <typename... Args>
class MulticastAction {
 public:
  using Handler = std::function<void(Args...)>;
  static constexpr int NO_HANDLE = 0;

  MulticastAction() = default;
  // Copies would share handler slots, so removing from one would silence the other.
  MulticastAction(const MulticastAction&) = delete;
  MulticastAction& operator=(const MulticastAction&) = delete;

  // Answers the handle to remove it with; an empty handler is not added.
  int Add(Handler handler) {
    if (!handler) return NO_HANDLE;
    auto next = std::make_shared<List>(*slots_);
    int id = nextId_;
    nextId_ = nextId_ == std::numeric_limits<int>::max() ? 1 : nextId_ + 1;
    next->push_back(std::make_shared<Slot>(Slot{id, std::move(handler), false}));
    slots_ = std::move(next);
    return id;
  }

  // A handle not present changes nothing; the handle reads NO_HANDLE afterwards.
  void Remove(int& handle) {
    int id = std::exchange(handle, NO_HANDLE);
    if (id == NO_HANDLE) return;
    auto next = std::make_shared<List>();
    next->reserve(slots_->size());
    bool found = false;
    for (const auto& slot : *slots_) {
      if (slot->id == id) {
        slot->removed = true;  // seen by a raise in progress
        found = true;
      } else {
        next->push_back(slot);
      }
    }
    if (found) slots_ = std::move(next);
  }

  bool IsSet() const { return !slots_->empty(); }
  int Count() const { return static_cast<int>(slots_->size()); }

  // Raw raise: a throwing handler stops the raise and the exception reaches the caller.
  // The game raises through RZUtilities::SafeExecute instead.
  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = slots_;
    for (const auto& slot : *snapshot)
      if (!slot->removed) slot->handler(args...);
  }

 private:
  struct Slot {
    int id;
    Handler handler;
    bool removed;
  };
  using List = std::vector<std::shared_ptr<Slot>>;

  std::shared_ptr<const List> slots_ = std::make_shared<const List>();
  int nextId_ = 1;
};

}  // namespace Korvane
