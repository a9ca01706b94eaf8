// CancelScope and the check against its flag, the flag found through a thread-local pointer.
// Thread-local, so threads cancel their own calls only and a call without a scope pays one load.
#include "api/cancel.h"

#include "ohmpair/solver.h"

namespace ohmpair {

namespace {

thread_local const std::atomic<bool>* g_scopeFlag = nullptr;

}  // namespace

CancelScope::CancelScope(const std::atomic<bool>& flag) : outer_(g_scopeFlag) {
  g_scopeFlag = &flag;
}

CancelScope::~CancelScope() { g_scopeFlag = outer_; }

namespace api {

void ThrowIfCancelled() {
  if (g_scopeFlag != nullptr && g_scopeFlag->load(std::memory_order_relaxed)) throw Cancelled();
}

}  // namespace api

}  // namespace ohmpair
