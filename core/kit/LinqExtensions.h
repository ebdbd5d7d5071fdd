#pragma once
// Small sequence helpers used by the advert subsystem.

#include <unordered_set>

namespace Korvane {

class LinqExtensions {
 public:
  LinqExtensions() = delete;

  // True for a missing list (null pointer, empty optional) or one without elements.
  template <class ListRef>
  static bool IsNullOrEmpty(const ListRef& list) {
    return !list || list->empty();
  }

  // Adds every element of `range` in its order; elements already present are ignored.
  template <class T, class... SetArgs, class Range>
  static void AddRange(std::unordered_set<T, SetArgs...>& hashSet, const Range& range) {
    for (const auto& element : range) hashSet.insert(element);
  }
};

}  // namespace Korvane
