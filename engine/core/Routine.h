#pragma once
// Routines: C++20 coroutines that run across frames, started on a component.
//
//   engine::Routine Fade() { co_await engine::WaitForSeconds{1}; ... }
//   StartRoutine(Fade());
//
// Write routines as member functions, or as lambdas without captures that take their
// arguments by value: a capturing lambda's captures die before the routine resumes.

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Component;
class Runtime;
struct RoutineState;

enum class WaitKind {
  None,
  NextFrame,
  Seconds,
  SecondsRealtime,
  FixedUpdate,
  EndOfFrame,
  Until,
  While,
  Async,
  Child,
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // co_await on a routine starts it as a nested routine of the same owner and resumes
  // the caller when it ends.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{Release()}; }

 private:
  Handle handle_;
};

// Scheduler-side state of a started routine.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
  Routine::Handle handle;
  Component* owner = nullptr;  // null for engine-owned routines
  std::weak_ptr<const void> ownerToken;
  bool stopped = false;
  bool done = false;
  bool running = false;
  WaitKind wait = WaitKind::None;
  long long waitFrame = 0;  // frame the wait began
  long long waitStep = 0;   // fixed step (or end-of-frame pass) the wait began
  double until = 0;
  std::function<bool()> predicate;
  AsyncOperation operation;
  std::shared_ptr<RoutineState> child;
  std::weak_ptr<RoutineState> parent;
  ~RoutineState();
};

// What StartRoutine answers: lets the starter test and stop the routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  void Stop();
  explicit operator bool() const { return IsRunning(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
void BeginWait(Routine::Handle h, WaitKind kind);
}

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::NextFrame); }
  void await_resume() const noexcept {}
};

// Scaled game-time seconds: slowed by the time scale, frozen at scale 0.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Real seconds, unaffected by the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::FixedUpdate); }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::EndOfFrame); }
  void await_resume() const noexcept {}
};

// Resumes (checked once a frame after Update) when the condition holds; no wait at all
// when it already holds.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await on an AsyncOperation waits until it is done.
struct AsyncAwaiter {
  AsyncOperation operation;
  bool await_ready() const { return operation.isDone(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
inline AsyncAwaiter operator co_await(AsyncOperation op) { return AsyncAwaiter{std::move(op)}; }

}  // namespace engine
