// The guess search, the same for every clue rule: it sees words only through a rule's
// codes. Candidate sets are sorted, duplicate-free lists of pool indices.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/clueTable.h"
#include "engine/knobs.h"

namespace glimra {

struct SearchConfig {
    std::size_t memoryBudget = knobs::kMemoryBudget;  // bytes for the tables and the cache
    long long workBudget = knobs::kWorkBudget;        // codes read per decision
    int threads = 0;                                  // 0: every core
    int tryLimit = 0;   // when set, games longer than this are avoided first, then tries
    bool hard = false;  // every guess keeps what the clues so far revealed
    bool tables = true; // false: no clue tables; every code is computed where it is read
};

class Search {
  public:
    Search(const ClueRule& rule, std::vector<std::string> words, SearchConfig config = {});

    const WordPool& pool() const { return pool_; }
    const ClueRule& rule() const { return rule_; }
    const SearchConfig& config() const { return config_; }
    ClueCode code(int guess, int secret) const;
    // out[k] = code(guess, set[k]), for any list of pool indices.
    void codesOf(int guess, const std::vector<int>& set, std::vector<ClueCode>& out) const;
    // The candidates a miss of `guess` leaves, one part per code, in order of first secret.
    std::vector<std::vector<int>> split(const std::vector<int>& set, int guess) const;

    struct Choice {
        int guess = -1;
        double expectedLeft = 0;  // candidates left after it, averaged over the secrets
        int worstLeft = 0;
    };
    // The guess for `set` after `triesSoFar` tries of a game; in hard mode only guesses
    // that keep `revealed` are considered.
    Choice choose(const std::vector<int>& set, int triesSoFar = 0, const Revealed& revealed = {});

    // Solves ahead the sets a miss of `guess` at `set` can leave, largest first, until
    // `budget` codes have been read: the choices a game reaches next then come from the
    // cache. They are the choices those sets would get anyway.
    void prepare(const std::vector<int>& set, int guess, int triesSoFar, const Revealed& revealed, long long budget);

    // The search's results are no longer wanted (its owner is going away): a choice running
    // on another thread ends as soon as it can. Nothing may be asked of the search after.
    void abandon() { abandoned_ = true; }

    // Total tries to find every candidate, playing the search's own choices throughout.
    long long playedCost(const std::vector<int>& set, int triesSoFar = 0, const Revealed& revealed = {});
    // The same with `guess` played first, for fitting the estimate.
    long long searchedCost(const std::vector<int>& set, int guess);

    // A line for the user the first time a budget changed how a choice was made, then "".
    std::string takeNotice();
    std::size_t cacheBytes() const { return memoBytes_; }
    // Codes read or computed by the last choice.
    long long lastWork() const { return work_; }
    std::size_t tableBytes() const { return table_.bytes(); }

  private:
    struct Scored {
        double score;
        int guess;
    };
    enum class Kind : std::uint8_t { Searched, Estimated, LowerBound };
    struct Node {
        std::vector<int> set;
        std::string context;
        int guess;
        long long cost;
        Kind kind;
        // What the guess leaves, kept once a choice reports it: a game asks again at
        // every try, and a large set's split costs as much as narrowing it.
        int worstLeft = -1;  // -1: not yet known
        double expectedLeft = 0;
    };
    using Guesses = const std::vector<int>*;  // the allowed guesses; nullptr: the whole pool
    static constexpr long long kUnbounded = std::numeric_limits<long long>::max();
    // Every ranking's order: the lower score first, then the lower pool index.
    static bool less(double aScore, int aGuess, double bScore, int bGuess) {
        return aScore < bScore || (aScore == bScore && aGuess < bGuess);
    }

    long long penalty(int tryNumber) const;
    long long lowerBound(std::size_t size, int depth) const;
    std::string context(int depth, const Revealed& revealed) const;
    std::vector<int> allowedAfter(Guesses allowed, const Revealed& revealed) const;
    class Best;
    static constexpr std::size_t kEveryGuess = std::numeric_limits<std::size_t>::max();
    // The best `keep` guesses for `set` by one-step score, best first.
    std::vector<Scored> rankGuesses(const std::vector<int>& set, Guesses allowed, std::size_t keep);
    std::vector<Scored> rankStreamed(const std::vector<int>& set, Guesses allowed, int threads,
                                     std::size_t keep) const;
    std::vector<int> distinctTop(const std::vector<int>& set, const std::vector<Scored>& ranked, int count);
    Node* lookup(const std::vector<int>& set, const std::string& context, std::uint64_t key);
    void remember(const std::vector<int>& set, const std::string& context, std::uint64_t key, int guess,
                  long long cost, Kind kind);
    // With `narrow`, `allowed` is the parent set's list, still to be narrowed by `revealed`.
    long long solve(const std::vector<int>& set, int depth, const Revealed& revealed, Guesses allowed,
                    long long bound, bool narrow = false);
    long long costWith(const std::vector<int>& set, int guess, long long bound, int depth,
                       const Revealed& revealed, Guesses allowed);
    int estimateChoice(const std::vector<int>& set, int depth, Guesses allowed, const Revealed& revealed);
    int playoutChoice(const std::vector<int>& set, int depth, Guesses allowed, const Revealed& revealed);
    int oneStepChoice(const std::vector<int>& set, Guesses allowed);
    int firstSplitter(const std::vector<int>& set, Guesses allowed);
    // One thread's codes and scratch for the candidates-only playouts, with codes of
    // type Code (one byte when the rule's codes fit one).
    template <class Code>
    struct Playout;
    template <class Code>
    bool candidateTop(const std::vector<int>& set, int depth, Guesses allowed, std::vector<int>& top);
    template <class Code>
    long long candidateValue(Playout<Code>& p, std::size_t at, std::size_t n, std::size_t top, int depth,
                             long long limit, long long& work) const;
    template <class Code>
    int playParts(Playout<Code>& p, std::size_t at, std::size_t n, std::size_t top, const Code* codes, int depth,
                  long long limit, long long& total, long long& work, bool largestFirst) const;
    long long greedyCost(const std::vector<int>& set, int depth, const Revealed& revealed, Guesses parent,
                         long long& work) const;
    bool makeTable(const std::vector<int>& set);
    void notice(const std::string& text);

    const ClueRule& rule_;
    SearchConfig config_;
    WordPool pool_;
    CodeTable table_;
    std::vector<double> estimate_;
    std::vector<double> step_;  // estimate_[m + 1] - estimate_[m]
    std::vector<char> inSet_;
    std::unordered_map<std::uint64_t, std::vector<Node>> memo_;
    std::size_t memoBytes_ = 0;
    std::atomic<bool> abandoned_{false};
    long long work_ = 0;
    long long workLimit_ = 0;  // the work budget of the choice being made
    bool budgetHit_ = false;
    bool noticed_ = false;
    std::string notice_;
};

}  // namespace glimra
