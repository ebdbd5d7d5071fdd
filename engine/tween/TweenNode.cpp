/*
 * Advances a timeline and turns its position into shown values. Step moves a root on by the frame
 * time; GoTo splits the move into loops through Forward, Backward or ZeroLength, and PlayLoop
 * hands the piece within one loop to Evaluate. A value node answers by applying an eased progress,
 * a sequence by calling GoTo on its children with their own local time. Callbacks can kill the
 * timeline in mid-step, which is why Halted is tested again after them.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::tween_detail {
namespace {
// Summed frame times drift (ten steps of 0.1 s fall short of 1 s): ends within this count.
constexpr double kEps = 1e-6;
}  // namespace

void TweenNode::Link(const Object* object) {
  if (!object) return;
  LinkRef link{object->LivenessToken(), dynamic_cast<const GameObject*>(object)};
  if (auto* c = dynamic_cast<const Component*>(object)) link.object = &c->gameObject();
  links_.push_back(std::move(link));
}

bool TweenNode::LinkGone() const {
  for (const LinkRef& l : links_)
    if (l.token.expired() || (l.object && l.object->isDestroying())) return true;
  return false;
}

double TweenNode::Total() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * std::max(loops, 1);
}

TweenNode& TweenNode::Root() {
  TweenNode* n = this;
  while (n->parent) n = n->parent;
  return *n;
}

bool TweenNode::Halted() const {
  const TweenNode* n = this;
  while (n->parent) n = n->parent;
  return n->killed || (n != this && n->done);
}

long long TweenNode::LoopAt(double pos) const {
  // The small nudge puts a position on a boundary into the loop that begins there: with 2 s loops,
  // 4 gives loop 2. With 3 loops, 6 would give 3 and is held at 2, the last.
  auto loop = static_cast<long long>(std::floor(pos / duration + 1e-9));
  if (loops >= 0) loop = std::min<long long>(loop, std::max(loops, 1) - 1);
  return std::max<long long>(loop, 0);
}

double TweenNode::EasedTime(double local) const {
  if (duration <= 0) return 0;
  auto t = static_cast<float>(local / duration);
  // The ends skip the custom curve, so the tween begins at exactly 0 and lands on exactly 1
  // whatever the curve returns.
  float e = customEase ? (t <= 0 ? 0.0f : t >= 1 ? 1.0f : customEase(t)) : EvaluateEase(ease, t);
  return static_cast<double>(e) * duration;
}

void TweenNode::GoTo(double target) {
  if (Halted() || LinkGone()) return;
  double total = Total();
  if (target > total - kEps) target = total;
  target = std::max(target, 0.0);
  if (!started) {
    started = true;
    OnStart();
    if (Halted()) return;
  }
  if (duration <= kEps) {
    ZeroLength();
  } else if (target >= position) {
    Forward(target);
  } else {
    Backward(target);
  }
}

void TweenNode::ZeroLength() {
  if (done) return;
  int n = loops < 0 ? 1 : std::max(loops, 1);
  // Passes still run one by one so that a rebasing tween moves on once per loop; an endless one
  // plays once, or this would not end.
  for (int i = 0; i < n && !Halted(); ++i) {
    if (i > 0) RewindValues();
    if (!started) {
      started = true;
      OnStart();
    }
    PlayLoop(0, 0, 0);
  }
  if (!Halted()) Finish();
}

void TweenNode::Forward(double target) {
  // With 1 s loops, going from 0.8 to 1.3 plays 0.8 to 1 in loop 0, rewinds if restarting, then
  // plays 0 to 0.3 in loop 1, so no loop end is skipped.
  while (!Halted()) {
    long long loop = LoopAt(position);
    double loopStart = static_cast<double>(loop) * duration;
    double loopEnd = loopStart + duration;
    double stop = target > loopEnd - kEps ? loopEnd : target;
    if (!started) {
      started = true;
      OnStart();
    }
    PlayLoop(loop, std::max(position - loopStart, 0.0), stop - loopStart);
    position = stop;
    if (Halted()) return;
    if (stop < loopEnd) return;
    if (loops >= 0 && loop >= std::max(loops, 1) - 1) {
      Finish();
      return;
    }
    if (loopType == LoopType::Restart) RewindValues();
    if (target <= loopEnd) return;
  }
}

void TweenNode::Backward(double target) {
  long long from = LoopAt(position), loop = LoopAt(target);
  double loopStart = static_cast<double>(loop) * duration;
  // Loops in between are not replayed: with 1 s loops, 2.5 to 0.4 plays loop 0 from its end, 1,
  // back to 0.4.
  double fromLocal = from == loop ? position - loopStart : duration;
  PlayLoop(loop, fromLocal, target - loopStart);
  position = target;
  done = false;
}

void TweenNode::PlayLoop(long long loop, double from, double to) {
  // Odd yoyo loops run mirrored: in a 2 s loop, 0.5 to 1 becomes 1.5 to 1, which a sequence sees
  // as playing backward.
  if (loopType == LoopType::Yoyo && loop % 2 == 1)
    Evaluate(duration - from, duration - to);
  else
    Evaluate(from, to);
  if (onUpdate && !Halted()) onUpdate();
}

void TweenNode::Finish() {
  // Set first, so a Kill from inside the callback finds the tween finished and does nothing.
  done = true;
  if (onComplete) onComplete();
}

void TweenNode::Step(double dt) {
  if (killed || done) return;
  if (LinkGone()) {
    killed = true;
    return;
  }
  busy_ = true;
  GoTo(position + std::max(dt, 0.0));
  busy_ = false;
  if (pendingComplete_) {
    pendingComplete_ = false;
    // The kill flag would make GoTo return at once, so it is lifted for the completion and then
    // set again.
    killed = false;
    CompleteNow();
    killed = true;
  }
}

void TweenNode::Kill(bool complete) {
  if (killed || done) return;
  if (busy_) {
    // Inside its own step: stop it now, and complete once the step has unwound.
    killed = true;
    pendingComplete_ = pendingComplete_ || complete;
    return;
  }
  if (complete && !LinkGone()) CompleteNow();
  killed = true;
}

void TweenNode::CompleteNow() {
  if (done) return;
  if (loops >= 0) {
    GoTo(Total());
    if (!done && !Halted() && !LinkGone()) Finish();
    return;
  }
  // Endless: to the end of the loop it is in.
  if (!started) {
    started = true;
    OnStart();
  }
  long long loop = LoopAt(position);
  if (duration > kEps) PlayLoop(loop, position - static_cast<double>(loop) * duration, duration);
  Finish();
}

void TweenNode::RewindValues() {
  if (started) Evaluate(0, 0);
}

void TweenNode::ResetForReplay() {
  RewindValues();
  position = 0;
  done = false;
}

void ValueNode::RewindValues() {
  if (rebaseOnRestart)
    started = false;
  else if (started)
    Evaluate(0, 0);
}

void ValueNode::Evaluate(double, double to) {
  if (!apply) return;
  float progress = duration > 0 ? static_cast<float>(EasedTime(to) / duration) : 1.0f;
  apply(progress);
}

void SequenceNode::Add(double at, std::shared_ptr<TweenNode> node) {
  node->parent = this;
  auto pos = std::upper_bound(children_.begin(), children_.end(), at,
                              [](double t, const Child& c) { return t < c.at; });
  double end = at + node->Total();
  children_.insert(pos, Child{at, std::move(node)});
  duration = std::max(duration, static_cast<float>(end));
}

void SequenceNode::Refit() {
  for (const Child& c : children_)
    duration = std::max(duration, static_cast<float>(c.at + c.node->Total()));
}

void SequenceNode::Evaluate(double from, double to) {
  double a = EasedTime(from), b = EasedTime(to);
  if (duration <= 0) a = b = 0;
  if (b >= a) {
    for (size_t i = 0; i < children_.size() && !Halted(); ++i) {
      Child& c = children_[i];
      if (c.at > b + kEps) break;
      double total = c.node->Total();
      // A child passed within one step still plays to its end: starting at 1 and 0.5 s long, it
      // gets 0.5 when the playhead is at 2.
      double local = std::clamp(b - c.at, 0.0, total);
      if (c.node->done && local >= total - kEps) continue;
      c.node->GoTo(local);
    }
    return;
  }
  // Last to first, so the earliest child has the final say: if two tweens move one value over 0 to
  // 1 and 1 to 2, going back to 0.5 puts the second at its start, then the first at 0.5.
  for (size_t i = children_.size(); i-- > 0 && !Halted();) {
    Child& c = children_[i];
    if (!c.node->started) continue;
    double total = c.node->Total();
    if (b >= c.at + total) continue;  // still wholly behind the playhead
    if (c.node->duration <= kEps) {
      c.node->done = false;  // passes again on the next forward run
      continue;
    }
    c.node->GoTo(std::clamp(b - c.at, 0.0, total));
  }
}

void SequenceNode::RewindValues() {
  // Each child goes back without its OnUpdate or OnComplete running, last to first for the same
  // reason as in Evaluate.
  for (size_t i = children_.size(); i-- > 0;) children_[i].node->ResetForReplay();
}

}  // namespace engine::tween_detail
