#pragma once
// A component that prepares itself in slices before its scene is used.

namespace Korvane {

class IPreAwake {
 public:
  virtual ~IPreAwake() = default;
  // True when the preparation is complete; callcount counts the earlier calls (0 at first).
  virtual bool PreAwake(int callcount) = 0;
};

}  // namespace Korvane
