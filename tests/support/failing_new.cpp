/*
 * Replaces the global operator new and delete with versions over malloc and free, so a test can
 * make chosen allocations throw std::bad_alloc by setting two atomics that allocate reads at each
 * request.
 */
#include "failing_new.h"

#include <cstdlib>
#include <new>
#include <thread>

namespace glimra::testing {

std::atomic<std::size_t> failAbove{static_cast<std::size_t>(-1)};
std::atomic<bool> failOnlyOtherThreads{false};

}  // namespace glimra::testing

namespace {

const std::thread::id startingThread = std::this_thread::get_id();

void* allocate(std::size_t size) {
    using namespace glimra::testing;
    if (size > failAbove.load() && (!failOnlyOtherThreads.load() || std::this_thread::get_id() != startingThread)) {
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhaustion here, so a request for 0 bytes
    // asks for 1.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
