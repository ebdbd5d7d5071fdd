#pragma once
// A scene component that owns a locked queue of actions: any thread enqueues, and the
// component's per-frame update runs them on the main thread in queue order. The runtime's
// first instance keeps its object across scene loads.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MainThreadDispatcher.h"

namespace engine {

class MainThreadDispatcherComponent : public Component {
 public:
  // The queue outlives the component for whoever holds it; once the component is gone,
  // nothing runs what is queued.
  const std::shared_ptr<MainThreadDispatcher>& queue() const { return queue_; }
  void Enqueue(std::function<void()> action) { queue_->Post(std::move(action)); }

  void Awake() override;
  void Update() override { queue_->Drain(); }

 private:
  std::shared_ptr<MainThreadDispatcher> queue_ = std::make_shared<MainThreadDispatcher>();
};

}  // namespace engine
