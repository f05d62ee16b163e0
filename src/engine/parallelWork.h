// When a pass of the engine is worth sharing out over the threads: only past a knob's
// amount of work, in a few chunks a thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>

#include "engine/knobs.h"
#include "engine/threadPool.h"

namespace glimra {

// Runs body(begin, end) over [0, count), on up to `threads` threads when `work` (codes read
// or computed) is large enough to pay for handing it over, else on the calling thread.
inline void parallelChunks(std::size_t count, int threads, long long work,
                           const std::function<void(std::size_t, std::size_t)>& body) {
    std::size_t chunks = 1;
    if (threads > 1 && work >= knobs::kParallelWork) {
        chunks = std::min<std::size_t>(knobs::kChunksPerThread * static_cast<std::size_t>(threads), count);
    }
    runChunks(count, chunks, threads, body);
}

}  // namespace glimra
