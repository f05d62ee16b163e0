// The work of one decision, counted in clue codes read or computed, and its bound. A
// search is bounded by its work, never by the clock, so its choices are the same on any
// machine and under any load.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/knobs.h"

namespace glimra {

class WorkBudget {
  public:
    // Starts the count of a decision for a set of `setSize` candidates after `triesSoFar`
    // tries, from a pool of `poolSize` guesses: at most `budget` codes, and no more than a
    // share per candidate, so that the sets of one try, which together hold each word once,
    // share a budget in proportion to the dictionary; halved for every try late in a game.
    // `scale` multiplies the budget and the share per candidate (a weighted search's).
    void startDecision(std::size_t setSize, std::size_t poolSize, long long budget, int triesSoFar, int scale = 1) {
        work_ = 0;
        const long long perCandidate = std::min(knobs::kWorkPerCandidate * scale,
                                                knobs::kRankingsPerCandidate * static_cast<long long>(poolSize));
        limit_ = std::min(budget * scale, perCandidate * static_cast<long long>(setSize)) >>
                 std::clamp(triesSoFar - knobs::kFullBudgetTries, 0, 16);
    }

    // Starts the count of a decision bounded by `budget` alone.
    void startWhole(long long budget) {
        work_ = 0;
        limit_ = budget;
    }

    void add(long long codes) { work_ += codes; }
    long long spent() const { return work_; }
    long long limit() const { return limit_; }
    bool exhausted() const { return work_ > limit_; }

    // Whether the budget cut some lookahead short since last asked.
    void markCut() { cut_ = true; }
    bool takeCut() { return std::exchange(cut_, false); }
    // A decision made in slices starts each slice from the state its start found.
    bool cut() const { return cut_; }
    void setCut(bool cut) { cut_ = cut; }

  private:
    long long work_ = 0;
    long long limit_ = 0;
    bool cut_ = false;
};

}  // namespace glimra
