// Hard mode's choice at a set too large to search. There a set's cost is decided far
// below it, by the sets whose allowed guesses cannot tell their secrets apart within the
// try limit; the two-step estimate sees none of that. So the guesses are played out to the
// end: every one with its candidates alone (a cheap screen, then the playout proper), then
// the best few with every allowed guess, and the cheapest of those is chosen. Work is
// shared out among the threads, each result in its own slot, so the choice does not depend
// on their number.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "engine/budget.h"
#include "engine/gameModel.h"
#include "engine/ranking.h"

namespace glimra {

class Playouts {
  public:
    // `bytesInUse`: memory the caller holds besides the model's table, which the table of
    // every code must fit beside. `abandoned` stops the playouts between batches.
    Playouts(const GameModel& model, Ranking& ranking, WorkBudget& budget, std::size_t bytesInUse,
             const std::atomic<bool>& abandoned)
        : model_(model), ranking_(ranking), budget_(budget), bytesInUse_(bytesInUse), abandoned_(abandoned) {}

    int choose(const std::vector<int>& set, int depth, Guesses allowed, const Revealed& revealed);
    // The guesses choose compares by their playout with every allowed guess, best of the
    // screen first.
    std::vector<int> finalists(const std::vector<int>& set, int depth, Guesses allowed);

  private:
    template <class Code>
    struct Scratch;
    template <class Code>
    bool candidateTop(const std::vector<int>& set, int depth, Guesses allowed, std::vector<int>& top);
    template <class Code>
    std::vector<long long> playOutAll(const std::vector<int>& set, int depth, const Code* byGuess, Code solved,
                                      const std::vector<Scored>& order, const std::vector<std::size_t>& which,
                                      bool screen, std::size_t keep, std::vector<long long>& work) const;
    template <class Code>
    long long candidateValue(Scratch<Code>& p, std::size_t at, std::size_t n, std::size_t top, int depth,
                             long long limit, long long& work) const;
    template <class Code>
    int playParts(Scratch<Code>& p, std::size_t at, std::size_t n, std::size_t top, const Code* codes, int depth,
                  long long limit, long long& total, long long& work, bool largestFirst) const;
    // A greedy playout's tries and games past the try limit, each secret counted by its
    // weight.
    struct Played {
        long long tries = 0;
        long long over = 0;
        Played& operator+=(const Played& other) {
            tries += other.tries;
            over += other.over;
            return *this;
        }
    };
    Played smallPlayed(const std::vector<int>& set, int depth) const;
    Played greedyCost(const std::vector<int>& set, int depth, const Revealed& revealed, Guesses parent,
                      long long& work) const;

    const GameModel& model_;
    Ranking& ranking_;
    WorkBudget& budget_;
    std::size_t bytesInUse_;
    const std::atomic<bool>& abandoned_;
};

}  // namespace glimra
