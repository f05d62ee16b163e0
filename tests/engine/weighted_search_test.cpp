// The search with words weighted by how likely each is to be the secret: its costs on a
// list small enough to work by hand, the likely candidate played, and choices that do not
// depend on tables or threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/search.h"
#include "harness/prototypes.h"
#include "searchTree.h"

namespace {

using glimra::Search;
using glimra::SearchConfig;
using Words = std::vector<std::string>;

SearchConfig weighted(std::vector<double> weights, int tryLimit = 0) {
    SearchConfig config;
    config.weights = std::move(weights);
    config.tryLimit = tryLimit;
    config.threads = 2;
    return config;
}

// cigar and cider tell the other two apart; jumpy shares no letter with either, so it
// leaves them together. Alike, a candidate that tells the others apart is best: one try
// for it, two for each other (5). With jumpy four times as likely as each other word
// (1024 : 4096 : 1024, which the search keeps as they are), jumpy first costs
// 6 (every word's first try) + 2 (cigar, next) + 1 (cider, the try after) = 9 units of
// 1024, against 6 + 4 + 1 = 11 for cigar first.
TEST(WeightedSearch, CostsOnThreeWordsAreTheWorkedOnes) {
    const Words words{"cigar", "jumpy", "cider"};
    const std::vector<int> all{0, 1, 2};
    Search alike(glimra::kCountedColoursRule, words, weighted({1, 1, 1}));
    EXPECT_EQ(alike.boundedCost(all, 0, Search::kUnbounded), 5);
    EXPECT_EQ(alike.choose(all).guess, 0);

    Search likelyJumpy(glimra::kCountedColoursRule, words, weighted({1024, 4096, 1024}));
    EXPECT_EQ(likelyJumpy.boundedCost(all, 0, Search::kUnbounded), 9 * 1024);
    EXPECT_EQ(likelyJumpy.choose(all).guess, 1);
    EXPECT_EQ(likelyJumpy.playedCost(all), 9 * 1024);

    // cider the likeliest: it tells the others apart, so it is first, and alone costs the least.
    Search likelyCider(glimra::kCountedColoursRule, words, weighted({1024, 1024, 4096}));
    EXPECT_EQ(likelyCider.boundedCost(all, 0, Search::kUnbounded), 6 * 1024 + 2 * 1024);
    EXPECT_EQ(likelyCider.choose(all).guess, 2);

    // Past a try limit of one every word but the first guess is a game too long: the
    // least weight past it (cigar's and cider's) comes first.
    Search limited(glimra::kCountedColoursRule, words, weighted({1024, 4096, 1024}, 1));
    EXPECT_EQ(limited.choose(all).guess, 1);
}

const Words& dictionary() {
    static const Words words = readDictionary(GLIMRA_DICTIONARY);
    return words;
}

// The largest parts a good opening leaves.
std::vector<std::vector<int>> partsAfterTheOpening(const Search& search) {
    const int opening = *search.pool().indexOf("tares");
    std::vector<std::vector<int>> parts =
        search.split(glimra::testing::allIndices(search.pool().size()), opening);
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return {parts[0], parts[2], parts[9]};
}

// Words of three weights, by their place in the list.
std::vector<double> tieredWeights(std::size_t count) {
    std::vector<double> weights(count);
    for (std::size_t i = 0; i < count; ++i) weights[i] = i % 3 == 0 ? 1.0 : (i % 3 == 1 ? 0.1 : 0.01);
    return weights;
}

// Whatever the other weights, a candidate at least as likely as all the others together
// is the guess; and weights all alike are no weights at all.
TEST(WeightedSearch, ALikelyCandidateIsPlayedAndEqualWeightsChangeNothing) {
    const Words& words = dictionary();
    SearchConfig limit;
    limit.tryLimit = 6;
    Search plain(glimra::kCountedColoursRule, words, limit);
    SearchConfig alikeConfig = limit;
    alikeConfig.weights.assign(words.size(), 2.5);
    Search alike(glimra::kCountedColoursRule, words, alikeConfig);
    for (const std::vector<int>& part : partsAfterTheOpening(plain)) {
        const Search::Choice a = plain.choose(part, 1);
        const Search::Choice b = alike.choose(part, 1);
        EXPECT_EQ(a.guess, b.guess);
        EXPECT_EQ(a.expectedLeft, b.expectedLeft);

        // The last candidate weighs as much as the rest together.
        std::vector<double> weights = tieredWeights(words.size());
        double rest = 0;
        for (std::size_t k = 0; k + 1 < part.size(); ++k) rest += weights[static_cast<std::size_t>(part[k])];
        weights[static_cast<std::size_t>(part.back())] = rest;
        SearchConfig config = limit;
        config.weights = weights;
        Search likely(glimra::kCountedColoursRule, words, config);
        EXPECT_NE(a.guess, part.back()) << "the test needs a part whose best guess alike is another word";
        EXPECT_EQ(likely.choose(part, 1).guess, part.back()) << part.size() << " candidates";
    }
}

// The weighted ranking streams the codes or reads them from a table, on any number of
// threads: the choices, and the costs the lookahead finds, must not depend on which.
TEST(WeightedSearch, ChoicesDoNotDependOnTablesOrThreads) {
    const Words& words = dictionary();
    SearchConfig base = weighted(tieredWeights(words.size()), 6);
    SearchConfig noTables = base;
    noTables.tables = false;
    SearchConfig one = base;
    one.threads = 1;
    Search a(glimra::kCountedColoursRule, words, base);
    Search b(glimra::kCountedColoursRule, words, noTables);
    Search c(glimra::kCountedColoursRule, words, one);
    for (const std::vector<int>& part : partsAfterTheOpening(a)) {
        const int guess = a.choose(part, 1).guess;
        EXPECT_EQ(b.choose(part, 1).guess, guess);
        EXPECT_EQ(c.choose(part, 1).guess, guess);
        EXPECT_EQ(a.playedCost(part, 1), c.playedCost(part, 1));
    }
    // Weighted, the search differs from the plain one somewhere among these parts.
    Search plain(glimra::kCountedColoursRule, words, weighted({}, 6));
    bool differs = false;
    for (const std::vector<int>& part : partsAfterTheOpening(plain)) {
        differs = differs || plain.choose(part, 1).guess != a.choose(part, 1).guess;
    }
    EXPECT_TRUE(differs);
}

}  // namespace
