#pragma once
// A handle to a running tween or sequence; reads dead once it completes or is killed.

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Object;
namespace tween_detail {
class TweenNode;
class SequenceNode;
}  // namespace tween_detail

// Tweens start on their own: they capture their start values and first advance in the frame
// after they are made (the next physics step for the physics clock). Settings apply only
// before that; a tween inside a sequence follows its sequence's clock and is killed with it.
class Tween {
 public:
  Tween() = default;

  // Still running (for a tween inside a sequence: while its sequence runs).
  bool IsAlive() const;
  explicit operator bool() const { return IsAlive(); }
  // Stops it. With `complete`, it first jumps to its end (the end of the current loop when
  // endless), running the callbacks on the way and its OnComplete.
  void Kill(bool complete = false);

  Tween& SetEase(Ease ease);
  Tween& SetEase(EaseFunction ease);
  // `loops` passes in all, -1 for endless.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetClock(TweenClock clock);
  Tween& SetRealTime(bool realTime = true) {
    return SetClock(realTime ? TweenClock::Real : TweenClock::Game);
  }
  // Stops silently, without touching anything, once `object` is destroyed. Transform and
  // body tweens are linked to their target already.
  Tween& SetLink(const Object* object);
  Tween& OnComplete(std::function<void()> callback);
  // After every step that changed the value.
  Tween& OnUpdate(std::function<void()> callback);

  float Duration() const;  // one loop
  float Elapsed() const;   // along all loops

  explicit Tween(std::shared_ptr<tween_detail::TweenNode> node);
  std::shared_ptr<tween_detail::TweenNode> node() const { return node_.lock(); }

 protected:
  // Settings on a started tween are ignored (logged).
  tween_detail::TweenNode* Editable(const char* what) const;

  std::weak_ptr<tween_detail::TweenNode> node_;
};

// Tweens on one timeline. Added tweens leave the runner's own list and play as part of the
// sequence; add them before the sequence starts.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<tween_detail::SequenceNode> node);

  // After everything so far.
  Sequence& Append(const Tween& tween);
  // Together with the last appended or inserted tween.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  tween_detail::SequenceNode* Target(const char* what) const;
  bool Adopt(double at, const Tween& tween, const char* what);
};

}  // namespace engine
