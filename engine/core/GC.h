#pragma once
// The garbage-collection request of the phone engine: a no-op, memory here is freed as it goes.

namespace engine {

class GC {
 public:
  static void Collect() {}
};

}  // namespace engine
