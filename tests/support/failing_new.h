// Allocations that fail on demand, for tests of what a program does when memory runs out.
// Linking support/failing_new.cpp into a test replaces the global operator new.
#pragma once

#include <atomic>
#include <cstddef>

namespace glimra::testing {

// Allocations larger than this throw std::bad_alloc (none while it is the largest size).
extern std::atomic<std::size_t> failAbove;
// With this set, only threads other than the one that started the test fail.
extern std::atomic<bool> failOnlyOtherThreads;

}  // namespace glimra::testing
