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
#include "rules/hardMode.h"

namespace {

using glimra::Revealed;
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
    struct Frame {
        std::vector<int> set;
        int depth;
        Revealed revealed;
    };
    std::vector<int> all(words.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    std::vector<Frame> stack{{all, 0, {}}};
    while (!stack.empty()) {
        Frame f = std::move(stack.back());
        stack.pop_back();
        const int guess = search.choose(f.set, f.depth, f.revealed).guess;
        played.guesses.push_back(guess);
        EXPECT_TRUE(glimra::HardModeRule(f.revealed).allows(search.pool().word(guess)))
            << search.pool().word(guess) << " at try " << f.depth + 1;
        if (std::binary_search(f.set.begin(), f.set.end(), guess)) played.tries[static_cast<std::size_t>(guess)] = f.depth + 1;
        const auto parts = search.split(f.set, guess);
        EXPECT_FALSE(parts.size() == 1 && parts.front().size() == f.set.size()) << "a guess that teaches nothing";
        if (parts.size() == 1 && parts.front().size() == f.set.size()) break;
        for (const auto& part : parts) {
            Revealed next = f.revealed;
            rule.reveal(search.pool().word(guess), search.code(guess, part.front()), next);
            stack.push_back({part, f.depth + 1, next});
        }
    }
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
