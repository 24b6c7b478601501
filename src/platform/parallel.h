#pragma once
// Work on many independent items spread over a few threads: for the long passes over a whole
// list (reading thousands of records, say) whose items depend on nothing but themselves.
#include <cstddef>
#include <functional>

namespace platform {

// Calls work(first, last) for consecutive blocks [first, last) that together cover [0, count),
// each block once, on up to mostthreads threads (this one among them): one thread for each
// perthread items, so a short pass runs here alone, without the cost of starting a thread.
// Blocks may run in any order and at the same time; work must touch nothing another block
// touches. The first exception a block throws stops the blocks not yet begun and is thrown
// here once every thread has ended. Where the system gives no more threads, the ones it gave
// share the work.
void inblocks(std::size_t count, std::size_t block, std::size_t perthread,
              const std::function<void(std::size_t, std::size_t)>& work, unsigned mostthreads = 8);

// Runs side on a thread of its own while here runs on this one, and returns once both have
// ended; where the system gives no thread, side runs here first. An exception of either is
// thrown here once both have ended (here's first).
void alongside(const std::function<void()>& side, const std::function<void()>& here);

}  // namespace platform
