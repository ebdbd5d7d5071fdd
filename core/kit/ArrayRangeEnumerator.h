#pragma once
// Walks a range of a backing array; shares the array, so it stays valid when its list grows.

#include <memory>
#include <stdexcept>
#include <string>

namespace Korvane {

template <typename T>
class ArrayRangeEnumerator {
 public:
  // `dataLength` is the length of `data`; the range is [index, index + count).
  ArrayRangeEnumerator(std::shared_ptr<T[]> data, int dataLength, int index, int count)
      : data_(std::move(data)), length_(dataLength), i_(index), j_(index + count), cursor_(index - 1) {}

  bool MoveNext() { return ++cursor_ < j_; }
  void Reset() { cursor_ = i_ - 1; }
  void Dispose() {
    data_.reset();
    length_ = 0;
  }

  T& Current() const {
    if (!data_) throw std::logic_error("ArrayRangeEnumerator.Current: enumerator disposed");
    if (cursor_ < 0 || cursor_ >= length_)
      throw std::out_of_range("ArrayRangeEnumerator.Current: index " + std::to_string(cursor_) +
                              " outside the array of " + std::to_string(length_));
    return data_[cursor_];
  }

 private:
  std::shared_ptr<T[]> data_;
  int length_;
  int i_;
  int j_;
  int cursor_;
};

}  // namespace Korvane
