// The game as the engine sees it: the words as a pool, the clue rule that turns a guess
// and a secret into a code, the table of codes when one is built, the try limit and hard
// mode, and the estimate of what a set costs. Everything here is read-only to the parts
// of the engine that reason with it (the ranking, the estimate, the playouts); the search
// alone builds the table.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/codeTable.h"
#include "engine/guesses.h"
#include "engine/knobs.h"
#include "engine/wordPool.h"
#include "rules/clueCode.h"

namespace glimra {

struct SearchConfig {
    std::size_t memoryBudget = knobs::kMemoryBudget;  // bytes for the tables and the cache
    long long workBudget = knobs::kWorkBudget;        // codes read per decision
    int threads = 0;                                  // 0: every core
    int tryLimit = 0;   // when set, games longer than this are avoided first, then tries
    bool hard = false;  // every guess keeps what the clues so far revealed
    bool tables = true; // false: no clue tables; every code is computed where it is read
    // How likely each word of the pool is to be the secret, in pool order, any positive
    // scale (empty, or all equal: every word alike). The search then minimises the
    // weighted games past the try limit, then the weighted tries.
    std::vector<double> weights{};
    // The work budgets, per decision and per candidate, multiplied by this.
    int workScale = 1;
    // The opening book's widest making (kWideWidth), never a game's: above 0, every set is
    // searched, at this many guesses, and each decision is bounded by workBudget alone.
    int wideWidth = 0;
};

// The weights a search works with: whole numbers, the largest kept to what a set's costs
// can hold without overflow (at most kMostWeight, and the pool's total at most 2^26);
// empty when every word weighs the same, so that such a search is the unweighted one.
std::vector<long long> integerWeights(const std::vector<double>& weights);
inline constexpr long long kMostWeight = 4096;

class GameModel {
  public:
    GameModel(const ClueRule& rule, std::span<const std::string> words, SearchConfig config);

    const WordPool& pool() const { return pool_; }
    const ClueRule& rule() const { return rule_; }
    const SearchConfig& config() const { return config_; }
    int threads() const { return config_.threads; }
    bool hard() const { return config_.hard; }
    const CodeTable& table() const { return table_; }
    CodeTable& table() { return table_; }
    Guesses everyGuess() const { return Guesses::whole(pool_.size()); }

    // Each word's weight as a whole number; every word weighs 1 when !weighted().
    bool weighted() const { return !weight_.empty(); }
    long long weight(int word) const { return weight_.empty() ? 1 : weight_[static_cast<std::size_t>(word)]; }
    const std::vector<long long>& weights() const { return weight_; }
    long long weightOf(std::span<const int> set) const;
    // The weight of the set's heaviest word, and the first word of that weight.
    long long heaviest(const std::vector<int>& set, int* word = nullptr) const;

    ClueCode code(int guess, int secret) const;
    // out[k] = code(guess, set[k]), for any list of pool indices.
    void codesOf(int guess, const std::vector<int>& set, std::vector<ClueCode>& out) const;
    // The candidates a miss of `guess` leaves, one part per code, in order of first secret.
    std::vector<std::vector<int>> split(const std::vector<int>& set, int guess) const;
    // The clues so far, and what `guess` revealed on leaving `part`.
    Revealed revealedAfter(const Revealed& revealed, int guess, const std::vector<int>& part) const;
    // The guesses of `allowed` that keep `revealed`, in order.
    std::vector<int> allowedAfter(Guesses allowed, const Revealed& revealed) const;

    // What a game ending at `tryNumber` costs beyond its tries, for each unit of weight:
    // past the try limit, more than any total of (weighted) tries.
    long long penalty(int tryNumber) const;
    // The penalty of a game counted unweighted (the playouts count games, not weights).
    long long plainPenalty(int tryNumber) const;
    // No set can be found in fewer tries: one secret at the next try at best, every other
    // one a try later; counted unweighted. The second form weighs them: the heaviest at
    // the next try.
    long long lowerBound(std::size_t size, int depth) const;
    long long lowerBound(const std::vector<int>& set, int depth) const;
    // Estimated tries to finish a set of m candidates, for m up to the pool's size + 1,
    // and step()[m] = estimate()[m + 1] - estimate()[m].
    const std::vector<double>& estimate() const { return estimate_; }
    const std::vector<double>& step() const { return step_; }
    // perWord()[m] = estimate()[m] / m, the estimated tries of one word of m (weighted only).
    const std::vector<double>& perWord() const { return perWord_; }
    // The least tries to find every word of a set of one or two, weighted: the estimate's
    // value for so few.
    double smallCost(const std::vector<int>& set) const;

  private:
    const ClueRule& rule_;
    SearchConfig config_;
    WordPool pool_;
    CodeTable table_;
    std::vector<long long> weight_;  // empty: every word weighs 1
    std::vector<double> estimate_;
    std::vector<double> step_;
    std::vector<double> perWord_;
};

// Parts of a split, largest first, ties in order of first secret.
void largestFirst(std::vector<std::vector<int>>& parts);

}  // namespace glimra
