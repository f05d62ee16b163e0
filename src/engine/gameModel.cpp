/*
 * Answers what a search asks about a game: the parts a guess leaves, the guesses hard mode still
 * allows, and the least a set of secrets can cost. Codes are read from the table for secrets in
 * its base and computed by the rule otherwise, and split groups secrets by them. In hard mode a
 * part then goes through revealedAfter, whose result allowedAfter uses to filter the guesses.
 * Costs are tries summed over the secrets, plus a penalty for each game past the try limit.
 */
#include "engine/gameModel.h"

#include <algorithm>
#include <array>

#include "engine/threadPool.h"
#include "rules/hardMode.h"

namespace glimra {

namespace {

// The secrets of `set` grouped by their codes (codes[k] for set[k]), in order of first
// secret; the solved code is no part.
std::vector<std::vector<int>> partsByCode(const std::vector<int>& set, const std::vector<ClueCode>& codes) {
    std::vector<std::vector<int>> parts;
    // Maps a code to its part: unsolved codes a, b, a open parts 0 and 1, and the third secret
    // joins the first in part 0.
    std::array<int, kCodeCount> slot;
    slot.fill(-1);
    for (std::size_t k = 0; k < set.size(); ++k) {
        const ClueCode c = codes[k];
        if (c == kSolvedCode) continue;
        if (slot[c] < 0) {
            slot[c] = static_cast<int>(parts.size());
            parts.emplace_back();
        }
        parts[static_cast<std::size_t>(slot[c])].push_back(set[k]);
    }
    return parts;
}

// True only for 0, 1, 2, ... to the pool's end, the order of the pool's own columns, so codesOf
// can pass those without a copy.
bool isWholePool(const std::vector<int>& set, std::size_t poolSize) {
    return set.size() == poolSize && set.front() == 0 && set.back() == static_cast<int>(set.size()) - 1 &&
           std::adjacent_find(set.begin(), set.end(), [](int a, int b) { return b != a + 1; }) == set.end();
}

}  // namespace

GameModel::GameModel(const ClueRule& rule, std::span<const std::string> words, SearchConfig config)
    : rule_(rule), config_(config), pool_(words) {
    config_.threads = threadsToUse(config_.threads);
    const std::size_t n = pool_.size();
    // One entry beyond n, because step_[n] reads estimate_[n + 1].
    estimate_.resize(n + 2);
    for (std::size_t m = 0; m < estimate_.size(); ++m) estimate_[m] = knobs::estimatedCost(m);
    step_.resize(n + 1);
    for (std::size_t m = 0; m <= n; ++m) step_[m] = estimate_[m + 1] - estimate_[m];
}

ClueCode GameModel::code(int guess, int secret) const {
    if (const ClueCode* row = table_.row(secret)) return row[static_cast<std::size_t>(guess)];
    return rule_.code(pool_.word(guess), pool_.word(secret));
}

void GameModel::codesOf(int guess, const std::vector<int>& set, std::vector<ClueCode>& out) const {
    out.resize(set.size());
    if (set.size() < knobs::kVectorCodes || table_.covers(set)) {
        for (std::size_t k = 0; k < set.size(); ++k) out[k] = code(guess, set[k]);
    } else if (isWholePool(set, pool_.size())) {
        rule_.row(pool_.letters(guess), pool_.columns(), out.data());
    } else {
        std::vector<std::uint8_t> storage;
        rule_.row(pool_.letters(guess), pool_.gather(set, storage), out.data());
    }
}

std::vector<std::vector<int>> GameModel::split(const std::vector<int>& set, int guess) const {
    std::vector<ClueCode> codes;
    codesOf(guess, set, codes);
    return partsByCode(set, codes);
}

// The secrets of a part share one code against the guess, so the first stands for all; the part
// must not be empty.
Revealed GameModel::revealedAfter(const Revealed& revealed, int guess, const std::vector<int>& part) const {
    Revealed next = revealed;
    rule_.reveal(pool_.word(guess), code(guess, part.front()), next);
    return next;
}

std::vector<int> GameModel::allowedAfter(Guesses allowed, const Revealed& revealed) const {
    const HardModeRule rule(revealed);
    std::vector<int> out;
    for (std::size_t i = 0; i < allowed.size(); ++i) {
        const int g = allowed[i];
        if (rule.allows(pool_.letters(g))) out.push_back(g);
    }
    return out;
}

long long GameModel::penalty(int tryNumber) const {
    return config_.tryLimit > 0 && tryNumber > config_.tryLimit ? knobs::kOverLimitPenalty : 0;
}

// At best the next try solves one secret and the one after it each of the others: 1 + 2(n - 1)
// tries. For 3 secrets at depth 4 with a limit of 5, that is 5 tries plus two penalties, for the
// games ending at try 6.
long long GameModel::lowerBound(std::size_t size, int depth) const {
    if (size == 0) return 0;
    const auto n = static_cast<long long>(size);
    return 2 * n - 1 + penalty(depth + 1) + (n - 1) * penalty(depth + 2);
}

// The sort is stable, so parts of equal size keep their order and the result is repeatable.
void largestFirst(std::vector<std::vector<int>>& parts) {
    std::stable_sort(parts.begin(), parts.end(),
                     [](const std::vector<int>& a, const std::vector<int>& b) { return a.size() > b.size(); });
}

}  // namespace glimra
