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
        Pass pass(body, count, chunks);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            start(threads);
            pass_ = &pass;
            helpers_ = static_cast<std::size_t>(std::max(threads, 1) - 1);
            ++round_;
        }
        wake_.notify_all();
        take(pass);
        {
            // The pass lives on this thread's stack: it ends only when every chunk is done
            // and no waiting thread is still inside it.
            std::unique_lock<std::mutex> lock(mutex_);
            done_.wait(lock, [&pass] { return pass.finished == pass.chunks && pass.inside == 0; });
            pass_ = nullptr;
        }
        if (pass.failure) std::rethrow_exception(pass.failure);
        return true;
    }

  private:
    // One pass: its work, cut into chunks, and who is at it.
    struct Pass {
        Pass(const std::function<void(std::size_t, std::size_t)>& work, std::size_t items, std::size_t pieces)
            : body(&work), count(items), chunks(pieces), per((items + pieces - 1) / pieces) {}
        const std::function<void(std::size_t, std::size_t)>* body;
        std::size_t count;
        std::size_t chunks;
        std::size_t per;
        std::atomic<std::size_t> next{0};
        std::size_t finished = 0;  // chunks done, under mutex_
        std::size_t inside = 0;    // waiting threads taking its chunks, under mutex_
        std::exception_ptr failure;
    };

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

    // Runs chunks of `pass` until none is left. A chunk that throws is counted as done;
    // the first exception is thrown again by run() on the calling thread.
    void take(Pass& pass) {
        for (std::size_t c = pass.next++; c < pass.chunks; c = pass.next++) {
            const std::size_t begin = std::min(pass.count, c * pass.per);
            std::exception_ptr failure;
            try {
                (*pass.body)(begin, std::min(pass.count, begin + pass.per));
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard<std::mutex> lock(mutex_);
            if (failure && !pass.failure) pass.failure = failure;
            if (++pass.finished == pass.chunks) done_.notify_one();
        }
    }

    // A waiting thread joins only the passes asking for more threads than its index, and
    // only while the pass it was woken for is still on.
    void work(std::size_t index) {
        unsigned long long seen = 0;
        for (;;) {
            Pass* pass = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || round_ != seen; });
                if (stop_) return;
                seen = round_;
                if (index < helpers_ && pass_ != nullptr) {
                    pass = pass_;
                    ++pass->inside;
                }
            }
            if (pass == nullptr) continue;
            take(*pass);
            const std::lock_guard<std::mutex> lock(mutex_);
            if (--pass->inside == 0 && pass->finished == pass->chunks) done_.notify_one();
        }
    }

    std::mutex busy_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    Pass* pass_ = nullptr;
    std::size_t helpers_ = 0;
    unsigned long long round_ = 0;
    bool stop_ = false;
};

Workers& workers() {
    static Workers w;
    return w;
}

}  // namespace

int threadsToUse(int asked) {
    if (!kThreadsAvailable) return 1;
    return asked > 0 ? asked : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void runChunks(std::size_t count, std::size_t chunks, int threads,
               const std::function<void(std::size_t, std::size_t)>& body) {
    if (count == 0) return;
    chunks = std::min(chunks, count);
    if (!kThreadsAvailable || threads <= 1 || chunks <= 1 || !workers().run(chunks, count, threads, body)) body(0, count);
}

void forEachIndex(std::size_t count, int threads, const std::function<void(std::size_t)>& body) {
    runChunks(count, count, threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) body(i);
    });
}

}  // namespace glimra
