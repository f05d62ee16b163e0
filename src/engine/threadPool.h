// Work shared out over the cores, with results that never depend on how many there are:
// every piece of work writes only its own results. One set of threads serves every
// parallel pass of the engine; they are started once and wait between passes.
#pragma once

#include <cstddef>
#include <functional>

namespace glimra {

// Whether the build can start threads at all: a WebAssembly module built without threads
// (the browser's, which has no cross-origin isolation for shared memory) cannot. There
// every pass runs on the calling thread and nothing is solved ahead on another.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// The threads to use when `asked` for (0: every core); 1 where there are none.
int threadsToUse(int asked);

// Runs body(begin, end) over [0, count) cut into `chunks` contiguous chunks, each taken by
// the next free thread, on the calling thread and up to `threads` - 1 waiting ones. When
// another pass holds the threads (a pass started from another thread, or from inside a
// pass), everything runs on the calling thread. An exception thrown by any chunk (running
// out of memory) is thrown again here once every chunk has stopped.
void runChunks(std::size_t count, std::size_t chunks, int threads,
               const std::function<void(std::size_t, std::size_t)>& body);

// Runs body(i) for every i in [0, count), each index taken by the next free thread.
void forEachIndex(std::size_t count, int threads, const std::function<void(std::size_t)>& body);

}  // namespace glimra
