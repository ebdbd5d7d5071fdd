#pragma once
// Dense array of items behind stable integer handles: O(1) removal by handle (the last item
// fills the hole), survivors walked without gaps, handles reused last-freed-first.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Korvane {

template <typename T>
class PackedArray {
 public:
  explicit PackedArray(int capacity) { Grow(capacity < 0 ? 0 : capacity); }

  int Count() const { return size_; }
  int Capacity() const { return static_cast<int>(targets_.size()); }

  // The item at a dense index below the count.
  T& At(int index) { return targets_[static_cast<std::size_t>(CheckDense(index))]; }
  const T& At(int index) const { return targets_[static_cast<std::size_t>(CheckDense(index))]; }

  // True while the handle names an item of this array.
  bool IsInUse(int handle) const {
    if (handle < 0 || handle >= Capacity()) return false;
    std::int32_t index = lut_h2i_[static_cast<std::size_t>(handle)];
    return index >= 0 && index < size_ && lut_i2h_[static_cast<std::size_t>(index)] == handle;
  }

  // Handle of the item at a dense index below the count.
  int HandleAt(int index) const { return lut_i2h_[static_cast<std::size_t>(CheckDense(index))]; }

  // Dense index of a handle in use, -1 otherwise.
  int IndexOf(int handle) const {
    return IsInUse(handle) ? lut_h2i_[static_cast<std::size_t>(handle)] : -1;
  }

  // Needs a free slot: the caller grows first.
  int Insert(T target) {
    if (size_ >= Capacity())
      throw std::length_error("PackedArray.Insert: no free handle in capacity " +
                              std::to_string(Capacity()));
    std::size_t at = static_cast<std::size_t>(size_);
    std::int32_t handle = handles_[at];
    lut_h2i_[static_cast<std::size_t>(handle)] = size_;
    lut_i2h_[at] = handle;
    targets_[at] = std::move(target);
    ++size_;
    return handle;
  }

  // A handle not in use (stale, removed twice, out of range) is refused: pushing it on the free
  // stack again would later hand one handle to two items.
  void Remove(int handle) {
    if (!IsInUse(handle)) {
      engine::Log::Warning("PackedArray.Remove: handle " + std::to_string(handle) +
                           " is not in use, ignored");
      return;
    }
    std::size_t i = static_cast<std::size_t>(lut_h2i_[static_cast<std::size_t>(handle)]);
    std::size_t last = static_cast<std::size_t>(size_ - 1);
    if (i != last) {
      std::int32_t moved = lut_i2h_[last];
      lut_h2i_[static_cast<std::size_t>(moved)] = static_cast<std::int32_t>(i);
      lut_i2h_[i] = moved;
      targets_[i] = std::move(targets_[last]);
    }
    targets_[last] = T{};
    --size_;
    handles_[static_cast<std::size_t>(size_)] = handle;
  }

  void Grow(int newCapacity) {
    int old = Capacity();
    if (old >= newCapacity) return;
    std::size_t n = static_cast<std::size_t>(newCapacity);
    handles_.resize(n);
    lut_h2i_.resize(n, -1);
    lut_i2h_.resize(n, -1);
    targets_.resize(n);
    for (int k = old; k < newCapacity; ++k) handles_[static_cast<std::size_t>(k)] = k;
  }

 protected:
  // For loops already bounded by Count().
  T& UncheckedAt(int index) { return targets_[static_cast<std::size_t>(index)]; }

 private:
  int CheckDense(int index) const {
    if (index < 0 || index >= size_)
      throw std::out_of_range("PackedArray.At: index " + std::to_string(index) + " outside the " +
                              std::to_string(size_) + " items");
    return index;
  }

  std::int32_t size_ = 0;
  std::vector<std::int32_t> handles_;  // free-handle stack from index size_ up
  std::vector<std::int32_t> lut_h2i_;  // handle -> dense index
  std::vector<std::int32_t> lut_i2h_;  // dense index -> handle
  std::vector<T> targets_;
};

}  // namespace Korvane
