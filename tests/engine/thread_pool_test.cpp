// The waiting threads shared by every parallel pass and the work run ahead: each piece of
// work is done exactly once however the passes follow each other, and a failure reaches
// the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "engine/threadPool.h"

namespace {

// Passes of changing sizes back to back, as the playouts make them: a thread still leaving
// one pass must never take a chunk of the next one twice or with the wrong bounds.
TEST(ThreadPool, EveryIndexOnceAcrossPassesOfChangingSizes) {
    std::vector<std::atomic<int>> hits(512);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t count = 2 + static_cast<std::size_t>(round * 37 % 500);
        for (std::size_t i = 0; i < count; ++i) hits[i] = 0;
        if (round % 2 == 0) {
            glimra::forEachIndex(count, 8, [&](std::size_t i) { ++hits[i]; });
        } else {
            glimra::runChunks(count, 1 + static_cast<std::size_t>(round % 61), 8, [&](std::size_t begin, std::size_t end) {
                for (std::size_t i = begin; i < end; ++i) ++hits[i];
            });
        }
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(hits[i], 1) << "round " << round << " index " << i;
    }
}

TEST(ThreadPool, AFailureOnAnyThreadIsThrownToTheCallerAfterAllStop) {
    std::atomic<int> done{0};
    EXPECT_THROW(glimra::forEachIndex(64, 6,
                                      [&](std::size_t i) {
                                          ++done;
                                          if (i == 17) throw std::runtime_error("chunk 17");
                                      }),
                 std::runtime_error);
    EXPECT_EQ(done, 64);
    // The threads are still there for the next pass.
    std::atomic<int> again{0};
    glimra::forEachIndex(100, 6, [&](std::size_t) { ++again; });
    EXPECT_EQ(again, 100);
}

// Passes made by work run ahead and by its caller at the same time, as a session's solving
// ahead and a search of the caller's would: each does every index of its own once.
TEST(ThreadPool, WorkRunAheadAndItsCallerEachDoTheirPassesWhole) {
    const auto passes = [](std::vector<std::atomic<int>>& hits) {
        for (int round = 0; round < 300; ++round) {
            glimra::forEachIndex(hits.size(), 4, [&](std::size_t i) { ++hits[i]; });
        }
    };
    std::vector<std::atomic<int>> ahead(97), caller(89);
    glimra::AheadWork work = glimra::runAhead([&] { passes(ahead); });
    ASSERT_TRUE(work.pending());
    passes(caller);
    work.wait();
    EXPECT_FALSE(work.pending());
    for (const std::atomic<int>& hit : ahead) ASSERT_EQ(hit, 300);
    for (const std::atomic<int>& hit : caller) ASSERT_EQ(hit, 300);
}

TEST(ThreadPool, AFailureOfWorkRunAheadIsThrownToWhoeverWaitsOnce) {
    glimra::AheadWork work = glimra::runAhead([] { throw std::runtime_error("ahead"); });
    EXPECT_THROW(work.wait(), std::runtime_error);
    EXPECT_NO_THROW(work.wait());
    std::atomic<bool> ran{false};
    glimra::AheadWork next = glimra::runAhead([&] { ran = true; });
    next.wait();
    EXPECT_TRUE(ran);
}

}  // namespace
