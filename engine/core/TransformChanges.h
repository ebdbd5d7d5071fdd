#pragma once
// Transforms that changed since an engine system (rendering, physics) last looked, one queue
// per system, so a frame costs those systems only what moved. A system watches a transform on
// its channel; a change of the transform's pose, an ancestor's pose or the object's layer then
// queues it once on that channel.

#include <array>
#include <vector>

namespace engine {

class Transform;

class TransformChanges {
 public:
  enum Channel { kRender = 0, kPhysics = 1 };
  static constexpr int kChannels = 2;

  void Queue(Transform& t, int channel);
  void Unqueue(Transform& t, int channel);
  // Hands over the channel's queue (into `out`, cleared first); the transforms may queue again.
  void Take(int channel, std::vector<Transform*>& out);
  std::size_t size(int channel) const { return queued_[static_cast<std::size_t>(channel)].size(); }

 private:
  std::array<std::vector<Transform*>, kChannels> queued_;
};

}  // namespace engine
