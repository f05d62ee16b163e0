// The search engine below both strategies: its choices with and without tables and on
// any number of threads, and what it does when its memory or work budget runs out.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/prototypes.h"
#include "engine/search.h"

namespace {

using glimra::Search;
using glimra::SearchConfig;
using Words = std::vector<std::string>;

const Words& dictionary() {
    static const Words words = readDictionary(GLIMRA_DICTIONARY);
    return words;
}

std::vector<int> everything(const Search& search) {
    std::vector<int> all(search.pool().size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    return all;
}

// The parts a good opening leaves, small enough to be searched.
std::vector<std::vector<int>> partsAfterTheOpening(const Search& search) {
    const int opening = *search.pool().indexOf("tares");
    std::vector<std::vector<int>> parts = search.split(everything(search), opening);
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return {parts[0], parts[3], parts[10], parts[40]};
}

// The opening is chosen by streaming over the dictionary, the searched sets from a
// table; a search that builds no table, or runs on one thread, must choose the same.
TEST(Search, ChoicesDoNotDependOnTablesOrThreads) {
    Search reference(glimra::kClueFunctionsRule, dictionary());
    SearchConfig streamed;
    streamed.tables = false;
    streamed.threads = 3;
    Search noTables(glimra::kClueFunctionsRule, dictionary(), streamed);
    SearchConfig single;
    single.threads = 1;
    Search oneThread(glimra::kClueFunctionsRule, dictionary(), single);

    const std::vector<int> all = everything(reference);
    const int opening = reference.choose(all).guess;
    EXPECT_EQ(reference.pool().word(opening), "tares");
    EXPECT_EQ(noTables.choose(all).guess, opening);
    EXPECT_EQ(oneThread.choose(all).guess, opening);
    for (const std::vector<int>& part : partsAfterTheOpening(reference)) {
        ASSERT_GT(part.size(), 2u);
        const long long cost = reference.playedCost(part, 1);
        EXPECT_EQ(noTables.playedCost(part, 1), cost) << part.size() << " candidates";
        EXPECT_EQ(oneThread.playedCost(part, 1), cost) << part.size() << " candidates";
    }
}

// Plays every candidate of `set` with the search's own choices; every one must be found.
void expectEveryWordFound(Search& search, const std::vector<int>& set, int maxTries) {
    struct Node {
        std::vector<int> set;
        int tries;
    };
    std::vector<Node> open{{set, 0}};
    std::size_t found = 0;
    while (!open.empty()) {
        Node node = std::move(open.back());
        open.pop_back();
        ASSERT_LT(node.tries, maxTries) << "a secret still unfound after " << maxTries << " tries";
        const int guess = search.choose(node.set, node.tries).guess;
        ASSERT_GE(guess, 0);
        ASSERT_LT(static_cast<std::size_t>(guess), search.pool().size());
        if (std::binary_search(node.set.begin(), node.set.end(), guess)) ++found;
        for (std::vector<int>& part : search.split(node.set, guess)) open.push_back({std::move(part), node.tries + 1});
    }
    EXPECT_EQ(found, set.size());
}

TEST(Search, BudgetsFallBackToTheEstimateAndStillFindEveryWord) {
    Words words;
    for (std::size_t i = 0; i < dictionary().size(); i += 5) words.push_back(dictionary()[i]);
    struct BudgetCase {
        const char* name;
        std::size_t memory;
        long long work;
    };
    for (const BudgetCase& c : {BudgetCase{"memory", 4096, glimra::knobs::kWorkBudget},
                                BudgetCase{"work", glimra::knobs::kMemoryBudget, 2000}}) {
        SearchConfig config;
        config.memoryBudget = c.memory;
        config.workBudget = c.work;
        Search search(glimra::kClueFunctionsRule, words, config);
        const std::vector<int> all = everything(search);
        // A set small enough to be searched, so that the budget is what stops it.
        const std::vector<int> part = search.split(all, search.choose(all).guess).front();
        ASSERT_LE(part.size(), glimra::knobs::kSearchLimit);
        ASSERT_NO_THROW(search.choose(part, 1));
        EXPECT_NE(search.takeNotice(), "") << c.name;
        EXPECT_EQ(search.takeNotice(), "") << c.name << ": said twice";
        expectEveryWordFound(search, all, 20);
        EXPECT_LE(search.cacheBytes() + search.tableBytes(), c.memory + 4096) << c.name;
    }
}

// With a try limit the search keeps games within it where it can: under the counted
// colours the shipped dictionary's least total has a game of seven tries, which a limit
// of six avoids.
TEST(Search, ATryLimitAvoidsLongGamesFirst) {
    const Words& words = dictionary();
    const auto longestGame = [&](Search& search) {
        int worst = 0;
        struct Node {
            std::vector<int> set;
            int tries;
        };
        std::vector<Node> open{{everything(search), 0}};
        while (!open.empty()) {
            Node node = std::move(open.back());
            open.pop_back();
            const int guess = search.choose(node.set, node.tries).guess;
            if (std::binary_search(node.set.begin(), node.set.end(), guess)) worst = std::max(worst, node.tries + 1);
            for (auto& part : search.split(node.set, guess)) open.push_back({std::move(part), node.tries + 1});
        }
        return worst;
    };
    Search plain(glimra::kCountedColoursRule, words);
    SearchConfig limited;
    limited.tryLimit = 6;
    Search withLimit(glimra::kCountedColoursRule, words, limited);
    EXPECT_GT(longestGame(plain), 6);
    EXPECT_LE(longestGame(withLimit), 6);
}

}  // namespace
