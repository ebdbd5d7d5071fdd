/*
 * Gives game code handles that set up, query and stop timeline nodes without owning them. A handle
 * holds a weak pointer that its methods lock first; once the node is gone, setters do nothing and
 * the time getters answer 0. Settings go straight into the node's fields, and those that shape the
 * timeline are refused after the node or its root has started. Sequence methods move a node out of
 * the runner's list and into the sequence, which then owns and plays it.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

namespace engine {

using tween_detail::SequenceNode;
using tween_detail::TweenNode;

Tween::Tween(std::shared_ptr<TweenNode> node) : node_(node) {}

bool Tween::IsAlive() const {
  auto n = node_.lock();
  if (!n || n->Halted()) return false;
  // Halted covers a kill and a finished parent, but not a root that reached its own end, so the
  // root's done flag is tested too.
  return !n->Root().done;
}

void Tween::Kill(bool complete) {
  auto n = node_.lock();
  if (!n) return;
  if (n->parent) {
    Log::Warning("Tween.Kill: this tween plays inside a sequence; kill the sequence instead");
    return;
  }
  n->Kill(complete);
}

TweenNode* Tween::Editable(const char* what) const {
  auto n = node_.lock();
  if (!n) return nullptr;
  if (n->started || n->Root().started) {
    Log::Warning(std::string("Tween.") + what + ": the tween has already started; ignored");
    return nullptr;
  }
  return n.get();
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* n = Editable("SetEase")) {
    n->ease = ease;
    // EasedTime prefers a custom curve over the enum, so a leftover one would hide the new ease.
    n->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(EaseFunction ease) {
  if (auto* n = Editable("SetEase")) n->customEase = std::move(ease);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  auto* n = Editable("SetLoops");
  if (!n) return *this;
  if (loops == 0 || loops < -1) {
    Log::Warning("Tween.SetLoops: " + std::to_string(loops) + " loops; playing it once");
    loops = 1;
  }
  // An endless child has an infinite Total, which would stretch the sequence to infinite length.
  if (loops < 0 && n->parent) {
    Log::Error("Tween.SetLoops: a tween inside a sequence cannot loop without end; playing it once");
    loops = 1;
  }
  n->loops = loops;
  n->loopType = type;
  // The parent measured this child when it was added; with 3 loops of 2 s it now needs 6 s from
  // its start.
  if (auto* seq = dynamic_cast<SequenceNode*>(n->parent)) seq->Refit();
  return *this;
}

Tween& Tween::SetClock(TweenClock clock) {
  if (auto* n = Editable("SetClock")) n->clock = clock;
  return *this;
}

Tween& Tween::SetLink(const Object* object) {
  if (auto n = node_.lock()) n->Link(object);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto n = node_.lock()) n->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto n = node_.lock()) n->onUpdate = std::move(callback);
  return *this;
}

float Tween::Duration() const {
  auto n = node_.lock();
  return n ? n->duration : 0.0f;
}

float Tween::Elapsed() const {
  auto n = node_.lock();
  return n ? static_cast<float>(n->position) : 0.0f;
}

// ---- sequences ----

Sequence::Sequence(std::shared_ptr<SequenceNode> node) : Tween(std::move(node)) {}

SequenceNode* Sequence::Target(const char* what) const {
  return static_cast<SequenceNode*>(Editable(what));
}

bool Sequence::Adopt(double at, const Tween& tween, const char* what) {
  SequenceNode* seq = Target(what);
  if (!seq) return false;
  std::shared_ptr<TweenNode> child = tween.node();
  if (!child) {
    Log::Warning(std::string("Sequence.") + what + ": the tween is gone; nothing added");
    return false;
  }
  if (child.get() == seq || child->parent || child->started || child->killed) {
    Log::Error(std::string("Sequence.") + what +
               ": only a tween that has not started and is in no sequence can be added");
    return false;
  }
  // The negated comparison also catches NaN, which would break the ordering by start time in Add.
  if (!(at >= 0) || !std::isfinite(at)) {
    Log::Warning(std::string("Sequence.") + what + ": bad time " + std::to_string(at) + "; using 0");
    at = 0;
  }
  if (child->loops < 0) {
    Log::Error(std::string("Sequence.") + what +
               ": a tween inside a sequence cannot loop without end; playing it once");
    child->loops = 1;
  }
  // Left in the runner's list, the child would be stepped by itself as well as by the sequence.
  // The local shared pointer keeps it alive between the two owners.
  TweenManager::Get().Release(child.get());
  seq->Add(at, std::move(child));
  seq->lastStart = at;
  return true;
}

Sequence& Sequence::Append(const Tween& tween) {
  // The current length is the end of what was added so far: after a 2 s tween and a 1 s interval,
  // the next one starts at 3.
  if (SequenceNode* seq = Target("Append")) Adopt(seq->duration, tween, "Append");
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (SequenceNode* seq = Target("Join")) Adopt(seq->lastStart, tween, "Join");
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  Adopt(atSeconds, tween, "Insert");
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  SequenceNode* seq = Target("AppendInterval");
  if (!seq) return *this;
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    Log::Warning("Sequence.AppendInterval: bad length " + std::to_string(seconds) + "; ignored");
    return *this;
  }
  seq->lastStart = seq->duration;
  seq->duration += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (SequenceNode* seq = Target("AppendCallback")) InsertCallback(seq->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  // A callback is a zero-length value node whose OnComplete is the callback, so it fires as the
  // playhead reaches it and again when the sequence replays.
  auto node = std::make_shared<tween_detail::ValueNode>();
  node->duration = 0;
  node->onComplete = std::move(callback);
  TweenManager::Get().Add(node);
  Adopt(atSeconds, Tween(node), "InsertCallback");
  return *this;
}

}  // namespace engine
