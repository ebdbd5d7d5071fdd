#pragma once
// A FastList that refuses duplicates on Add; it searches linearly, it does not hash.

#include <unordered_set>
#include <vector>

#include "core/kit/FastList.h"

namespace Korvane {

template <typename T>
class FastHashSet : private FastList<T> {
  using Base = FastList<T>;

 public:
  FastHashSet(int initialCapacity, FastListExpandMode expandMode, int chunkSize)
      : Base(initialCapacity, expandMode, chunkSize) {}

  using Base::Capacity;
  using Base::Clear;
  using Base::Contains;
  using Base::CopyTo;
  using Base::Count;
  using Base::Exists;
  using Base::Find;
  using Base::GetEnumerator;
  using Base::GetEnumeratorUntyped;
  using Base::IndexOf;
  using Base::IsReadOnly;
  using Base::operator[];
  using Base::PreAllocate;
  using Base::Remove;
  using Base::RemoveAt;
  using Base::RemoveRange;
  using Base::Reserve;
  using Base::ResetAllToDefault;
  using Base::Reverse;
  using Base::Sort;
  // Insert and the indexer write do not look for duplicates.
  using Base::Insert;

  // Index of the first equal item, -1 when none.
  int Find(const T& value) const { return Base::IndexOf(value); }

  void Add(T value) {
    if (Find(value) != -1) return;
    Base::Add(std::move(value));
  }

  void AddRange(const FastList<T>& source) {
    int count = source.Count();
    for (int k = 0; k < count; ++k) Add(source[k]);
  }
  void AddRange(const std::vector<T>& source) {
    for (const T& item : source) Add(item);
  }
  void AddRange(const std::unordered_set<T>& source) {
    for (const T& item : source) Add(item);
  }
};

}  // namespace Korvane
