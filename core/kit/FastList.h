#pragma once
// Array-backed list for per-frame working sets: grows only when full, never shrinks, clears
// without freeing. Indexes are checked against the capacity, not the count.

#include <algorithm>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/kit/ArrayRangeEnumerator.h"
#include "core/kit/FastListExpandMode.h"
#include "engine/core/Log.h"

namespace Korvane {

template <typename T>
class FastHashSet;

template <typename T>
class FastList {
 public:
  FastList(int initialCapacity, FastListExpandMode expandMode, int chunkSize)
      : expandMode_(expandMode), chunkSize_(chunkSize) {
    if (initialCapacity < 0) {
      engine::Log::Error("FastList: negative initial capacity " + std::to_string(initialCapacity) +
                         ", using 0");
      initialCapacity = 0;
    }
    // A chunk of 0 would leave a full list unable to grow.
    if (expandMode_ == FastListExpandMode::ChunkSize && chunkSize_ < 1) {
      engine::Log::Warning("FastList: chunk size " + std::to_string(chunkSize_) + " is below 1, using 1");
      chunkSize_ = 1;
    }
    raw_ = std::make_shared<T[]>(static_cast<std::size_t>(initialCapacity));
    capacity_ = initialCapacity;
  }

  // Copies own their own array; an enumerator of the original keeps walking the original.
  FastList(const FastList& other)
      : FastList(other.capacity_, other.expandMode_, other.chunkSize_) {
    std::copy(other.raw_.get(), other.raw_.get() + other.capacity_, raw_.get());
    size_ = other.size_;
  }
  FastList& operator=(const FastList& other) {
    if (this != &other) {
      FastList copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  FastList(FastList&& other) noexcept { Swap(other); }
  FastList& operator=(FastList&& other) noexcept {
    FastList taken(std::move(other));
    Swap(taken);
    return *this;
  }
  ~FastList() = default;

  int Count() const { return size_; }
  int Capacity() const { return capacity_; }
  bool IsReadOnly() const { return false; }

  // A write at or above the count is kept but not counted.
  T& operator[](int index) {
    CheckIndex(index, "indexer");
    return raw_[index];
  }
  const T& operator[](int index) const {
    CheckIndex(index, "indexer");
    return raw_[index];
  }

  void Add(T value) {
    GrowIfFull();
    raw_[size_] = std::move(value);
    ++size_;
  }

  // The index may lie between the count and the capacity; it is not checked against the count.
  void Insert(int index, T value) {
    GrowIfFull();
    CheckIndex(index, "Insert");
    for (int k = size_; k > index; --k) raw_[k] = std::move(raw_[k - 1]);
    raw_[index] = std::move(value);
    ++size_;
  }

  bool Remove(const T& value) {
    int index = IndexOf(value);
    if (index < 0) return false;
    ShiftDown(index, 1);
    --size_;
    raw_[size_] = T{};
    return true;
  }

  void RemoveAt(int index) {
    if (size_ == 0) {
      // Nothing to move; only the empty first slot (if any) is cleared.
      if (capacity_ > 0) raw_[0] = T{};
      return;
    }
    CheckIndex(index, "RemoveAt");
    ShiftDown(index, 1);
    --size_;
    raw_[size_] = T{};
  }

  void RemoveRange(int index, int count) {
    if (index < 0 || count < 0 || index > size_ - count)
      throw std::out_of_range("FastList.RemoveRange: range " + std::to_string(index) + "+" +
                              std::to_string(count) + " outside the " + std::to_string(size_) +
                              " items");
    ShiftDown(index, count);
    size_ -= count;
    std::fill(raw_.get() + size_, raw_.get() + size_ + count, T{});
  }

  void Clear() {
    std::fill(raw_.get(), raw_.get() + capacity_, T{});
    size_ = 0;
  }

  void ResetAllToDefault() { std::fill(raw_.get(), raw_.get() + size_, T{}); }

  bool Contains(const T& value) const { return IndexOf(value) >= 0; }

  int IndexOf(const T& value) const {
    for (int k = 0; k < size_; ++k)
      if (raw_[k] == value) return k;
    return -1;
  }

  template <typename Predicate>
  bool Exists(Predicate predicate) const {
    for (int k = 0; k < size_; ++k)
      if (predicate(raw_[k])) return true;
    return false;
  }

  // The first match, or the empty value.
  template <typename Predicate>
  T Find(Predicate predicate) const {
    for (int k = 0; k < size_; ++k)
      if (predicate(raw_[k])) return raw_[k];
    return T{};
  }

  void CopyTo(std::span<T> other, int offset) const {
    if (offset < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(size_) > other.size())
      throw std::out_of_range("FastList.CopyTo: " + std::to_string(size_) + " items do not fit at " +
                              std::to_string(offset) + " in " + std::to_string(other.size()));
    std::copy(raw_.get(), raw_.get() + size_, other.begin() + offset);
  }

  template <typename T2>
  void CopyTo(FastList<T2>& other) const {
    if (static_cast<const void*>(&other) == static_cast<const void*>(this)) return;
    other.Clear();
    other.Reserve(size_);
    for (int k = 0; k < size_; ++k) other.raw_[k] = static_cast<T2>(raw_[k]);
    other.size_ = size_;
  }

  // Leaves `count` empty items.
  void PreAllocate(int count) {
    if (count < 0) {
      engine::Log::Error("FastList.PreAllocate: negative count " + std::to_string(count));
      return;
    }
    std::fill(raw_.get(), raw_.get() + capacity_, T{});
    if (capacity_ < count) Resize(count);
    size_ = count;
  }

  void Reserve(int count) {
    if (capacity_ < count) Resize(count);
  }

  void Reverse() { std::reverse(raw_.get(), raw_.get() + size_); }

  void AddRange(const FastList& source) { AddEach(source); }
  void AddRange(const FastHashSet<T>& source) { AddEach(source); }
  void AddRange(const std::vector<T>& source) {
    for (const T& item : source) Add(item);
  }
  void AddRange(const std::unordered_set<T>& source) {
    for (const T& item : source) Add(item);
  }

  // `less` is a strict weak order; equal items need not keep their order.
  template <typename Less>
  void Sort(Less less) {
    std::sort(raw_.get(), raw_.get() + size_, less);
  }

  // Walks the array as it is now; a later growth leaves the enumerator on the old array.
  ArrayRangeEnumerator<T> GetEnumerator() const {
    return ArrayRangeEnumerator<T>(raw_, capacity_, 0, size_);
  }
  // The type-erased path is not meant to be used by the game; it says so in the log.
  ArrayRangeEnumerator<T> GetEnumeratorUntyped() const {
    engine::Log::Error(
        "!!!!!!!!!!!!!!!!!!!!!!!!FastList.GetEnumerator()!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    return GetEnumerator();
  }

 private:
  template <typename U>
  friend class FastList;

  void CheckIndex(int index, const char* operation) const {
    if (index < 0 || index >= capacity_)
      throw std::out_of_range(std::string("FastList.") + operation + ": index " +
                              std::to_string(index) + " outside capacity " + std::to_string(capacity_));
  }

  int NextCapacity(int count) const {
    long long next = expandMode_ == FastListExpandMode::ChunkSize
                         ? static_cast<long long>(count) + chunkSize_
                         : std::max(1LL, 2LL * count);
    return static_cast<int>(std::min<long long>(next, std::numeric_limits<int>::max()));
  }

  void GrowIfFull() {
    if (size_ < capacity_) return;
    int next = NextCapacity(size_);
    if (next <= capacity_) throw std::length_error("FastList: capacity limit reached");
    Resize(next);
  }

  void Resize(int newCapacity) {
    auto grown = std::make_shared<T[]>(static_cast<std::size_t>(newCapacity));
    std::move(raw_.get(), raw_.get() + std::min(capacity_, newCapacity), grown.get());
    raw_ = std::move(grown);
    capacity_ = newCapacity;
  }

  // Moves the items above index + gap down by gap places.
  void ShiftDown(int index, int gap) {
    for (int k = index; k + gap < size_; ++k) raw_[k] = std::move(raw_[k + gap]);
  }

  template <typename Source>
  void AddEach(const Source& source) {
    // Count taken first, so adding a list to itself doubles it once.
    int count = source.Count();
    for (int k = 0; k < count; ++k) Add(source[k]);
  }

  void Swap(FastList& other) noexcept {
    std::swap(raw_, other.raw_);
    std::swap(capacity_, other.capacity_);
    std::swap(size_, other.size_);
    std::swap(expandMode_, other.expandMode_);
    std::swap(chunkSize_, other.chunkSize_);
  }

  std::shared_ptr<T[]> raw_;
  int capacity_ = 0;
  int size_ = 0;
  FastListExpandMode expandMode_ = FastListExpandMode::Exponential;
  int chunkSize_ = 100;
};

}  // namespace Korvane
