/*
 * Collects the fingers tracked by TouchGestures that pass the filter's settings.
 */
#include "engine/input/FingerFilter.h"

#include "engine/input/TouchGestures.h"

namespace engine {

std::vector<const Finger*> FingerFilter::GetFingers(bool ignoreUpFingers) const {
  std::vector<const Finger*> out;
  for (const Finger& f : TouchGestures::current().fingers()) {
    if (ignoreUpFingers && f.up) continue;
    if (ignoreStartedOverGui && f.startedOverGui) continue;
    out.push_back(&f);
  }
  // Counted after the exclusions above: with 2 required, three remaining fingers give an empty
  // list.
  if (requiredFingerCount > 0 && static_cast<int>(out.size()) != requiredFingerCount) out.clear();
  return out;
}

}  // namespace engine
