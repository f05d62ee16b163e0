// A choice made in slices (Search::think) is the choice made at once: the same guess and
// the same cache after it, whether it is finished by more slices or by choose, and a
// choice left unfinished leaves nothing in the cache once the search turns to another.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/search.h"
#include "harness/prototypes.h"
#include "searchTree.h"

namespace {

using glimra::Search;

const std::vector<std::string>& dictionary() {
    static const std::vector<std::string> words = readDictionary(GLIMRA_DICTIONARY);
    return words;
}

// A slice this small stops at nearly every node: a large part's choice takes many.
constexpr long long kSmallSlice = 20'000;

// A work budget that the largest parts' choices run out of, so that a choice depends on
// the work counted and on what the cache held when it began, as a slower one would.
Search makeSearch() {
    glimra::SearchConfig config;
    config.workBudget = 6'000'000;
    return Search(glimra::kClueFunctionsRule, dictionary(), config);
}

// The two largest parts the opening leaves, each searched.
std::vector<std::vector<int>> largestParts(const Search& search) {
    const int opening = *search.pool().indexOf("tares");
    std::vector<std::vector<int>> parts =
        search.split(glimra::testing::allIndices(search.pool().size()), opening);
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return {parts[0], parts[1]};
}

// What a search chose for each set, in order, and the cache it holds after: with every
// choice cached by exact contents, two searches that made the same choices hold the same.
struct Outcome {
    std::vector<int> guesses;
    std::size_t cacheBytes;
    bool operator==(const Outcome&) const = default;
};

Outcome chooseEach(Search& search, const std::vector<std::vector<int>>& sets) {
    Outcome outcome{{}, 0};
    for (const std::vector<int>& set : sets) outcome.guesses.push_back(search.choose(set, 1).guess);
    outcome.cacheBytes = search.cacheBytes();
    return outcome;
}

// The choice after a part, one try further, depends on what the part's choice cached.
std::vector<int> nextPart(Search& search, const std::vector<int>& part) {
    std::vector<std::vector<int>> next = search.split(part, search.choose(part, 1).guess);
    return *std::max_element(next.begin(), next.end(),
                             [](const auto& a, const auto& b) { return a.size() < b.size(); });
}

TEST(SearchThink, AChoiceInSlicesIsTheChoiceMadeAtOnce) {
    Search atOnce = makeSearch();
    const std::vector<std::vector<int>> parts = largestParts(atOnce);
    const Outcome expected = chooseEach(atOnce, {parts[0]});
    const int after = atOnce.choose(nextPart(atOnce, parts[0]), 2).guess;

    // Finished by slices, then by choose after a few.
    for (const int slices : {-1, 1, 4}) {
        Search sliced = makeSearch();
        int taken = 0;
        while (taken != slices && !sliced.think(parts[0], 1, {}, kSmallSlice)) ++taken;
        if (slices < 0) {
            EXPECT_GT(taken, 10) << "the choice took too few slices to tell";
        }
        EXPECT_EQ(chooseEach(sliced, {parts[0]}), expected) << slices << " slices";
        EXPECT_EQ(sliced.choose(nextPart(sliced, parts[0]), 2).guess, after) << slices << " slices";
    }
}

TEST(SearchThink, AChoiceLeftUnfinishedLeavesNothingBehind) {
    Search plain = makeSearch();
    const std::vector<std::vector<int>> parts = largestParts(plain);
    // The other part chosen first, then the one thought about: as though never begun.
    const Outcome expected = chooseEach(plain, {parts[1], parts[0]});
    for (const int slices : {1, 3, 12}) {
        Search thinking = makeSearch();
        for (int k = 0; k < slices; ++k) ASSERT_FALSE(thinking.think(parts[0], 1, {}, kSmallSlice));
        EXPECT_EQ(chooseEach(thinking, {parts[1], parts[0]}), expected) << slices << " slices";
    }
    // Nor when the next choice thought about is another.
    Search turning = makeSearch();
    for (int k = 0; k < 5; ++k) ASSERT_FALSE(turning.think(parts[0], 1, {}, kSmallSlice));
    while (!turning.think(parts[1], 1, {}, kSmallSlice)) {
    }
    EXPECT_EQ(chooseEach(turning, {parts[1], parts[0]}), expected);
}

}  // namespace
