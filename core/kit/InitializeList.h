#pragma once
// Holds a standard list pre-filled with newly constructed items.

#include <vector>

namespace Korvane {

template <typename T>
class InitializeList {
 public:
  explicit InitializeList(int initCount) {
    for (int k = 0; k < initCount; ++k) list.push_back(T{});
  }

  std::vector<T> list;
};

}  // namespace Korvane
