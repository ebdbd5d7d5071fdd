#pragma once
// An enum-keyed state machine bound to its owner, with enter, update and exit handlers per state.

#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

// One row of a machine's table: the owner's member functions for one state (any may be null).
template <class Owner, class State>
struct StateHandlers {
  State state;
  const char* name = "";
  void (Owner::*enter)() = nullptr;
  void (Owner::*update)() = nullptr;
  void (Owner::*exit)() = nullptr;
};

// Changes are synchronous: ChangeState runs the old state's exit, makes the new state current
// and runs its enter before returning. A change asked for while a handler runs (from inside
// an enter, update or exit) waits until that handler's change is complete, so an exit always
// finishes before the next enter starts; such changes run in the order they were asked for.
template <class Owner, class State>
class StateMachine {
 public:
  using Row = StateHandlers<Owner, State>;

  StateMachine() = default;
  StateMachine(Owner& owner, std::initializer_list<Row> table) : owner_(&owner) {
    for (const Row& row : table) table_[Key(row.state)] = row;
  }

  // No current state until the first change; the first change runs no exit.
  bool HasState() const { return current_.has_value(); }
  // The current state (the enum's zero value before the first change).
  State CurrentState() const { return current_.value_or(State{}); }
  // The state left by the last change, if any.
  std::optional<State> PreviousState() const { return previous_; }
  bool IsInState(State s) const { return current_ && *current_ == s; }

  // A change to the current state does nothing (no exit, no enter).
  void ChangeState(State next) {
    if (!owner_) {
      Log::Error("StateMachine: ChangeState on a machine without an owner");
      return;
    }
    pending_.push_back(next);
    Drain();
  }

  // Runs the current state's update handler; the owner calls it from its own Update.
  void Update() {
    if (!current_ || changing_) return;
    {
      Busy busy(changing_);
      Call(*current_, &Row::update);
    }
    Drain();
  }

  // The table's name for a state ("" when it has no row).
  std::string NameOf(State s) const {
    auto it = table_.find(Key(s));
    return it == table_.end() ? std::string() : std::string(it->second.name);
  }

 private:
  using Handler = void (Owner::*)();
  // Clears the flag however the handler leaves (a throwing handler must not wedge the machine).
  struct Busy {
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
    bool& flag;
  };
  static long long Key(State s) { return static_cast<long long>(s); }

  void Drain() {
    if (changing_) return;
    Busy busy(changing_);
    while (!pending_.empty()) {
      State s = pending_.front();
      pending_.pop_front();
      if (current_ && *current_ == s) continue;
      if (current_) Call(*current_, &Row::exit);
      previous_ = current_;
      current_ = s;
      Call(s, &Row::enter);
    }
  }

  void Call(State s, Handler Row::*which) {
    auto it = table_.find(Key(s));
    if (it == table_.end()) return;
    if (auto fn = it->second.*which) (owner_->*fn)();
  }

  Owner* owner_ = nullptr;
  std::unordered_map<long long, Row> table_;
  std::optional<State> current_;
  std::optional<State> previous_;
  std::deque<State> pending_;
  bool changing_ = false;
};

namespace fsm_detail {
template <class T>
using OwnerOf = std::remove_cv_t<std::remove_reference_t<T>>;
}  // namespace fsm_detail

}  // namespace engine

// The member function `fn` of the owner that `self` points to, or null when it has none by
// that name (the lambda is a template so that a missing name is no error).
#define ENGINE_FSM_HANDLER_(self, fn)                              \
  []<class O>(O*) -> void (O::*)() {                               \
    if constexpr (requires { &O::fn; }) return &O::fn;             \
    else return nullptr;                                           \
  }(self)

// A table row for `EnumT::Name`, bound by name to the owner's `Name_Enter`, `Name_Update` and
// `Name_Exit` (those it has). Use inside a member function of the owner, which builds the
// table: `fsm = {*this, {ENGINE_STATE(ScreenStates, Main), ENGINE_STATE(ScreenStates, Hidden)}};`
#define ENGINE_STATE(EnumT, Name)                                                                \
  ::engine::StateHandlers<::engine::fsm_detail::OwnerOf<decltype(*this)>, EnumT> {               \
    EnumT::Name, #Name, ENGINE_FSM_HANDLER_(this, Name##_Enter),                                 \
        ENGINE_FSM_HANDLER_(this, Name##_Update), ENGINE_FSM_HANDLER_(this, Name##_Exit)         \
  }
