#pragma once
// Authoring: fills the grid of every registered body part from its chunk objects' names.

#include "engine/core/Component.h"

namespace Quillmoor::Brakka {

class AutoHostLoader : public engine::Component {
 public:
  // Runs the chunk fill of each part that the ManualHostLoader beside it lists. True when
  // every fill was saved; the parts whose fill was refused are named in an error line.
  bool AutoFillChildrenManualArrayLoaders();
};

}  // namespace Quillmoor::Brakka
