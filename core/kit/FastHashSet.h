#pragma once
// A FastList that refuses duplicates on Add. Its items, order and searches are a FastList's
// (Find and Contains search linearly, as the list's own), but Add looks the item up in a count
// of the items, so filling a set costs constant time per item.

#include <concepts>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/kit/FastList.h"

namespace Korvane {

namespace detail {
template <typename T>
concept Hashable = requires(const T& v) {
  { std::hash<T>{}(v) } -> std::convertible_to<std::size_t>;
};
}  // namespace detail

template <typename T>
class FastHashSet : private FastList<T> {
  using Base = FastList<T>;

 public:
  FastHashSet(int initialCapacity, FastListExpandMode expandMode, int chunkSize)
      : Base(initialCapacity, expandMode, chunkSize) {}

  using Base::Capacity;
  using Base::Contains;
  using Base::CopyTo;
  using Base::Count;
  using Base::Exists;
  using Base::Find;
  using Base::GetEnumerator;
  using Base::GetEnumeratorUntyped;
  using Base::IndexOf;
  using Base::IsReadOnly;
  using Base::Reserve;

  // Index of the first equal item, -1 when none.
  int Find(const T& value) const { return Base::IndexOf(value); }

  void Add(T value) {
    if constexpr (detail::Hashable<T>) {
      if (Counted().contains(value)) return;
      ++counts_[value];
    } else if (Find(value) != -1) {
      return;
    }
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

  // Insert and the indexer write do not look for duplicates.
  void Insert(int index, T value) {
    Note(value, +1);
    Base::Insert(index, std::move(value));
  }
  const T& operator[](int index) const { return Base::operator[](index); }
  // A write through this reference is not seen by the count: it is made again on the next Add.
  T& operator[](int index) {
    stale_ = true;
    return Base::operator[](index);
  }

  bool Remove(const T& value) {
    if (!Base::Remove(value)) return false;
    Note(value, -1);
    return true;
  }
  void RemoveAt(int index) {
    if (index >= 0 && index < Count())
      Note(Base::operator[](index), -1);
    else
      stale_ = true;  // an index past the items drops the last one
    Base::RemoveAt(index);
  }
  void RemoveRange(int index, int count) {
    for (int k = index; k >= 0 && k < index + count && k < Count(); ++k) Note(Base::operator[](k), -1);
    Base::RemoveRange(index, count);
  }
  void Clear() {
    Base::Clear();
    if constexpr (detail::Hashable<T>) counts_.clear();
    stale_ = false;
  }
  void ResetAllToDefault() {
    Base::ResetAllToDefault();
    stale_ = true;
  }
  void PreAllocate(int count) {
    Base::PreAllocate(count);
    stale_ = true;
  }
  template <class Less>
  void Sort(Less less) {
    Base::Sort(less);  // the same items
  }
  void Reverse() { Base::Reverse(); }

 private:
  friend class FastList<T>;

  using Counts = std::conditional_t<detail::Hashable<T>, std::unordered_map<T, int>, int>;

  // The count of each item, made again from the items after a change it did not see.
  const std::unordered_map<T, int>& Counted()
    requires detail::Hashable<T>
  {
    if (stale_) {
      counts_.clear();
      for (int k = 0; k < Count(); ++k) ++counts_[Base::operator[](k)];
      stale_ = false;
    }
    return counts_;
  }

  void Note(const T& value, int delta) {
    if constexpr (detail::Hashable<T>) {
      if (stale_) return;
      auto it = counts_.find(value);
      if (delta > 0) {
        ++counts_[value];
      } else if (it != counts_.end() && --it->second <= 0) {
        counts_.erase(it);
      }
    }
  }

  Counts counts_{};
  bool stale_ = false;
};

}  // namespace Korvane
