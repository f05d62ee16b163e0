#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "searchKnobs.h"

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
            while (threads_.size() + 1 < static_cast<std::size_t>(threads)) {
                threads_.emplace_back([this] { work(); });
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
        return true;
    }

  private:
    // Runs chunks of the current call until none is left.
    void take() {
        for (std::size_t c = next_++; c < chunks_; c = next_++) {
            const std::size_t begin = std::min(count_, c * per_);
            (*body_)(begin, std::min(count_, begin + per_));
            const std::lock_guard<std::mutex> lock(mutex_);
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
        chunks = std::min<std::size_t>(4 * static_cast<std::size_t>(threads), count);
    }
    if (chunks <= 1 || !workers().run(chunks, count, threads, body)) body(0, count);
}

}  // namespace glimra
