/*
 * Suspends coroutines by writing into their RoutineState what they wait for, which the runtime
 * tests later to decide when to resume them. Awaiting a nested routine launches it at once and
 * links the two states, so that the child's end wakes the parent. A frame belongs to its Routine
 * until released; once launched it belongs to the RoutineState, whose destructor destroys it.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown to get at the exception's type. It goes no further than the log: the routine then
    // counts as ended, and a waiting parent resumes normally.
    throw;
  } catch (const std::exception& e) {
    Log::Exception(typeid(e).name(), std::string("in routine: ") + e.what());
  } catch (...) {
    Log::Exception("unknown", "in routine");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

bool Routine::Awaiter::await_suspend(Handle parent) {
  RoutineState* ps = parent.promise().state;
  Runtime& rt = Runtime::Current();
  Handle h = std::exchange(child, {});
  auto childState = rt.Launch(h, ps->owner && !ps->ownerToken.expired() ? ps->owner : nullptr);
  if (ps->stopped) return true;  // stays suspended; the scheduler frees it
  // The child ran up to its first wait inside Launch and may have ended there. No parent was
  // linked yet to be woken, so false resumes the caller directly.
  if (childState->done) return false;
  ps->wait = WaitKind::Child;
  ps->waitFrame = rt.time().frameCount;
  ps->child = childState;
  childState->parent = ps->weak_from_this();
  return true;
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->stopped && !s->done && !(s->owner && s->ownerToken.expired());
}

void RoutineHandle::Stop() {
  if (auto s = state_.lock()) {
    s->stopped = true;
    if (s->child) s->child->stopped = true;
  }
}

namespace detail {
void BeginWait(Routine::Handle h, WaitKind kind) {
  RoutineState* s = h.promise().state;
  Runtime& rt = Runtime::Current();
  s->wait = kind;
  s->waitFrame = rt.time().frameCount;
  // A wait begun during end-of-frame pass 5 stores 5 and is resumed only by a later pass, so a
  // loop awaiting it runs once per frame.
  s->waitStep = kind == WaitKind::FixedUpdate ? rt.time().fixedStepCount : rt.endOfFramePass();
}
}  // namespace detail

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  detail::BeginWait(h, WaitKind::Seconds);
  h.promise().state->until = Runtime::Current().time().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  detail::BeginWait(h, WaitKind::SecondsRealtime);
  h.promise().state->until = Runtime::Current().time().realtimeSinceStartup + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  detail::BeginWait(h, WaitKind::Until);
  h.promise().state->predicate = predicate;
}

void WaitWhile::await_suspend(Routine::Handle h) const {
  detail::BeginWait(h, WaitKind::While);
  h.promise().state->predicate = predicate;
}

void AsyncAwaiter::await_suspend(Routine::Handle h) const {
  detail::BeginWait(h, WaitKind::Async);
  h.promise().state->operation = operation;
}

}  // namespace engine
