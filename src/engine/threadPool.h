// Work shared out over the cores, with results that never depend on how many there are:
// every piece of work writes only its own results. One set of threads serves every
// parallel pass of the engine and the work run ahead beside the caller; they are started
// once and wait in between.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace glimra {

// Whether the build can start threads at all: a WebAssembly module built without threads
// (the browser's, which has no cross-origin isolation for shared memory) cannot. There
// every pass runs on the calling thread and no work is run ahead.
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

// While one lives on a thread, the passes started there (and on the threads they start)
// run on threads started for each pass instead of the pool's: work beside a game (a book's
// making) then neither waits for the pool nor keeps the game's searches from it. Those
// threads take the calling thread's scheduling priority.
class PassesApart {
  public:
    PassesApart();
    ~PassesApart();
    PassesApart(const PassesApart&) = delete;
    PassesApart& operator=(const PassesApart&) = delete;

  private:
    bool before_;
};

// Runs body(i) for every i in [0, count), each index taken by the next free thread.
void forEachIndex(std::size_t count, int threads, const std::function<void(std::size_t)>& body);

// Work run ahead on a thread of the pool while its caller goes on: a saving of time only,
// since where no thread can be had it is not run at all.
class AheadWork {
  public:
    struct State;
    AheadWork() = default;  // no work
    explicit AheadWork(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // Until waited for: whatever the work uses must outlive it.
    bool pending() const { return state_ != nullptr; }
    // Returns once the work has ended or was passed over, throwing again what it threw.
    void wait();

  private:
    std::shared_ptr<State> state_;
};

// Starts `work` on a thread of the pool beside the passes, whose threads it does not take.
AheadWork runAhead(std::function<void()> work);

}  // namespace glimra
