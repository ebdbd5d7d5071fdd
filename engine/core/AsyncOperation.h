#pragma once
// Progress of a background operation (scene load or unload, resource release) that
// routines can wait on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation {
 public:
  struct State {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    int priority = 0;
    std::string error;  // empty on success
    std::vector<std::function<void(AsyncOperation)>> completed;
  };

  AsyncOperation() : state_(std::make_shared<State>()) {}
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  float progress() const { return state_->progress; }
  bool isDone() const { return state_->isDone; }
  bool allowSceneActivation() const { return state_->allowSceneActivation; }
  void set_allowSceneActivation(bool allow) { state_->allowSceneActivation = allow; }
  int priority() const { return state_->priority; }
  void set_priority(int p) { state_->priority = p; }
  // Why the operation failed; empty when it succeeded (or is still running).
  const std::string& error() const { return state_->error; }
  bool failed() const { return !state_->error.empty(); }
  // Called once when the operation finishes (at once if it already has).
  void OnCompleted(std::function<void(AsyncOperation)> callback);

  // For the operation's producer.
  void SetProgress(float p) { state_->progress = p; }
  void Finish(std::string error = {});

  bool operator==(const AsyncOperation& o) const { return state_ == o.state_; }
  const std::shared_ptr<State>& state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
