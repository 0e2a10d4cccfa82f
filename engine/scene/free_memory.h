#pragma once
// Giving freed memory back to the system.
//
// The C library keeps what a thread frees in that thread's own heap, for the next allocation.
// After a burst that frees much at once (pictures handed to the renderer, clips converted on a
// worker) those pages would stay counted against the program for the rest of the run.

#include <cstddef>

namespace engine {

/// Bytes freed at once worth handing back: below this the walk through the heaps costs more
/// than it returns.
inline constexpr std::size_t kFreedWorthReturning = std::size_t{1} << 20;

/// Hands the free pages of every thread's heap back to the system (a no-op where the C library
/// cannot).
void ReturnFreedMemory();

} // namespace engine
