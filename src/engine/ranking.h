// The one-step ranking of guesses: a guess's score is the estimated tries to finish the
// parts it leaves, so the lower the better. Every ranking's order is the lower score
// first, then the lower pool index, so the choices never depend on how the codes were
// obtained or on how many threads scored them.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "engine/budget.h"
#include "engine/gameModel.h"

namespace glimra {

struct Scored {
    double score;
    int guess;
};

inline bool rankedBefore(double aScore, int aGuess, double bScore, int bGuess) {
    return aScore < bScore || (aScore == bScore && aGuess < bGuess);
}

// Keep every guess of a ranking.
inline constexpr std::size_t kEveryGuess = std::numeric_limits<std::size_t>::max();

// The best `keep` guesses of `allowed` for `set`, best first, every code computed: for
// sets the table does not cover. Touches nothing but its own scratch, so several can run
// at once, each on up to `threads` threads. A ranking that would read more than
// knobs::kRankingWork codes scores an even sample of the guesses on an even sample of the
// secrets instead (only lists of tens of thousands of words and more).
std::vector<Scored> rankStreamed(const GameModel& model, const std::vector<int>& set, Guesses allowed, int threads,
                                 std::size_t keep);
// The codes a ranking of this many guesses for this many secrets reads.
long long rankingWork(std::size_t guesses, std::size_t secrets);

class Ranking {
  public:
    Ranking(const GameModel& model, WorkBudget& budget);

    // The best `keep` guesses of `allowed` for `set`, best first: from the table's rows when
    // it covers the set, else streamed.
    std::vector<Scored> rank(const std::vector<int>& set, Guesses allowed, std::size_t keep);
    // The guess of the best one-step score; a candidate when no guess is allowed.
    int oneStepChoice(const std::vector<int>& set, Guesses allowed);
    // The best `count` guesses of `ranked` (a ranking's best knobs::distinctLook(count), best
    // first), skipping any that split the set exactly as a better one does (same parts under
    // other codes): they lead to the same subtrees.
    std::vector<int> distinctTop(const std::vector<int>& set, const std::vector<Scored>& ranked, int count);

  private:
    std::vector<Scored> rankCovered(const std::vector<int>& set, Guesses allowed, std::size_t keep);

    const GameModel& model_;
    WorkBudget& budget_;
    std::vector<char> inSet_;  // 1 for the secrets of the set being ranked, else 0
};

}  // namespace glimra
