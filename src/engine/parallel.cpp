#include "engine/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/knobs.h"

namespace glimra {

namespace {

// Threads kept waiting for the next call. One call at a time uses them; a call made while
// they are busy (from another thread) runs on its own thread instead.
class Workers {
  public:
    ~Workers() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // False when another call holds the workers.
    bool run(std::size_t chunks, std::size_t count, int threads,
             const std::function<void(std::size_t, std::size_t)>& body) {
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock()) return false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            try {
                while (threads_.size() + 1 < static_cast<std::size_t>(threads)) {
                    threads_.emplace_back([this] { work(); });
                }
            } catch (...) {
                // Fewer threads than asked for: those there are, and this one, do the work.
            }
            body_ = &body;
            count_ = count;
            chunks_ = chunks;
            per_ = (count + chunks - 1) / chunks;
            next_ = 0;
            finished_ = 0;
            ++round_;
        }
        wake_.notify_all();
        take();
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return finished_ == chunks_; });
        body_ = nullptr;
        if (failure_) {
            std::exception_ptr failure;
            failure.swap(failure_);
            std::rethrow_exception(failure);
        }
        return true;
    }

  private:
    // Runs chunks of the current call until none is left. A chunk that throws is counted
    // as done; the first exception is thrown again by run() on the calling thread.
    void take() {
        for (std::size_t c = next_++; c < chunks_; c = next_++) {
            const std::size_t begin = std::min(count_, c * per_);
            std::exception_ptr failure;
            try {
                (*body_)(begin, std::min(count_, begin + per_));
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard<std::mutex> lock(mutex_);
            if (failure && !failure_) failure_ = failure;
            if (++finished_ == chunks_) done_.notify_one();
        }
    }

    void work() {
        unsigned long long seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || round_ != seen; });
                if (stop_) return;
                seen = round_;
            }
            take();
        }
    }

    std::mutex busy_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void(std::size_t, std::size_t)>* body_ = nullptr;
    std::size_t count_ = 0;
    std::size_t chunks_ = 0;
    std::size_t per_ = 0;
    std::atomic<std::size_t> next_{0};
    std::size_t finished_ = 0;
    std::exception_ptr failure_;
    unsigned long long round_ = 0;
    bool stop_ = false;
};

Workers& workers() {
    static Workers w;
    return w;
}

}  // namespace

void parallelChunks(std::size_t count, int threads, long long work,
                    const std::function<void(std::size_t, std::size_t)>& body) {
    std::size_t chunks = 1;
    if (threads > 1 && work >= knobs::kParallelWork) {
        // A few chunks a thread, so that one slow chunk does not keep the others waiting.
        chunks = std::min<std::size_t>(knobs::kChunksPerThread * static_cast<std::size_t>(threads), count);
    }
    if (chunks <= 1 || !workers().run(chunks, count, threads, body)) body(0, count);
}

void runOnThreads(int threads, const std::function<void()>& worker) {
    std::mutex mutex;
    std::exception_ptr failure;
    const auto guarded = [&] {
        try {
            worker();
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (int t = 1; t < threads; ++t) helpers.emplace_back(guarded);
    } catch (...) {
        // No thread to start: what is already running, and this thread, do the work.
    }
    guarded();
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace glimra
