// Hard mode of the guess search: every guess keeps what the clues revealed, every game
// ends, and the choices do not depend on the number of threads. Played on a slice of
// the shipped dictionary large enough that the opening is chosen by the playouts and
// the sets below it by the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/search.h"
#include "searchTree.h"
#include "rules/hardMode.h"

namespace {

using glimra::Search;

std::vector<std::string> dictionarySlice(std::size_t count) {
    std::ifstream in(GLIMRA_DICTIONARY);
    std::vector<std::string> words;
    for (std::string w; words.size() < count && in >> w;) {
        if (w.size() == 5) words.push_back(w);
    }
    return words;
}

struct Played {
    std::vector<int> guesses;  // every choice, in the order the walk makes them
    std::vector<int> tries;    // tries per secret, by pool index
};

// Plays every word as the secret, walking the tree of the search's own choices.
Played playAll(const glimra::ClueRule& rule, const std::vector<std::string>& words, int threads) {
    glimra::SearchConfig config;
    config.hard = true;
    config.tryLimit = 6;
    config.threads = threads;
    Search search(rule, words, config);
    Played played;
    played.tries.assign(words.size(), 0);
    glimra::testing::walkChoices(search, glimra::testing::allIndices(words.size()), &rule, [&](const auto& step) {
        played.guesses.push_back(step.guess);
        EXPECT_TRUE(glimra::HardModeRule(step.revealed).allows(search.pool().word(step.guess)))
            << search.pool().word(step.guess) << " at try " << step.tries + 1;
        if (std::binary_search(step.set.begin(), step.set.end(), step.guess)) {
            played.tries[static_cast<std::size_t>(step.guess)] = step.tries + 1;
        }
        const bool teachesNothing = step.parts.size() == 1 && step.parts.front().size() == step.set.size();
        EXPECT_FALSE(teachesNothing) << "a guess that teaches nothing";
        return !teachesNothing;
    });
    return played;
}

TEST(HardMode, KeepsTheCluesFindsEverySecretAndIgnoresTheThreadCount) {
    const std::vector<std::string> words = dictionarySlice(1200);
    ASSERT_EQ(words.size(), 1200u);
    for (const glimra::ClueRule* rule : {&glimra::kCountedColoursRule, &glimra::kClueFunctionsRule}) {
        SCOPED_TRACE(std::string(rule->name));
        const Played one = playAll(*rule, words, 1);
        for (std::size_t s = 0; s < words.size(); ++s) EXPECT_GT(one.tries[s], 0) << words[s] << " never found";
        const Played four = playAll(*rule, words, 4);
        EXPECT_EQ(one.guesses, four.guesses);
    }
}

}  // namespace
