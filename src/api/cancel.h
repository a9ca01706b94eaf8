// The check the library's long calls make between their steps, against the thread's CancelScope.
#pragma once

namespace ohmpair::api {

// Throws Cancelled when the thread's innermost CancelScope's flag is set;
// without a scope, never.
void ThrowIfCancelled();

}  // namespace ohmpair::api
