// A growable array of trivial elements, the first N inside it, for the solver's per-query lists.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace ohmpair {

// The usual query (a few hundred candidates at most) asks the allocator for
// nothing beyond its answers. T is trivial; the object stays where it was
// made.
template <class T, std::size_t N>
class InlineBuffer {
 public:
  InlineBuffer() = default;
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  InlineBuffer(const InlineBuffer&) = delete;
  InlineBuffer& operator=(const InlineBuffer&) = delete;

  void push_back(const T& x) { Add() = x; }
  // A new last element, unwritten, to fill in place.
  T& Add() {
    if (size_ == capacity_) Grow();
    return data_[size_++];
  }
  std::size_t size() const { return size_; }
  // Keeps the first n (n <= size()), and the room grown so far.
  void Truncate(std::size_t n) { size_ = n; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  void Grow() {
    // Left unwritten: a query tied at the bound grows this to many times N.
    auto bigger = std::make_unique_for_overwrite<T[]>(2 * capacity_);
    std::copy(data_, data_ + size_, bigger.get());
    heap_ = std::move(bigger);
    data_ = heap_.get();
    capacity_ *= 2;
  }

  // A union, so that making the buffer writes none of the N elements.
  union Storage {
    Storage() {}
    T Items[N];
  } storage_;
  T* data_ = storage_.Items;
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
  std::unique_ptr<T[]> heap_;
};

}  // namespace ohmpair
