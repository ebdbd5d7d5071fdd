/*
 * Keeps one unordered list of raw Transform pointers per channel, while each transform stores its
 * own place in it, so duplicate checks and removals need no search.
 */
#include "engine/core/TransformChanges.h"

#include "engine/core/Transform.h"

namespace engine {

void TransformChanges::Queue(Transform& t, int channel) {
  const auto c = static_cast<std::size_t>(channel);
  if (t.queueIndex_[c] >= 0) return;
  t.queueIndex_[c] = static_cast<int>(queued_[c].size());
  queued_[c].push_back(&t);
}

void TransformChanges::Unqueue(Transform& t, int channel) {
  const auto c = static_cast<std::size_t>(channel);
  const int at = t.queueIndex_[c];
  if (at < 0) return;
  auto& list = queued_[c];
  // The last entry fills the gap. If t is itself the last, its index still ends at -1.
  Transform* last = list.back();
  list[static_cast<std::size_t>(at)] = last;
  last->queueIndex_[c] = at;
  list.pop_back();
  t.queueIndex_[c] = -1;
}

void TransformChanges::Take(int channel, std::vector<Transform*>& out) {
  const auto c = static_cast<std::size_t>(channel);
  out.clear();
  out.swap(queued_[c]);
  for (Transform* t : out) t->queueIndex_[c] = -1;
}

}  // namespace engine
