#pragma once
// Checks a screen's scene-set references once, when the screen is built: each missing one is
// logged with the screen's and the field's name, so a broken layout is found at start-up.

#include <string>

namespace Korvane {

class ViewReferences {
 public:
  explicit ViewReferences(std::string screen) : screen_(std::move(screen)) {}
  // Logs "<screen>: scene reference '<field>' is not set" when `set` is false.
  bool Require(const char* field, bool set);
  bool AllSet() const { return missing_ == 0; }

 private:
  std::string screen_;
  int missing_ = 0;
};

}  // namespace Korvane
