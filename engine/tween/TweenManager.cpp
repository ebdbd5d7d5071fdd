/*
 * Keeps the list of tweens that run on their own and advances them, one pass per clock. Nodes
 * enter through Add, leave through Release when a sequence takes them, and are dropped at the end
 * of a pass once killed or done. The frame stamped in Add makes game and real time tweens wait for
 * the next frame, which leaves the caller time to finish the settings.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenNode.h"

namespace engine {

TweenManager& TweenManager::Get() { return Runtime::Current().Service<TweenManager>(); }

void TweenManager::Add(std::shared_ptr<tween_detail::TweenNode> root) {
  root->createdFrame = Time::frameCount();
  roots_.push_back(std::move(root));
}

bool TweenManager::Release(const tween_detail::TweenNode* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& r) { return r.get() == root; });
  if (it == roots_.end()) return false;
  roots_.erase(it);
  return true;
}

bool TweenManager::Owns(const tween_detail::TweenNode* root) const {
  return std::any_of(roots_.begin(), roots_.end(), [root](const auto& r) { return r.get() == root; });
}

size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(std::count_if(roots_.begin(), roots_.end(), [](const auto& r) {
    return !r->killed && !r->done;
  }));
}

void TweenManager::OnUpdate() {
  Step(TweenClock::Game, Time::deltaTime(), true);
  Step(TweenClock::Real, Time::unscaledDeltaTime(), true);
}

void TweenManager::OnBeforeFixedStep(float dt) { Step(TweenClock::Physics, dt, false); }

void TweenManager::Step(TweenClock clock, double dt, bool skipNew) {
  long long frame = Time::frameCount();
  // Tweens made by callbacks during the pass wait for the next one.
  size_t n = roots_.size();
  for (size_t i = 0; i < n && i < roots_.size(); ++i) {
    // The copy keeps the node alive while its callbacks run, even if they release it or make the
    // list reallocate.
    std::shared_ptr<tween_detail::TweenNode> root = roots_[i];
    if (root->clock != clock || root->killed || root->done) continue;
    // The frame count moves at the start of a frame: a tween made during this one waits.
    if (skipNew && root->createdFrame == frame) continue;
    root->Step(dt);
  }
  std::erase_if(roots_, [](const auto& r) { return r->killed || r->done; });
}

}  // namespace engine
