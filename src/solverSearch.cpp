// The guess search: a pool x pool table of clue codes, a one-step score to rank guesses,
// and a bounded lookahead over the best few of them with a cache keyed by candidate set.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "solver.h"

namespace glimra {

namespace {

// Sets up to this size are chosen by searching their subtrees; larger ones by a two-step
// estimate, which keeps the opening choice for a whole dictionary quick.
constexpr std::size_t kSearchLimit = 400;

// How many guesses the search tries at a set of a given size, best one-step scores first.
int searchWidth(std::size_t size) {
    if (size <= 4) return 3;
    if (size <= 12) return 4;
    if (size <= 40) return 5;
    if (size <= 120) return 6;
    return 8;
}

// From this size on a guess's parts are counted in a full table of clue codes.
constexpr std::size_t kWideSet = 512;

// From this size on a small set's rows are gathered before they are counted.
constexpr std::size_t kCopiedSet = 16;

// How many guesses the two-step estimate compares at a large set.
constexpr int kEstimateWidth = 5;

// No set of this size can be found in fewer tries: one secret at the next try at best,
// every other one a try later.
long long lowerBound(std::size_t size) { return size == 0 ? 0 : 2 * static_cast<long long>(size) - 1; }

std::uint64_t setKey(const std::vector<int>& set) {
    std::uint64_t h = 0x243F6A8885A308D3ull ^ set.size();
    for (int v : set) {
        h = (h ^ static_cast<std::uint64_t>(v)) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return h;
}

// The state of place I (shifted into place) from the mask m of the secret's places that
// hold the guess's letter there and the mask of green places. Plain arithmetic without
// branches or lookups, so that a row of secrets is computed a vector at a time.
template <unsigned I>
inline unsigned stateAt(unsigned m, unsigned greens) {
    const unsigned present = m != 0;
    const unsigned green = (m >> I) & 1u;
    // Green places before I have had their letter blotted out; when I is not green, m has
    // no bit at I, so what is left is another place.
    const unsigned elsewhere = (m & ~(greens & ((1u << I) - 1))) != 0;
    return (present * (green != 0 ? 1u : 3u - elsewhere)) << (2 * I);
}

inline Feedback codeFromPlaces(unsigned m0, unsigned m1, unsigned m2, unsigned m3, unsigned m4) {
    const unsigned greens = (m0 & 1u) | (m1 & 2u) | (m2 & 4u) | (m3 & 8u) | (m4 & 16u);
    return static_cast<Feedback>(stateAt<0>(m0, greens) | stateAt<1>(m1, greens) | stateAt<2>(m2, greens) |
                                 stateAt<3>(m3, greens) | stateAt<4>(m4, greens));
}

}  // namespace

Feedback feedbackOf(const std::string& guess, const std::string& secret) {
    unsigned greens = 0;
    for (unsigned i = 0; i < 5; ++i) {
        if (guess[i] == secret[i]) greens |= 1u << i;
    }
    unsigned code = 0;
    for (unsigned i = 0; i < 5; ++i) {
        unsigned places = 0;
        for (unsigned j = 0; j < 5; ++j) {
            if (secret[j] == guess[i]) places |= 1u << j;
        }
        unsigned state = 0;
        if (places != 0) {
            if (greens >> i & 1u) {
                state = 1;
            } else {
                state = (places & ~(greens & ((1u << i) - 1))) != 0 ? 2 : 3;
            }
        }
        code |= state << (2 * i);
    }
    return static_cast<Feedback>(code);
}

Solver::Solver(std::vector<std::string> pool) : pool_(std::move(pool)), hist_(kFeedbackCount, 0) {
    const std::size_t n = pool_.size();
    for (std::size_t i = 0; i < n; ++i) {
        index_.emplace(pool_[i], static_cast<int>(i));
    }

    // Letters renumbered densely so each word's letter -> places table stays small.
    std::array<int, 256> letterOf{};
    letterOf.fill(-1);
    int letters = 0;
    for (const std::string& word : pool_) {
        for (char c : word) {
            int& slot = letterOf[static_cast<unsigned char>(c)];
            if (slot < 0) slot = letters++;
        }
    }
    // Per letter, the places it holds in each word, word after word: for one guess the
    // masks of consecutive secrets are consecutive bytes.
    const std::size_t width = static_cast<std::size_t>(std::max(letters, 1));
    std::vector<std::uint8_t> places(width * n, 0);
    std::vector<std::array<std::size_t, 5>> spelled(n);
    for (std::size_t w = 0; w < n; ++w) {
        for (unsigned i = 0; i < 5; ++i) {
            const auto letter = static_cast<std::size_t>(letterOf[static_cast<unsigned char>(pool_[w][i])]);
            spelled[w][i] = letter * n;
            places[letter * n + w] |= static_cast<std::uint8_t>(1u << i);
        }
    }

    // Guesses are filled a band at a time, and each band is copied into the secret-major
    // table while it is still in cache. Every entry is written, so the tables start
    // uninitialised and are touched only once.
    byGuess_.reset(new Feedback[n * n]);
    bySecret_.reset(new Feedback[n * n]);
    constexpr std::size_t band = 32;
    for (std::size_t g0 = 0; g0 < n; g0 += band) {
        const std::size_t gEnd = std::min(n, g0 + band);
        for (std::size_t g = g0; g < gEnd; ++g) {
            const std::uint8_t* p0 = &places[spelled[g][0]];
            const std::uint8_t* p1 = &places[spelled[g][1]];
            const std::uint8_t* p2 = &places[spelled[g][2]];
            const std::uint8_t* p3 = &places[spelled[g][3]];
            const std::uint8_t* p4 = &places[spelled[g][4]];
            Feedback* row = &byGuess_[g * n];
            for (std::size_t s = 0; s < n; ++s) row[s] = codeFromPlaces(p0[s], p1[s], p2[s], p3[s], p4[s]);
        }
        for (std::size_t s = 0; s < n; ++s) {
            Feedback* to = &bySecret_[s * n];
            for (std::size_t g = g0; g < gEnd; ++g) to[g] = byGuess_[g * n + s];
        }
    }

    // Estimated tries to finish a set of each size, from the next guess on. Small sets
    // are close to their floor of 2n - 1; large ones grow with the log of the size.
    estimate_.resize(n + 2);
    for (std::size_t m = 0; m < estimate_.size(); ++m) {
        const double dm = static_cast<double>(m);
        if (m <= 2) {
            estimate_[m] = m == 0 ? 0.0 : 2.0 * dm - 1.0;
        } else {
            estimate_[m] = dm * (1.455 + 0.268 * std::log(dm));
        }
    }
    step_.resize(n + 1);
    for (std::size_t m = 0; m <= n; ++m) step_[m] = estimate_[m + 1] - estimate_[m];
    inSet_.assign(n, 0);
}

std::optional<int> Solver::indexOf(const std::string& word) const {
    const auto it = index_.find(word);
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

double Solver::futureEstimate(std::size_t size) const {
    return size < estimate_.size() ? estimate_[size] : estimate_.back();
}

std::vector<Solver::Scored> Solver::rankGuesses(const std::vector<int>& set) {
    const std::size_t n = pool_.size();
    // For a small set the secret-major table is read: walking the guesses in order reads
    // each secret's row along, so the rows of the set stay in cache.
    std::vector<Scored> ranked(n);
    if (set.size() >= kWideSet) {
        // A large set reads each guess's row nearly in order.
        for (std::size_t g = 0; g < n; ++g) {
            const Feedback* row = &byGuess_[g * n];
            for (int s : set) ++hist_[row[s]];
            hist_[kSolvedFeedback] = 0;
            double score = 0;
            for (int& count : hist_) {
                if (count != 0) {
                    score += estimate_[static_cast<std::size_t>(count)];
                    count = 0;
                }
            }
            ranked[g] = {score, static_cast<int>(g)};
        }
        return ranked;
    }
    // The set's rows copied together first: one row after another streams from memory,
    // where reading them side by side would wait on each of them.
    std::vector<const Feedback*> rows;
    rows.reserve(set.size());
    if (set.size() >= kCopiedSet) {
        scratch_.resize(set.size() * n);
        for (std::size_t k = 0; k < set.size(); ++k) {
            const Feedback* from = &bySecret_[static_cast<std::size_t>(set[k]) * n];
            std::copy(from, from + n, &scratch_[k * n]);
            rows.push_back(&scratch_[k * n]);
        }
    } else {
        for (int s : set) rows.push_back(&bySecret_[static_cast<std::size_t>(s) * n]);
    }
    // One pass: a secret joining a part of c others adds step_[c] to the score. A guess in
    // the set is a part of its own that costs nothing more.
    std::vector<Feedback> codes(set.size());
    for (int s : set) inSet_[static_cast<std::size_t>(s)] = 1;
    for (std::size_t g = 0; g < n; ++g) {
        double score = inSet_[g] ? -step_[0] : 0.0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const Feedback c = rows[k][g];
            codes[k] = c;
            score += step_[static_cast<std::size_t>(hist_[c]++)];
        }
        for (Feedback c : codes) hist_[c] = 0;
        ranked[g] = {score, static_cast<int>(g)};
    }
    for (int s : set) inSet_[static_cast<std::size_t>(s)] = 0;
    return ranked;
}

std::vector<std::vector<int>> Solver::split(const std::vector<int>& set, int guess) const {
    std::vector<std::vector<int>> parts;
    std::array<int, kFeedbackCount> slot;
    slot.fill(-1);
    for (int s : set) {
        const Feedback c = code(guess, s);
        if (c == kSolvedFeedback) continue;
        if (slot[c] < 0) {
            slot[c] = static_cast<int>(parts.size());
            parts.emplace_back();
        }
        parts[static_cast<std::size_t>(slot[c])].push_back(s);
    }
    return parts;
}

// The best `count` guesses by score, skipping any that split the set exactly as a better
// one does (same parts under other codes): they lead to the same subtrees.
std::vector<int> Solver::distinctTop(const std::vector<int>& set, const std::vector<Scored>& ranked,
                                     int count) {
    std::vector<Scored> order(ranked);
    const auto less = [](const Scored& a, const Scored& b) {
        return a.score < b.score || (a.score == b.score && a.guess < b.guess);
    };
    const std::size_t look = std::min(order.size(), static_cast<std::size_t>(count) * 6 + 8);
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(look), order.end(), less);

    std::vector<int> chosen;
    std::vector<std::uint64_t> seen;
    std::array<int, kFeedbackCount> label;
    for (std::size_t k = 0; k < look && static_cast<int>(chosen.size()) < count; ++k) {
        const int g = order[k].guess;
        label.fill(0);
        int next = 0;
        std::uint64_t sig = 0x9AE16A3B2F90404Full;
        for (int s : set) {
            int& l = label[code(g, s)];
            if (l == 0) l = ++next;
            // A guess in the set solves its own part: that must not look like a miss.
            const std::uint64_t mark =
                code(g, s) == kSolvedFeedback ? 0xFFFFu : static_cast<std::uint64_t>(l);
            sig = (sig ^ mark) * 0x100000001B3ull;
        }
        if (std::find(seen.begin(), seen.end(), sig) != seen.end()) continue;
        seen.push_back(sig);
        chosen.push_back(g);
    }
    return chosen;
}

const Solver::Node* Solver::lookup(const std::vector<int>& set, std::uint64_t key) const {
    const auto it = memo_.find(key);
    if (it == memo_.end()) return nullptr;
    for (const Node& node : it->second) {
        if (node.set == set) return &node;
    }
    return nullptr;
}

long long Solver::costWith(const std::vector<int>& set, int guess, long long bound) {
    std::vector<std::vector<int>> parts = split(set, guess);
    std::stable_sort(parts.begin(), parts.end(), [](const std::vector<int>& a, const std::vector<int>& b) {
        return a.size() > b.size();
    });
    long long rest = 0;
    for (const auto& part : parts) rest += lowerBound(part.size());
    long long total = static_cast<long long>(set.size());
    for (const auto& part : parts) {
        rest -= lowerBound(part.size());
        total += solve(part);
        if (total + rest >= bound) return total + rest;
    }
    return total;
}

long long Solver::solve(const std::vector<int>& set) {
    const std::size_t n = set.size();
    if (n <= 2) return lowerBound(n);
    const std::uint64_t key = setKey(set);
    if (const Node* node = lookup(set, key); node != nullptr && node->cost >= 0) return node->cost;

    int bestGuess = -1;
    long long best = std::numeric_limits<long long>::max();
    // A candidate that tells every other one apart cannot be beaten.
    if (n <= 64) {
        for (int g : set) {
            std::array<bool, kFeedbackCount> used{};
            bool perfect = true;
            for (int s : set) {
                bool& u = used[code(g, s)];
                if (u) {
                    perfect = false;
                    break;
                }
                u = true;
            }
            if (perfect) {
                bestGuess = g;
                best = lowerBound(n);
                break;
            }
        }
    }
    if (bestGuess < 0) {
        const std::vector<Scored> ranked = rankGuesses(set);
        for (int g : distinctTop(set, ranked, searchWidth(n))) {
            const long long cost = costWith(set, g, best);
            if (cost < best) {
                best = cost;
                bestGuess = g;
                if (best == 2 * static_cast<long long>(n)) break;  // nothing outside the set does better
            }
        }
    }
    memo_[key].push_back({set, bestGuess, best});
    return best;
}

int Solver::estimateChoice(const std::vector<int>& set) {
    const std::vector<Scored> ranked = rankGuesses(set);
    int bestGuess = -1;
    double best = std::numeric_limits<double>::max();
    for (int g : distinctTop(set, ranked, kEstimateWidth)) {
        double total = static_cast<double>(set.size());
        for (const std::vector<int>& part : split(set, g)) {
            if (part.size() <= 2) {
                total += futureEstimate(part.size());
                continue;
            }
            const std::vector<Scored> next = rankGuesses(part);
            double bestNext = std::numeric_limits<double>::max();
            for (const Scored& s : next) bestNext = std::min(bestNext, s.score);
            total += static_cast<double>(part.size()) + bestNext;
        }
        if (total < best) {
            best = total;
            bestGuess = g;
        }
    }
    return bestGuess;
}

Solver::Choice Solver::choose(const std::vector<int>& set) {
    Choice choice;
    if (set.empty()) return choice;
    if (set.size() <= 2) {
        choice.guess = set.front();
    } else {
        const std::uint64_t key = setKey(set);
        const Node* node = lookup(set, key);
        if (node == nullptr) {
            if (set.size() <= kSearchLimit) {
                solve(set);
            } else {
                memo_[key].push_back({set, estimateChoice(set), -1});
            }
            node = lookup(set, key);
        }
        choice.guess = node->guess;
    }
    long long squares = 0;
    for (const auto& part : split(set, choice.guess)) {
        const long long size = static_cast<long long>(part.size());
        squares += size * size;
        choice.worstLeft = std::max(choice.worstLeft, static_cast<int>(size));
    }
    choice.expectedLeft = static_cast<double>(squares) / static_cast<double>(set.size());
    return choice;
}

long long Solver::playedCost(const std::vector<int>& set) {
    if (set.empty()) return 0;
    const int guess = choose(set).guess;
    long long total = static_cast<long long>(set.size());
    for (const auto& part : split(set, guess)) total += playedCost(part);
    return total;
}

long long Solver::searchedCost(const std::vector<int>& set, int guess) {
    long long total = static_cast<long long>(set.size());
    for (const auto& part : split(set, guess)) total += playedCost(part);
    return total;
}

}  // namespace glimra
