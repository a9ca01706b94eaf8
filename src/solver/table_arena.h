// One block of memory for all of a solver's tables, in huge pages where the system offers them.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace ohmpair {

// The two-resistor tables of E96 take megabytes that are written once and
// then only read. Taken in 4 KiB pages they cost a page fault each (about
// 900 for E96, half the time of building them), and as separate vectors
// each is mapped, zero-filled and unmapped on its own. So a solver takes
// one block, sized before any table is made, aligned for the system's
// huge pages when it is large enough to fill one, and hands out pieces of
// it unwritten. A piece the block has no room left for is allocated on its
// own, so a size worked out too small costs time, never correctness.
class TableArena {
 public:
  TableArena() = default;
  explicit TableArena(std::size_t bytes);
  TableArena(const TableArena&) = delete;
  TableArena& operator=(const TableArena&) = delete;
  TableArena(TableArena&&) = default;
  TableArena& operator=(TableArena&&) = default;

  // count elements of T, unwritten. T is trivial.
  template <class T>
  T* Take(std::size_t count) {
    return static_cast<T*>(TakeBytes(count * sizeof(T)));
  }

  // The room every piece is rounded up to, so that pieces start on their
  // own cache lines.
  static constexpr std::size_t kAlignment = 64;

 private:
  struct Release {
    void operator()(std::byte* block) const;
  };
  using Block = std::unique_ptr<std::byte, Release>;

  void* TakeBytes(std::size_t bytes);
  static Block Allocate(std::size_t bytes);

  Block block_;
  std::size_t used_ = 0;
  std::size_t capacity_ = 0;
  std::vector<Block> overflow_;
};

}  // namespace ohmpair
