/*
 * Turns guesses and secrets into clue codes, splits candidate sets by those codes, and prices the
 * sets in tries. Construction fixes the whole-number weights, the thread count and the cost
 * arrays; after that the code paths read the table when it holds a secret's row and ask the rule
 * otherwise, so results do not depend on whether a table was built. A split feeds the hard-mode
 * steps: a part gives the new clues, and those filter the guesses still allowed. With no weights
 * stored, the cost methods count every word as 1.
 */
#include "engine/gameModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/threadPool.h"
#include "rules/hardMode.h"

namespace glimra {

namespace {

// The secrets of `set` grouped by their codes (codes[k] for set[k]), in order of first
// secret; the solved code is no part.
std::vector<std::vector<int>> partsByCode(const std::vector<int>& set, const std::vector<ClueCode>& codes) {
    std::vector<std::vector<int>> parts;
    // Maps each code to its part's index, -1 until the code is first met. Codes 7, 3, 7 for
    // secrets 10, 11, 12 give the parts {10, 12} and {11}.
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

// The first, last and consecutive checks together prove that place k holds word k, which lets the
// pool's own columns stand in for a gathered copy.
bool isWholePool(const std::vector<int>& set, std::size_t poolSize) {
    return set.size() == poolSize && set.front() == 0 && set.back() == static_cast<int>(set.size()) - 1 &&
           std::adjacent_find(set.begin(), set.end(), [](int a, int b) { return b != a + 1; }) == set.end();
}

}  // namespace

// Past the try limit a unit of weight costs more than the weighted tries of any set:
// weights total at most 2^26, and no game takes 256 tries.
constexpr long long kWeightedPenalty = std::int64_t{1} << 34;
constexpr double kMostTotalWeight = static_cast<double>(std::int64_t{1} << 26);

std::vector<long long> integerWeights(const std::vector<double>& weights) {
    if (weights.empty()) return {};
    const double most = *std::max_element(weights.begin(), weights.end());
    const bool equal = std::all_of(weights.begin(), weights.end(), [&](double w) { return w == most; });
    if (equal || !(most > 0)) return {};
    // Caps the top weight so the pool's total stays within 2^26: up to 16,384 words keep 4096,
    // while 20,000 words get 3355.
    const double top = std::max(1.0, std::min(static_cast<double>(kMostWeight),
                                              std::floor(kMostTotalWeight / static_cast<double>(weights.size()))));
    std::vector<long long> out(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // Negative and zero weights end as 1, so no word becomes free to miss. Weights 1, 0.5 and
        // 0 become 4096, 2048 and 1.
        out[i] = std::max(1LL, std::llround(std::max(0.0, weights[i]) / most * top));
    }
    // Rounding can level weights that differed slightly; these too fall back to the unweighted
    // search.
    if (std::all_of(out.begin(), out.end(), [&](long long w) { return w == out.front(); })) return {};
    return out;
}

// Keeps a reference to the rule, which must outlive the model. The weights are built from config_,
// so config_ must stay declared before weight_.
GameModel::GameModel(const ClueRule& rule, std::span<const std::string> words, SearchConfig config)
    : rule_(rule), config_(std::move(config)), pool_(words), weight_(integerWeights(config_.weights)) {
    if (weighted() && weight_.size() != pool_.size()) throw std::invalid_argument("a weight for every word expected");
    config_.threads = threadsToUse(config_.threads);
    const std::size_t n = pool_.size();
    // One entry beyond n + 1 sizes, because the last step, at m = n, reads estimate_[n + 1].
    estimate_.resize(n + 2);
    for (std::size_t m = 0; m < estimate_.size(); ++m) estimate_[m] = knobs::estimatedCost(m);
    step_.resize(n + 1);
    for (std::size_t m = 0; m <= n; ++m) step_[m] = estimate_[m + 1] - estimate_[m];
    if (weighted()) {
        perWord_.assign(n + 2, 0.0);
        for (std::size_t m = 1; m < perWord_.size(); ++m) perWord_[m] = estimate_[m] / static_cast<double>(m);
    }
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
        // Backs the columns that gather returns, so it must live until the row call ends.
        std::vector<std::uint8_t> storage;
        rule_.row(pool_.letters(guess), pool_.gather(set, storage), out.data());
    }
}

std::vector<std::vector<int>> GameModel::split(const std::vector<int>& set, int guess) const {
    std::vector<ClueCode> codes;
    codesOf(guess, set, codes);
    return partsByCode(set, codes);
}

// Every secret of a part gave the same code, so the first one speaks for all; the part must not be
// empty.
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

long long GameModel::weightOf(std::span<const int> set) const {
    if (!weighted()) return static_cast<long long>(set.size());
    long long total = 0;
    for (const int s : set) total += weight_[static_cast<std::size_t>(s)];
    return total;
}

// The strict comparison keeps the first of equal weights. An empty set returns 0 and leaves *word
// untouched.
long long GameModel::heaviest(const std::vector<int>& set, int* word) const {
    long long most = 0;
    for (const int s : set) {
        const long long w = weight(s);
        if (w > most) {
            most = w;
            if (word != nullptr) *word = s;
        }
    }
    return most;
}

long long GameModel::plainPenalty(int tryNumber) const {
    return config_.tryLimit > 0 && tryNumber > config_.tryLimit ? knobs::kOverLimitPenalty : 0;
}

long long GameModel::penalty(int tryNumber) const {
    if (config_.tryLimit <= 0 || tryNumber <= config_.tryLimit) return 0;
    return weighted() ? kWeightedPenalty : knobs::kOverLimitPenalty;
}

// Heaviest word at the next try, the other one try later: weights 5 and 3 cost 2 * 8 - 5 = 11,
// which is 5 * 1 + 3 * 2.
double GameModel::smallCost(const std::vector<int>& set) const {
    if (!weighted()) return estimate_[set.size()];
    if (set.empty()) return 0;
    return static_cast<double>(2 * weightOf(set) - heaviest(set));
}

long long GameModel::lowerBound(const std::vector<int>& set, int depth) const {
    if (!weighted()) return lowerBound(set.size(), depth);
    if (set.empty()) return 0;
    const long long total = weightOf(set);
    const long long most = heaviest(set);
    return total + most * penalty(depth + 1) + (total - most) * (1 + penalty(depth + 2));
}

// With a try limit of 6, three secrets at depth 5 cost 5 tries plus two penalties: one can still
// be found at try 6, the other two at try 7 at the earliest.
long long GameModel::lowerBound(std::size_t size, int depth) const {
    if (size == 0) return 0;
    const auto n = static_cast<long long>(size);
    return 2 * n - 1 + plainPenalty(depth + 1) + (n - 1) * plainPenalty(depth + 2);
}

void largestFirst(std::vector<std::vector<int>>& parts) {
    // Stability keeps equal-sized parts in the order the split made them.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const std::vector<int>& a, const std::vector<int>& b) { return a.size() > b.size(); });
}

}  // namespace glimra
