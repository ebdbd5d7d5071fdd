#pragma once
// Relays the engine's per-object callbacks to static events, for code that is not a component.
// Each RuntimeCallbacks component placed in a scene raises the events for its own callbacks.

#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace Korvane {

void LogRuntimeCallbackFailure(std::exception_ptr failure);

// A static callback list: handlers run in the order they were added and are removed by handle.
// One added during a raise counts from the next raise; one removed during a raise is not called
// again in it. A throwing handler is logged and ends that raise; the raiser never sees it.
// (Shaped like the studio's multicast action so the relay can move onto it.)
template <typename... Args>
class RuntimeCallbackEvent {
 public:
  using Handler = std::function<void(Args...)>;
  static constexpr int NO_HANDLE = 0;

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
    for (const auto& slot : *slots_) {
      if (slot->id == id)
        slot->removed = true;
      else
        next->push_back(slot);
    }
    slots_ = std::move(next);
  }

  bool IsSet() const { return !slots_->empty(); }
  int Count() const { return static_cast<int>(slots_->size()); }

  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = slots_;
    try {
      for (const auto& slot : *snapshot)
        if (!slot->removed) slot->handler(args...);
    } catch (...) {
      LogRuntimeCallbackFailure(std::current_exception());
    }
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

class RuntimeCallbacks : public engine::Component {
 public:
  inline static RuntimeCallbackEvent<> created;
  inline static RuntimeCallbackEvent<> frame;
  inline static RuntimeCallbackEvent<> lateFrame;
  inline static RuntimeCallbackEvent<> physicsStep;
  inline static RuntimeCallbackEvent<> destroyed;
  inline static RuntimeCallbackEvent<bool> applicationFocus;
  inline static RuntimeCallbackEvent<> applicationQuit;
  inline static RuntimeCallbackEvent<bool> applicationPause;

  // Twins raised also outside play mode (inside the authoring tools).
  class EditModeIncluded {
   public:
    EditModeIncluded() = delete;

    inline static RuntimeCallbackEvent<> created;
    inline static RuntimeCallbackEvent<> frame;
    inline static RuntimeCallbackEvent<> lateFrame;
    inline static RuntimeCallbackEvent<> physicsStep;
    inline static RuntimeCallbackEvent<> editorDraw;
    inline static RuntimeCallbackEvent<> destroyed;

    static void InternalCreated() { created.Raise(); }
    static void InternalFrame() { frame.Raise(); }
    static void InternalLateFrame() { lateFrame.Raise(); }
    static void InternalPhysicsStep() { physicsStep.Raise(); }
    static void InternalDestroyed() { destroyed.Raise(); }
  };

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace Korvane
