// The solver's table arena: one aligned block, huge pages asked for on Linux, pieces handed out in
// order.
#include "solver/table_arena.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ohmpair {

namespace {

// The huge page of x86-64 and of most arm64 kernels. Below half of one a
// block stays in ordinary pages: rounding it up would take more memory
// than the faults it saves are worth.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t to) { return (bytes + to - 1) / to * to; }

}  // namespace

TableArena::TableArena(std::size_t bytes) {
  if (bytes == 0) return;
  capacity_ = bytes >= kHugePage / 2 ? RoundUp(bytes, kHugePage) : RoundUp(bytes, kAlignment);
  block_ = Allocate(capacity_);
}

void TableArena::Release::operator()(std::byte* block) const { std::free(block); }

TableArena::Block TableArena::Allocate(std::size_t bytes) {
  const bool huge = bytes >= kHugePage && bytes % kHugePage == 0;
  const std::size_t rounded = RoundUp(bytes, kAlignment);
  void* const memory = std::aligned_alloc(huge ? kHugePage : kAlignment, rounded);
  if (memory == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: where huge pages are off, or none is free, the kernel
  // falls back to ordinary pages.
  if (huge) madvise(memory, rounded, MADV_HUGEPAGE);
#endif
  return Block(static_cast<std::byte*>(memory));
}

void* TableArena::TakeBytes(std::size_t bytes) {
  const std::size_t rounded = RoundUp(bytes == 0 ? 1 : bytes, kAlignment);
  if (capacity_ - used_ >= rounded) {
    std::byte* const piece = block_.get() + used_;
    used_ += rounded;
    return piece;
  }
  return overflow_.emplace_back(Allocate(rounded)).get();
}

}  // namespace ohmpair
