/*
 * Drives one engine instance: a tick advances time, starts new components, calls their updates in
 * phases and, between those phases, resumes routines whose wait is over. The object list owns the
 * game objects, while the update lists hold bare component pointers, so destruction first marks
 * and queues, and the flush purges those lists before it frees memory. Callbacks may add
 * components, launch routines or destroy objects while a list is being walked, hence the index
 * loops, copies and swapped queues. Flags on the components keep lifecycle calls from being
 * repeated.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {
namespace {
Runtime* current = nullptr;
}

// Runtimes nest like a stack: the former one is remembered here and comes back on destruction, so
// they must be destroyed in reverse order of creation. Reading the clock now makes the first
// frame's delta count from construction.
Runtime::Runtime(Clock& clock) : clock_(clock), previous_(current), lastNow_(clock.Now()) {
  current = this;
}

Runtime::~Runtime() {
  // Threads stop first: a late callback from one of them finds everything still in place.
  for (size_t i = services_.size(); i-- > 0;) services_[i]->OnShutdown();
  // Objects go next: their teardown may still talk to services (physics, audio).
  for (auto& obj : objects_)
    if (obj && !obj->destroying_ && !obj->transform().parent()) Destroy(obj.get(), 0);
  FlushDestroys();
  routines_.clear();
  objects_.clear();
  while (!services_.empty()) services_.pop_back();
  // Restored last, so that teardown callbacks and service destructors still find this runtime as
  // the current one.
  current = previous_;
}

Runtime& Runtime::Current() {
  if (!current) {
    Log::Error("Runtime::Current: no engine runtime exists");
    std::terminate();
  }
  return *current;
}

Runtime* Runtime::CurrentOrNull() { return current; }

GameObject* Runtime::CreateGameObject(std::string name, int scene) {
  auto obj = std::unique_ptr<GameObject>(
      new GameObject(*this, std::move(name), scene == -1 ? activeScene_ : scene));
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  return raw;
}

// ---- frame loop ----

void Runtime::UpdateTime() {
  double now = clock_.Now();
  // A clock that steps backwards gives a delta of zero, never a negative one.
  double unscaled = std::max(0.0, now - lastNow_);
  lastNow_ = now;
  time_.frameCount++;
  time_.unscaledDeltaTime = static_cast<float>(unscaled);
  time_.unscaledTime += unscaled;
  time_.realtimeSinceStartup = now;
  // The cap comes before the scale. With a maximum of 0.5 and a scale of 0.5, a 2 s hitch gives a
  // deltaTime of 0.25, while the unscaled values still take the full 2 s.
  double capped = std::min(unscaled, static_cast<double>(time_.maximumDeltaTime));
  time_.deltaTime = static_cast<float>(capped * time_.timeScale);
  time_.time += time_.deltaTime;
}

void Runtime::Tick() {
  UpdateTime();
  dispatcher_.Drain();
  RunStarts();
  // Walked by index because a callback may create a service on first use, which appends to this
  // vector and can reallocate it.
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnFrameStart();
  // A second round, so that components added by the services' frame start can still take part in
  // this frame's updates.
  RunStarts();

  fixedAccumulator_ += time_.deltaTime;
  // With a step of 0.02, a delta of 0.05 runs two steps and carries 0.01 over to the next frame.
  // The small tolerance keeps rounding from pushing a due step into the next frame. The step must
  // be above zero for the loop to end.
  while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.fixedStepCount++;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedTimeStep = true;
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnBeforeFixedStep(time_.fixedDeltaTime);
    CallEach(fixedUpdaters_, &Component::FixedUpdate);
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnFixedStep(time_.fixedDeltaTime);
    time_.inFixedTimeStep = false;
    long long step = time_.fixedStepCount;
    // The count went up before FixedUpdate, so a wait begun during step 7 stores 7 and resumes in
    // step 8, not in the same step.
    ResumeWhere([step](const RoutineState& s) {
      return s.wait == WaitKind::FixedUpdate && s.waitStep < step;
    });
    RunStarts();
  }

  CallEach(updaters_, &Component::Update);
  const TimeState& t = time_;
  ResumeWhere([&t](const RoutineState& s) {
    // A wait begun in frame 12 resumes in frame 13 at the earliest, even for zero seconds. Async
    // waits are exempt and may resume in the frame they began.
    if (t.frameCount <= s.waitFrame && s.wait != WaitKind::Async) return false;
    switch (s.wait) {
      case WaitKind::NextFrame: return true;
      // The tolerance absorbs float drift in summed frame deltas (10 x 0.1 s is 1 s).
      case WaitKind::Seconds: return t.time + 1e-5 >= s.until;
      case WaitKind::SecondsRealtime: return t.realtimeSinceStartup + 1e-5 >= s.until;
      case WaitKind::Until: return s.predicate && s.predicate();
      case WaitKind::While: return !s.predicate || !s.predicate();
      case WaitKind::Async: return s.operation.isDone();
      // Fixed-step and end-of-frame waits have their own passes, and a wait for a child ends in
      // Resume when the child does.
      default: return false;
    }
  });
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnUpdate();
  CallEach(lateUpdaters_, &Component::LateUpdate);
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnLateUpdate();
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnRender();

  long long pass = ++endOfFramePass_;
  ResumeWhere([pass](const RoutineState& s) {
    return s.wait == WaitKind::EndOfFrame && s.waitStep < pass;
  });
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnEndOfFrame();
  FlushDestroys();
}

void Runtime::RunStarts() {
  // The size is read anew each round, so components that a Start adds are started in this same
  // pass if they are active.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->destroying_ || c->started_) continue;
    // Left in the list and tried again on later calls, so a component created inactive gets its
    // Start once it is enabled.
    if (!c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    pendingStart_[i] = nullptr;
    c->Start();
  }
  std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || c->started_; });
}

void Runtime::CallEach(std::vector<Component*>& list, void (Component::*callback)()) {
  // Components added by a callback wait for the next call. The second bound in the loop covers a
  // list that an immediate destroy has shortened.
  size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (c->destroying_ || !c->started_ || !c->enabledCalled_) continue;
    (c->*callback)();
  }
}

// ---- objects and components ----

void Runtime::OnComponentAdded(Component& c, unsigned callbacks) {
  c.callbacks_ = callbacks;
  if (callbacks & kCallsUpdate) updaters_.push_back(&c);
  if (callbacks & kCallsFixedUpdate) fixedUpdaters_.push_back(&c);
  if (callbacks & kCallsLateUpdate) lateUpdaters_.push_back(&c);
  // Queued before Awake can run, so a component that adds others in its Awake still comes ahead of
  // them in the start order.
  pendingStart_.push_back(&c);
  if (c.gameObject().activeInHierarchy()) ActivateComponent(c);
}

void Runtime::ActivateComponent(Component& c) {
  if (c.destroying_) return;
  if (!c.awoken_) {
    // Set before the call, so that an Awake which toggles its own object or component cannot cause
    // a second Awake.
    c.awoken_ = true;
    c.Awake();
  }
  // Tested after Awake, which may have disabled or destroyed the component or deactivated its
  // object. A disabled component on an active object thus gets Awake but no OnEnable.
  if (c.enabled_ && !c.enabledCalled_ && !c.destroying_ && c.gameObject().activeInHierarchy()) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

void Runtime::DeactivateComponent(Component& c, bool stopRoutines) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  // Routines stop when the object goes inactive or the component is torn down. Disabling just the
  // component passes false and leaves them running.
  if (stopRoutines) StopRoutinesOf(c);
}

void Runtime::OnEnabledChanged(Component& c) {
  if (!c.gameObject().activeInHierarchy()) return;
  if (c.enabled_)
    ActivateComponent(c);
  else
    DeactivateComponent(c, false);
}

void Runtime::RefreshActive(GameObject& object) {
  Transform* parent = object.transform().parent();
  RefreshActiveTree(object, parent ? parent->gameObject().activeInHierarchy() : true);
}

void Runtime::RefreshActiveTree(GameObject& object, bool parentActive) {
  bool now = parentActive && object.activeSelf_;
  // Below an object whose state holds, every state holds too: a body part moved whole with its
  // thousands of blocks is not walked.
  if (now == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = now;
  {
    // Copies: callbacks may add components or re-parent.
    std::vector<Component*> comps;
    for (auto& c : object.components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (now)
        ActivateComponent(*c);
      else
        DeactivateComponent(*c, true);
    }
  }
  std::vector<Transform*> children = object.transform().children();
  // Reads the stored state again instead of using the local one, as a callback above may have
  // switched the object meanwhile.
  for (Transform* child : children) RefreshActiveTree(child->gameObject(), object.activeInHierarchy_);
}

void Runtime::OnParentChanged(GameObject& object) {
  // The moved subtree, the object first; most moves are of a single object (a falling block),
  // which builds no list.
  const bool single = object.transform().childCount() == 0;
  std::vector<GameObject*> tree;
  if (!single) {
    tree.push_back(&object);
    // The list grows while it is read: each object appends its children, which are visited in turn
    // until the whole subtree is in it.
    for (size_t i = 0; i < tree.size(); ++i)
      for (Transform* c : tree[i]->transform().children()) tree.push_back(&c->gameObject());
  }
  auto each = [&](auto&& f) {
    if (single) f(object);
    else for (GameObject* o : tree) f(*o);
  };
  // The subtree takes over its new parent's scene. An object moved to the root keeps the scene it
  // had.
  if (Transform* parent = object.transform().parent())
    each([&](GameObject& o) { o.scene_ = parent->gameObject().scene_; });
  RefreshActive(object);
  // Refs: a callback may destroy components further on. Only those that listen are called.
  std::vector<Ref<Component>> refs;
  // Holds the sole listener of a childless object, so the common case needs no Ref. A second
  // listener moves it into refs ahead of itself, which keeps the order.
  Component* only = nullptr;
  each([&](GameObject& o) {
    if (!(o.componentCallbacks_ & kHearsParentChange)) return;
    for (auto& c : o.components_) {
      if (!(c->callbacks_ & kHearsParentChange)) continue;
      if (single && !only && refs.empty()) {
        only = c.get();
        continue;
      }
      if (only) refs.emplace_back(std::exchange(only, nullptr));
      refs.emplace_back(c.get());
    }
  });
  // A lone listener has nothing after it to lose.
  if (only && !only->destroying_) only->OnTransformParentChanged();
  for (auto& r : refs)
    if (r && !r->destroying_) r->OnTransformParentChanged();
}

// ---- destruction ----

void Runtime::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds > 0) {
    // Due in scaled game time: a 2 s delay asked for at time 10 falls due at 12, and later if time
    // is frozen. The token tells whether the object died first, without touching its pointer.
    delayedDestroys_.push_back({time_.time + delaySeconds, object->LivenessToken(), object});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroying_) return;
    // The mark also keeps an object from being queued twice.
    go->destroying_ = true;
    destroyQueue_.push_back(go);
    return;
  }
  if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Destroy: a Transform cannot be destroyed; destroy its GameObject");
      return;
    }
    if (c->destroying_) return;
    c->destroying_ = true;
    destroyQueue_.push_back(c);
  }
}

void Runtime::DestroyImmediate(Object* object) {
  Destroy(object, 0);
  // Flushes the whole queue and the delayed destroys now due, not just this object, so pointers to
  // other objects waiting there go stale too.
  FlushDestroys();
}

void Runtime::DestroyNow(GameObject* object) {
  if (!object) return;
  Destroy(object, 0);
  TearDown(*object);  // a second teardown at the end of the frame calls nothing again
}

void Runtime::TearDownComponent(Component& c) {
  c.destroying_ = true;
  DeactivateComponent(c, true);
  // A component that never had its Awake gets no OnDestroy either.
  if (c.awoken_ && !c.destroyCalled_) {
    c.destroyCalled_ = true;
    c.OnDestroy();
  }
}

void Runtime::TearDown(GameObject& root) {
  // Whole subtree: disable, then destroy, children after their parent.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroying_ = true;
    tree.push_back(o);
    const auto& kids = o->transform().children();
    // Pushed in reverse because the stack hands back the last one first: children A and B are
    // pushed as B, A and visited as A, B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  // A pass of its own, so the whole subtree is disabled before the first OnDestroy runs.
  for (GameObject* o : tree)
    for (auto& c : o->components_) {
      c->destroying_ = true;
      DeactivateComponent(*c, true);
    }
  for (GameObject* o : tree)
    for (auto& c : o->components_)
      if (c->awoken_ && !c->destroyCalled_) {
        c->destroyCalled_ = true;
        c->OnDestroy();
      }
  // Unlinked only after the callbacks, which can still see the parent. Without this the surviving
  // parent would keep a pointer to a freed child.
  if (Transform* parent = root.transform().parent()) parent->RemoveChild(root.transform());
  root.transform().parent_ = nullptr;
}

void Runtime::FlushDestroys() {
  if (!delayedDestroys_.empty()) {
    std::vector<Delayed> due;
    std::erase_if(delayedDestroys_, [&](const Delayed& d) {
      if (d.token.expired()) return true;
      if (d.at <= time_.time) {
        due.push_back(d);
        return true;
      }
      return false;
    });
    for (const Delayed& d : due)
      if (!d.token.expired()) Destroy(d.object, 0);
  }
  if (destroyQueue_.empty()) return;

  std::vector<Component*> freedComponents;
  bool freedObjects = false;
  // Teardown callbacks may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> batch;
    // Swapped out because teardown callbacks push into the queue while this batch is walked; their
    // additions form the next batch.
    batch.swap(destroyQueue_);
    for (Object* o : batch) {
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        TearDown(*go);
        freedObjects = true;
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->gameObject().destroying_) continue;  // goes with its object
        TearDownComponent(*c);
        freedComponents.push_back(c);
      }
    }
  }
  auto gone = [](Component* c) { return c->destroying_; };
  // These lists must be purged while the components still exist, since the test reads a flag
  // inside them.
  std::erase_if(updaters_, gone);
  std::erase_if(fixedUpdaters_, gone);
  std::erase_if(lateUpdaters_, gone);
  std::erase_if(pendingStart_, [](Component* c) { return !c || c->destroying_; });
  for (Component* c : freedComponents) {
    GameObject& go = c->gameObject();
    if (go.destroying_) continue;
    std::erase_if(go.components_, [c](const auto& p) { return p.get() == c; });
    const unsigned before = go.componentCallbacks_;
    // Rebuilt from the components left. If masks 1 and 3 made up 3, removing the component with 3
    // leaves 1 and raises the version; removing the one with 1 leaves 3 and the version stays.
    go.componentCallbacks_ = 0;
    for (const auto& left : go.components_) go.componentCallbacks_ |= left->callbacks_;
    if (go.componentCallbacks_ != before) ++callbacksVersion_;
  }
  if (freedObjects) {
    // Children may be freed before parents: unlink first so no destructor walks a freed node.
    for (auto& obj : objects_)
      if (obj && obj->destroying_) {
        obj->transform().children_.clear();
        obj->transform().holes_ = 0;
      }
    std::erase_if(objects_, [](const auto& obj) { return !obj || obj->destroying_; });
  }
}

// ---- routines ----

std::shared_ptr<RoutineState> Runtime::Launch(Routine::Handle handle, Component* owner) {
  auto state = std::make_shared<RoutineState>();
  state->handle = handle;
  // A bare pointer is enough here: the state destroys the frame in its own destructor, so it
  // outlives the promise.
  handle.promise().state = state.get();
  state->owner = owner;
  if (owner) {
    state->ownerToken = owner->LivenessToken();
    std::erase_if(owner->routines_, [](const auto& w) { return w.expired(); });
    owner->routines_.push_back(state);
  }
  // Listed before its first run, so a parent stands ahead of the children it launches. A routine
  // that ends in that run stays counted until the next prune.
  routines_.push_back(state);
  Resume(state);
  return state;
}

RoutineHandle Runtime::StartRoutine(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (owner && (owner->destroying_ || !owner->gameObject().activeInHierarchy())) {
    Log::Warning("Routine couldn't be started because the game object '" +
                 owner->gameObject().name() + "' is inactive");
    // Release took the frame from the Routine and no state owns it yet, so it has to be destroyed
    // by hand.
    h.destroy();
    return {};
  }
  return RoutineHandle(Launch(h, owner));
}

void Runtime::Resume(std::shared_ptr<RoutineState> state) {
  if (state->stopped || state->done || state->running) return;
  // Cleared before resuming, because the routine records its next wait during the resume call.
  state->wait = WaitKind::None;
  state->predicate = nullptr;
  state->running = true;
  state->handle.resume();
  state->running = false;
  if (!state->handle.done()) return;
  state->done = true;
  // The parent resumes at once, in the same pass. If three nested routines end together, the calls
  // unwind from the innermost outwards.
  if (auto parent = state->parent.lock();
      parent && parent->wait == WaitKind::Child && parent->child == state) {
    parent->child.reset();
    Resume(parent);
  }
}

template <class Ready>
void Runtime::ResumeWhere(Ready ready) {
  // Routines launched during this pass are left for a later one.
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    // A copy, as a resumed routine may launch others and so reallocate the list.
    std::shared_ptr<RoutineState> s = routines_[i];
    if (s->stopped || s->done || s->running) continue;
    if (s->owner && s->ownerToken.expired()) {
      s->stopped = true;
      continue;
    }
    if (ready(*s)) Resume(s);
  }
  PruneRoutines();
}

void Runtime::PruneRoutines() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
    // A running routine is kept even when stopped: dropping its state could destroy the frame that
    // is executing.
    return (s->stopped || s->done) && !s->running;
  });
}

void Runtime::StopRoutinesOf(Component& owner) {
  for (auto& w : owner.routines_)
    if (auto s = w.lock()) {
      // Only flagged, so a routine may stop its own component's routines while it runs; the frame
      // is freed at a later prune.
      s->stopped = true;
      if (s->child) s->child->stopped = true;
    }
  owner.routines_.clear();
}

// ---- application events ----

template <class Fn>
void Runtime::ForEachLiveComponent(Fn fn) {
  // Collected first, since the callbacks may create or destroy objects. Components they add miss
  // this event, and those they destroy are skipped.
  std::vector<Ref<Component>> live;
  for (auto& obj : objects_)
    if (obj && !obj->destroying_ && obj->activeInHierarchy())
      for (auto& c : obj->components_)
        if (c->enabledCalled_) live.emplace_back(c.get());
  for (auto& r : live)
    if (r && !r->destroying_) fn(*r);
}

void Runtime::SendApplicationFocus(bool focus) {
  // Stored before the callbacks, so they read the new focus state.
  application_.isFocused = focus;
  ForEachLiveComponent([focus](Component& c) { c.OnApplicationFocus(focus); });
}

void Runtime::SendApplicationPause(bool paused) {
  ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Runtime::SendApplicationQuit() {
  ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
