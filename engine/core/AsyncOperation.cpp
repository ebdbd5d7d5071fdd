/*
 * Delivers an operation's completion callbacks, whether they are registered before or after it
 * finishes.
 */
#include "engine/core/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation)> callback) {
  if (state_->isDone) {
    callback(*this);
    return;
  }
  state_->completed.push_back(std::move(callback));
}

void AsyncOperation::Finish(std::string error) {
  if (state_->isDone) return;
  state_->error = std::move(error);
  state_->progress = 1.0f;
  state_->isDone = true;
  // Taken out once isDone is set: a callback that registers another has it run at once, without
  // touching the list being looped over.
  auto callbacks = std::move(state_->completed);
  state_->completed.clear();
  for (auto& cb : callbacks) cb(*this);
}

}  // namespace engine
