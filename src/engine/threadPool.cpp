#include "engine/threadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace glimra {

// Work run ahead: queued, then run by one waiting thread, which alone touches `work`; the
// rest is under the pool's mutex.
struct AheadWork::State {
    std::function<void()> work;
    bool ended = false;
    std::exception_ptr failure;
};

namespace {

// One pass: its work, cut into chunks, and who is at it.
struct Pass {
    Pass(const std::function<void(std::size_t, std::size_t)>& work, std::size_t items, std::size_t pieces)
        : body(&work), count(items), chunks(pieces), per((items + pieces - 1) / pieces) {}
    const std::function<void(std::size_t, std::size_t)>* body;
    std::size_t count;
    std::size_t chunks;
    std::size_t per;
    std::atomic<std::size_t> next{0};
    std::size_t finished = 0;  // chunks done, under the pool's mutex
    std::size_t joined = 0;    // waiting threads that took part, under the pool's mutex
    std::size_t inside = 0;    // waiting threads taking its chunks now, under the pool's mutex
    std::exception_ptr failure;
};

// Threads kept waiting for the next pass or work run ahead. One pass at a time uses them;
// a pass started while they are busy runs on its own thread instead. A thread running
// work ahead is not one of a pass's helpers: there are as many more threads as such work.
class Workers {
  public:
    ~Workers();
    // False when another pass holds the workers.
    bool run(std::size_t chunks, std::size_t count, int threads,
             const std::function<void(std::size_t, std::size_t)>& body);
    // False when no thread can be had for it.
    bool runAhead(const std::shared_ptr<AheadWork::State>& state);
    void wait(AheadWork::State& state);

  private:
    // What a waiting thread is given: work ahead, or a pass to help with.
    struct Job {
        std::shared_ptr<AheadWork::State> ahead;
        Pass* pass = nullptr;
    };
    void start(std::size_t helpers);
    void take(Pass& pass);
    void finish(Pass& pass);
    void runAheadWork(AheadWork::State& state);
    void work();
    bool await(unsigned long long& seen, Job& job);
    void help(Pass& pass);

    std::mutex busy_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;   // a pass's last chunk or helper is done: its one caller waits
    std::condition_variable ended_;  // a work ahead ended
    std::vector<std::thread> threads_;
    std::deque<std::shared_ptr<AheadWork::State>> queued_;
    std::size_t ahead_ = 0;  // work ahead queued or running
    Pass* pass_ = nullptr;
    std::size_t helpers_ = 0;
    unsigned long long round_ = 0;
    bool stop_ = false;
};

Workers::~Workers() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool Workers::run(std::size_t chunks, std::size_t count, int threads,
                  const std::function<void(std::size_t, std::size_t)>& body) {
    std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    Pass pass(body, count, chunks);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        helpers_ = static_cast<std::size_t>(std::max(threads, 1) - 1);
        start(helpers_);
        pass_ = &pass;
        ++round_;
    }
    wake_.notify_all();
    take(pass);
    finish(pass);
    if (pass.failure) std::rethrow_exception(pass.failure);
    return true;
}

// The pass lives on the calling thread's stack: it ends only when every chunk is done and
// no waiting thread is still inside it.
void Workers::finish(Pass& pass) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&pass] { return pass.finished == pass.chunks && pass.inside == 0; });
    pass_ = nullptr;
}

bool Workers::runAhead(const std::shared_ptr<AheadWork::State>& state) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return false;
        queued_.push_back(state);
        ++ahead_;
        start(pass_ != nullptr ? helpers_ : 0);
        if (threads_.empty()) {
            queued_.pop_back();
            --ahead_;
            return false;
        }
    }
    wake_.notify_all();
    return true;
}

void Workers::wait(AheadWork::State& state) {
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait(lock, [&state] { return state.ended; });
}

// Grows the waiting threads to `helpers` and one for each work ahead. Fewer, when no more
// can be started: those there are, and the calling thread, do the work.
void Workers::start(std::size_t helpers) {
    try {
        while (threads_.size() < helpers + ahead_) threads_.emplace_back([this] { work(); });
    } catch (...) {
    }
}

// Runs chunks of `pass` until none is left. A chunk that throws is counted as done; the
// first exception is thrown again by run() on the calling thread.
void Workers::take(Pass& pass) {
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

// The work is let go of on this thread, before whoever waits for it is told it ended.
void Workers::runAheadWork(AheadWork::State& state) {
    std::exception_ptr failure;
    try {
        state.work();
    } catch (...) {
        failure = std::current_exception();
    }
    state.work = nullptr;
    const std::lock_guard<std::mutex> lock(mutex_);
    state.failure = failure;
    state.ended = true;
    --ahead_;
    ended_.notify_all();
}

void Workers::work() {
    unsigned long long seen = 0;
    for (Job job; await(seen, job); job = Job{}) {
        if (job.ahead) runAheadWork(*job.ahead);
        if (job.pass != nullptr) help(*job.pass);
    }
}

// Waits for work ahead, taken first, or a pass that wants more helpers (only while the pass
// the thread was woken for is still on); false once the pool stops.
bool Workers::await(unsigned long long& seen, Job& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [&] { return stop_ || round_ != seen || !queued_.empty(); });
    if (stop_) return false;
    if (!queued_.empty()) {
        job.ahead = std::move(queued_.front());
        queued_.pop_front();
        return true;
    }
    seen = round_;
    if (pass_ != nullptr && pass_->joined < helpers_) {
        job.pass = pass_;
        ++job.pass->joined;
        ++job.pass->inside;
    }
    return true;
}

void Workers::help(Pass& pass) {
    take(pass);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (--pass.inside == 0 && pass.finished == pass.chunks) done_.notify_one();
}

// Set on the threads whose passes run apart from the pool.
thread_local bool passesApart = false;

// A pass on `threads` - 1 threads started for it and the calling thread; fewer when no more
// can be started. The first exception of a chunk is thrown again once all have stopped.
void runApart(std::size_t count, std::size_t chunks, int threads,
              const std::function<void(std::size_t, std::size_t)>& body) {
    const std::size_t per = (count + chunks - 1) / chunks;
    std::atomic<std::size_t> next{0};
    std::mutex failing;
    std::exception_ptr failure;
    const auto take = [&] {
        for (std::size_t c = next++; c < chunks; c = next++) {
            const std::size_t begin = std::min(count, c * per);
            try {
                body(begin, std::min(count, begin + per));
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failing);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min(chunks, static_cast<std::size_t>(threads)) - 1;
    try {
        helpers.reserve(wanted);
        while (helpers.size() < wanted) {
            helpers.emplace_back([&take] {
                passesApart = true;
                take();
            });
        }
    } catch (...) {
    }
    take();
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}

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
    const bool parallel = kThreadsAvailable && threads > 1 && chunks > 1;
    if (parallel && passesApart) {
        runApart(count, chunks, threads, body);
    } else if (!parallel || !workers().run(chunks, count, threads, body)) {
        body(0, count);  // one pass on this thread, also when the pool is taken
    }
}

PassesApart::PassesApart() : before_(passesApart) { passesApart = true; }
PassesApart::~PassesApart() { passesApart = before_; }

void forEachIndex(std::size_t count, int threads, const std::function<void(std::size_t)>& body) {
    runChunks(count, count, threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) body(i);
    });
}

AheadWork runAhead(std::function<void()> work) {
    if (!kThreadsAvailable) return {};
    try {
        auto state = std::make_shared<AheadWork::State>();
        state->work = std::move(work);
        if (workers().runAhead(state)) return AheadWork(std::move(state));
    } catch (const std::bad_alloc&) {
        // No memory to hand the work over: it is not run, as without a thread.
    }
    return {};
}

void AheadWork::wait() {
    if (!state_) return;
    const std::shared_ptr<State> state = std::move(state_);
    state_ = nullptr;
    workers().wait(*state);
    if (state->failure) std::rethrow_exception(state->failure);
}

}  // namespace glimra
