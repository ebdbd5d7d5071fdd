#pragma once
// The timeline behind a tween handle: one value animation or a sequence of them. Internal to
// engine/tween; game code holds Tween and Sequence handles instead.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class GameObject;
class Object;

namespace tween_detail {

class TweenNode {
 public:
  virtual ~TweenNode() = default;

  // Settings (changed only before the tween first runs, except the callbacks).
  float duration = 0;  // one loop, seconds
  int loops = 1;       // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  EaseFunction customEase;
  TweenClock clock = TweenClock::Game;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  long long createdFrame = 0;

  // Stops the tween (silently) once this object is destroyed; several links may be set.
  void Link(const Object* object);

  // Runtime state.
  TweenNode* parent = nullptr;  // the sequence holding it, if any
  bool started = false;         // start values captured
  bool done = false;            // reached its end going forward
  bool killed = false;          // roots only
  double position = 0;          // seconds along all loops

  double Total() const;
  TweenNode& Root();
  // Killed, or part of a killed or finished sequence.
  bool Halted() const;
  bool LinkGone() const;

  // Plays to `target` seconds along all loops, forward or back; callbacks run going forward.
  void GoTo(double target);
  // A root's frame step. Kill from inside its own callbacks takes effect after the step.
  void Step(double dt);
  void Kill(bool complete);
  // Shows the start of a loop again for another pass (a restart loop).
  virtual void RewindValues();
  // Back to the very start, as a parent sequence's restart needs.
  void ResetForReplay();

 protected:
  // Captures start values; called before the first evaluation (and after a rebasing rewind).
  virtual void OnStart() {}
  // Shows node-local time `to` (0..duration) having come from `from` within one loop.
  virtual void Evaluate(double from, double to) = 0;
  double EasedTime(double local) const;

 private:
  void Forward(double target);
  void Backward(double target);
  void ZeroLength();
  void PlayLoop(long long loop, double from, double to);
  void Finish();
  void CompleteNow();
  long long LoopAt(double pos) const;

  struct LinkRef {
    std::weak_ptr<const void> token;
    const GameObject* object = nullptr;  // its own object (a component's), for pending destroys
  };
  std::vector<LinkRef> links_;
  bool busy_ = false;
  bool pendingComplete_ = false;
};

// Animates one value: `begin` captures where it starts, `apply` shows an eased progress.
class ValueNode : public TweenNode {
 public:
  std::function<void()> begin;
  std::function<void(float progress)> apply;
  // Relative tweens start again from wherever they are at each restart loop.
  bool rebaseOnRestart = false;

  void RewindValues() override;

 protected:
  void OnStart() override {
    if (begin) begin();
  }
  void Evaluate(double from, double to) override;
};

class SequenceNode : public TweenNode {
 public:
  SequenceNode() { ease = Ease::Linear; }

  struct Child {
    double at;
    std::shared_ptr<TweenNode> node;
  };
  // Takes `node` into the timeline at `at` seconds (kept ordered by start, stable).
  void Add(double at, std::shared_ptr<TweenNode> node);
  const std::vector<Child>& children() const { return children_; }
  // Grows the length to cover a child whose loops changed after it was added.
  void Refit();
  double lastStart = 0;  // where Join puts its tween

  void RewindValues() override;

 protected:
  void Evaluate(double from, double to) override;

 private:
  std::vector<Child> children_;
};

}  // namespace tween_detail
}  // namespace engine
