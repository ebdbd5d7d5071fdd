#pragma once
// Holds a FastList pre-filled with newly constructed items.

#include "core/kit/FastList.h"

namespace Korvane {

template <typename T>
class InitializeFastList {
 public:
  InitializeFastList(int preAllocCount, int initCount)
      : fastList(preAllocCount, FastListExpandMode::Exponential, 100) {
    for (int k = 0; k < initCount; ++k) fastList.Add(T{});
  }

  FastList<T> fastList;
};

}  // namespace Korvane
