// The tests' walk over the tree of the search's own choices, and the set of every word.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/search.h"

namespace glimra::testing {

// 0, 1, ..., n - 1: every word of a pool of n as a candidate set.
inline std::vector<int> allIndices(std::size_t n) {
    std::vector<int> all(n);
    for (std::size_t i = 0; i < n; ++i) all[i] = static_cast<int>(i);
    return all;
}

// One set of the walk: its candidates, the tries made to reach it, what the clues so far
// revealed (followed only when `rule` is given), the search's guess there and the parts
// a miss of it leaves.
struct Step {
    const std::vector<int>& set;
    int tries;
    const Revealed& revealed;
    int guess;
    const std::vector<std::vector<int>>& parts;
};

// Plays every candidate of `set` with the search's own choices, depth first, and calls
// visit(step) at every set reached; the walk stops when visit returns false. With a
// rule, each part is reached with what the guess revealed under it (hard mode's games).
template <class Visit>
void walkChoices(Search& search, const std::vector<int>& set, const ClueRule* rule, Visit visit) {
    struct Frame {
        std::vector<int> set;
        int tries;
        Revealed revealed;
    };
    std::vector<Frame> open{{set, 0, {}}};
    while (!open.empty()) {
        Frame f = std::move(open.back());
        open.pop_back();
        const int guess = search.choose(f.set, f.tries, f.revealed).guess;
        std::vector<std::vector<int>> parts = search.split(f.set, guess);
        if (!visit(Step{f.set, f.tries, f.revealed, guess, parts})) return;
        for (std::vector<int>& part : parts) {
            Revealed next = f.revealed;
            if (rule != nullptr) rule->reveal(search.pool().word(guess), search.code(guess, part.front()), next);
            open.push_back({std::move(part), f.tries + 1, next});
        }
    }
}

}  // namespace glimra::testing
