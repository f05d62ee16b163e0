// Work shared out over the cores, with results that never depend on how many there are:
// every chunk writes only its own results.
#pragma once

#include <cstddef>
#include <functional>

namespace glimra {

// Runs body(begin, end) over [0, count) in contiguous chunks, on up to `threads` threads
// when `work` is large enough to pay for them, else on the calling thread. The threads
// are started once and wait between calls, so a call costs little more than its work.
void parallelChunks(std::size_t count, int threads, long long work,
                    const std::function<void(std::size_t, std::size_t)>& body);

// Runs `worker` on the calling thread and on threads - 1 more at once, and returns when all
// are done. An exception thrown on any of them (running out of memory) is thrown again
// here, once all have stopped, instead of ending the program.
void runOnThreads(int threads, const std::function<void()>& worker);

}  // namespace glimra
