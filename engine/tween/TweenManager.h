#pragma once
// Runs the runtime's tweens: game and real time after Update, the physics clock before each
// physics step.

#include <memory>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

namespace tween_detail {
class TweenNode;
}

class TweenManager : public RuntimeService {
 public:
  // The current runtime's runner.
  static TweenManager& Get();

  void Add(std::shared_ptr<tween_detail::TweenNode> root);
  // Hands a not yet started tween over to a sequence; false when it is not one of ours.
  bool Release(const tween_detail::TweenNode* root);
  bool Owns(const tween_detail::TweenNode* root) const;
  // Tweens running on their own (not those inside sequences).
  size_t ActiveCount() const;

  void OnUpdate() override;
  void OnBeforeFixedStep(float dt) override;

 private:
  void Step(TweenClock clock, double dt, bool skipNew);

  std::vector<std::shared_ptr<tween_detail::TweenNode>> roots_;
};

}  // namespace engine
