// Every knob of the guess search, in one place. Changing any of them can move the batch
// signature of glimra-solver and the self-play signature of glimra-assist; the signature
// tests say so when it happens.
#pragma once

#include <cmath>
#include <cstddef>

namespace glimra::knobs {

// Sets up to this size are chosen by searching their subtrees; larger ones by the
// two-step estimate. 400 keeps every part left by a good opening of the shipped
// dictionary under the search; cut to 20 it costs tries.
inline constexpr std::size_t kSearchLimit = 400;

// How many guesses the search tries at a set of a given size, best one-step scores first.
// Widths were raised until more width stopped paying on the shipped dictionary.
inline int searchWidth(std::size_t size) {
    if (size <= 4) return 3;
    if (size <= 12) return 4;
    if (size <= 40) return 5;
    if (size <= 120) return 6;
    return 8;
}

// From this size on a guess is scored by counting its parts in a histogram; below it by
// adding each secret's step as it joins its part. Both give the same sum up to rounding.
inline constexpr std::size_t kWideSet = 512;

// From this size on a small set's rows of the table are gathered before they are read,
// as long as the copy stays under kCopyLimit bytes.
inline constexpr std::size_t kCopiedSet = 16;
inline constexpr std::size_t kCopyLimit = std::size_t{32} << 20;

// How many guesses the two-step estimate compares at a set too large to search.
inline constexpr int kEstimateWidth = 5;

// A candidate tried as a perfect splitter (one that tells every other candidate apart)
// only in sets up to this size; above it no guess can give that many distinct codes.
inline constexpr std::size_t kPerfectSplitLimit = 64;

// Estimated tries to finish a set of `size` candidates from the next guess on. Sets of
// one and two cost exactly 1 and 3; larger ones grow as size * (a + b ln size), with a
// and b fitted to the costs the search itself finds for the parts of the shipped
// dictionary (Search::searchedCost exists for that fit). Worsening the fit costs tries.
inline constexpr double kEstimateBase = 1.455;
inline constexpr double kEstimateLogSlope = 0.268;
inline double estimatedCost(std::size_t size) {
    const double m = static_cast<double>(size);
    if (size <= 2) return size == 0 ? 0.0 : 2.0 * m - 1.0;
    return m * (kEstimateBase + kEstimateLogSlope * std::log(m));
}

// The search's work, counted in clue codes read or computed, is bounded per decision:
// past this the remaining subtrees are valued by the estimate instead of searched. Above
// what any decision of the shipped dictionary needs (at most 21 million), so it never
// binds there; it keeps a word list of unusual bytes from searching for hours.
inline constexpr long long kWorkBudget = 25'000'000;

// And no more than this per candidate of the set being chosen for, so that the sets of
// one try, which together hold each word once, share a budget in proportion to the
// dictionary. The shipped dictionary's hungriest decision reads about 155,000 per candidate.
inline constexpr long long kWorkPerCandidate = 200'000;

// The two-step estimate at a large set reads about (guesses x set) codes per compared
// guess; past this much the choice is the best one-step score alone.
inline constexpr long long kEstimateWorkBudget = 3'000'000'000;

// Memory shared by the clue tables and the cache of solved sets. Past it the cache is
// emptied, and a table that would not fit is not built: that decision comes from the
// one-step score, streamed without a table.
inline constexpr std::size_t kMemoryBudget = std::size_t{512} << 20;

// A finished game longer than the try limit costs this much more than any total of tries
// could, so a search with a try limit first keeps games within it, then minimises tries.
inline constexpr long long kOverLimitPenalty = 1'000'000'000;

// Passes over this many codes are split across the waiting threads; smaller ones take
// less time than handing them over. The result never depends on the number of threads.
inline constexpr long long kParallelWork = 2'000'000;

}  // namespace glimra::knobs
