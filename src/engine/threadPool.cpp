#include "engine/threadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace glimra {

namespace {

// Threads kept waiting for the next pass. One pass at a time uses them; a pass started
// while they are busy runs on its own thread instead.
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

    // False when another pass holds the workers.
    bool run(std::size_t chunks, std::size_t count, int threads,
             const std::function<void(std::size_t, std::size_t)>& body) {
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock()) return false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            start(threads);
            body_ = &body;
            count_ = count;
            chunks_ = chunks;
            per_ = (count + chunks - 1) / chunks;
            helpers_ = static_cast<std::size_t>(std::max(threads, 1) - 1);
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
            std::swap(failure, failure_);
            std::rethrow_exception(failure);
        }
        return true;
    }

  private:
    // Grows the waiting threads to threads - 1. Fewer than asked for, when no more can be
    // started: those there are, and the calling thread, do the work.
    void start(int threads) {
        try {
            while (threads_.size() + 1 < static_cast<std::size_t>(threads)) {
                const std::size_t index = threads_.size();
                threads_.emplace_back([this, index] { work(index); });
            }
        } catch (...) {
        }
    }

    // Runs chunks of the current pass until none is left. A chunk that throws is counted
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

    // A waiting thread joins only the passes asking for more threads than its index.
    void work(std::size_t index) {
        unsigned long long seen = 0;
        for (;;) {
            bool join = false;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || round_ != seen; });
                if (stop_) return;
                seen = round_;
                join = index < helpers_;
            }
            if (join) take();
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
    std::size_t helpers_ = 0;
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

void runChunks(std::size_t count, std::size_t chunks, int threads,
               const std::function<void(std::size_t, std::size_t)>& body) {
    if (count == 0) return;
    chunks = std::min(chunks, count);
    if (threads <= 1 || chunks <= 1 || !workers().run(chunks, count, threads, body)) body(0, count);
}

void forEachIndex(std::size_t count, int threads, const std::function<void(std::size_t)>& body) {
    runChunks(count, count, threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) body(i);
    });
}

}  // namespace glimra
