#pragma once
// The size of an advert view, in the units the SDK's view calls take.

namespace Velmo {

struct WFSizeModel {
  float width = 0;
  float height = 0;
  WFSizeModel() = default;
  WFSizeModel(float w, float h) : width(w), height(h) {}
};

}  // namespace Velmo
