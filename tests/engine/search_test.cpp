// The search engine below both strategies: its choices with and without tables and on
// any number of threads, and what it does when its memory or work budget runs out.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/prototypes.h"
#include "engine/search.h"
#include "searchTree.h"

namespace {

using glimra::Search;
using glimra::SearchConfig;
using Words = std::vector<std::string>;

const Words& dictionary() {
    static const Words words = readDictionary(GLIMRA_DICTIONARY);
    return words;
}

std::vector<int> everything(const Search& search) { return glimra::testing::allIndices(search.pool().size()); }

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
    std::size_t found = 0;
    glimra::testing::walkChoices(search, set, nullptr, [&](const auto& step) {
        EXPECT_LT(step.tries, maxTries) << "a secret still unfound after " << maxTries << " tries";
        EXPECT_GE(step.guess, 0);
        EXPECT_LT(static_cast<std::size_t>(step.guess), search.pool().size());
        if (std::binary_search(step.set.begin(), step.set.end(), step.guess)) ++found;
        return step.tries < maxTries && step.guess >= 0 && static_cast<std::size_t>(step.guess) < search.pool().size();
    });
    EXPECT_EQ(found, set.size());
}

TEST(Search, BudgetsFallBackToTheEstimateAndStillFindEveryWord) {
    Words words;
    for (std::size_t i = 0; i < dictionary().size(); i += 5) words.push_back(dictionary()[i]);
    struct BudgetCase {
        const char* name;
        std::size_t memory;
        long long work;
        glimra::SearchEvent event;  // the first thing the budget changed
    };
    for (const BudgetCase& c :
         {BudgetCase{"memory", 4096, glimra::knobs::kWorkBudget, glimra::SearchEvent::NoRoomForTable},
          BudgetCase{"work", glimra::knobs::kMemoryBudget, 2000, glimra::SearchEvent::WorkBudgetReached}}) {
        SearchConfig config;
        config.memoryBudget = c.memory;
        config.workBudget = c.work;
        Search search(glimra::kClueFunctionsRule, words, config);
        const std::vector<int> all = everything(search);
        // A set small enough to be searched, so that the budget is what stops it.
        const std::vector<int> part = search.split(all, search.choose(all).guess).front();
        ASSERT_LE(part.size(), glimra::knobs::kSearchLimit);
        ASSERT_NO_THROW(search.choose(part, 1));
        EXPECT_EQ(search.takeEvent(), c.event) << c.name;
        EXPECT_EQ(search.takeEvent(), glimra::SearchEvent::None) << c.name << ": told twice";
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
        glimra::testing::walkChoices(search, everything(search), nullptr, [&](const auto& step) {
            if (std::binary_search(step.set.begin(), step.set.end(), step.guess)) worst = std::max(worst, step.tries + 1);
            return true;
        });
        return worst;
    };
    Search plain(glimra::kCountedColoursRule, words);
    SearchConfig limited;
    limited.tryLimit = 6;
    Search withLimit(glimra::kCountedColoursRule, words, limited);
    EXPECT_GT(longestGame(plain), 6);
    EXPECT_LE(longestGame(withLimit), 6);
}

// The lookahead cuts a guess's subtree short once it cannot beat the bound; the cost it
// returns must still be exact below the bound and at or above it otherwise. Checked on
// small sets, with and without a try limit and in hard mode, against the same search run
// with no bound, for bounds below, at and above the true cost.
TEST(Search, TheBoundCutsWorkButNeverTheCost) {
    Words words;
    for (std::size_t i = 0; i < dictionary().size(); i += 7) words.push_back(dictionary()[i]);
    struct BoundCase {
        const char* name;
        const glimra::ClueRule* rule;
        int tryLimit;
        bool hard;
    };
    for (const BoundCase& c : {BoundCase{"plain", &glimra::kClueFunctionsRule, 0, false},
                               BoundCase{"try limit", &glimra::kCountedColoursRule, 4, false},
                               BoundCase{"hard", &glimra::kCountedColoursRule, 5, true}}) {
        SearchConfig config;
        config.tryLimit = c.tryLimit;
        config.hard = c.hard;
        config.threads = 2;
        Search unbounded(*c.rule, words, config);
        const std::vector<int> all = everything(unbounded);
        std::vector<std::vector<int>> parts = unbounded.split(all, unbounded.choose(all).guess);
        std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
        std::size_t checked = 0;
        for (std::size_t p = 0; p < parts.size() && checked < 12; p += 3) {
            const std::vector<int>& part = parts[p];
            if (part.size() < 3 || part.size() > glimra::knobs::kSearchLimit) continue;
            ++checked;
            const long long exact = unbounded.boundedCost(part, 1, Search::kUnbounded);
            for (const long long bound : {exact - 3, exact, exact + 1, exact + 40}) {
                // A fresh search each time, so that nothing cached by another bound helps.
                Search bounded(*c.rule, words, config);
                const long long cost = bounded.boundedCost(part, 1, bound);
                if (exact < bound) {
                    EXPECT_EQ(cost, exact) << c.name << ": " << part.size() << " candidates, bound " << bound;
                } else {
                    EXPECT_GE(cost, bound) << c.name << ": " << part.size() << " candidates, bound " << bound;
                }
            }
        }
        EXPECT_GE(checked, 6u) << c.name;
    }
}

}  // namespace
