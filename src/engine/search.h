// The guess search, the same for every clue rule: it sees words only through a rule's
// codes. Candidate sets are sorted, duplicate-free lists of pool indices.
//
// A decision (choose) ranks the guesses by a one-step score; a set up to the search limit
// is then solved by a bounded lookahead over the best few, a larger one by the two-step
// estimate (or, in hard mode, by playouts). Every solved set is cached by its exact
// contents and, with a try limit or in hard mode, by how it was reached.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/book.h"
#include "engine/bookFit.h"
#include "engine/budget.h"
#include "engine/gameModel.h"
#include "engine/ranking.h"
#include "engine/searchDraft.h"
#include "engine/searchEvent.h"
#include "engine/solvedCache.h"

namespace glimra {

class Search {
  public:
    Search(const ClueRule& rule, std::span<const std::string> words, SearchConfig config = {});

    const WordPool& pool() const { return model_.pool(); }
    // The weight of the words of `set`, as the search counts them: each 1 when unweighted.
    long long weightOf(std::span<const int> set) const { return model_.weightOf(set); }
    ClueCode code(int guess, int secret) const { return model_.code(guess, secret); }
    // out[k] = code(guess, set[k]), for any list of pool indices.
    void codesOf(int guess, const std::vector<int>& set, std::vector<ClueCode>& out) const {
        model_.codesOf(guess, set, out);
    }
    // The candidates a miss of `guess` leaves, one part per code, in order of first secret.
    std::vector<std::vector<int>> split(const std::vector<int>& set, int guess) const {
        return model_.split(set, guess);
    }

    struct Choice {
        int guess = -1;
        double expectedLeft = 0;  // candidates left after it, averaged over the secrets (by weight)
        int worstLeft = 0;
    };
    // The guess for `set` after `triesSoFar` tries of a game; in hard mode only guesses
    // that keep `revealed` are considered.
    Choice choose(const std::vector<int>& set, int triesSoFar = 0, const Revealed& revealed = {});
    // Makes the choice choose would make, in slices: one call reads about `work` codes of
    // it and returns whether it is made (then in the cache). The next call, or choose for
    // the same set, goes on where the last stopped; a call for another choice, or any
    // other work of the search, first takes out what an unfinished one left in the cache.
    bool think(const std::vector<int>& set, int triesSoFar, const Revealed& revealed, long long work);

    // The best `count` guesses for `set` by the one-step ranking, best first, among those a
    // choice there may make (in hard mode, those that keep `revealed`): what a choice would
    // weigh beside its own, to show the player. No later choice depends on it.
    std::vector<int> ranked(const std::vector<int>& set, const Revealed& revealed, std::size_t count);

    // Takes the opening and second guesses of `book` when it was made for this search's
    // words, rule, mode and knobs and keeps the game's rules (checkBook); false, and nothing
    // taken, otherwise. The second form says which, with the damage found in `why`.
    bool useBook(const Book& book) {
        std::string why;
        return useBook(book, why) == BookFit::fits;
    }
    BookFit useBook(const Book& book, std::string& why);

    // Solves ahead the sets a miss of `guess` at `set` can leave, largest first, until
    // `budget` codes have been read: the choices a game reaches next then come from the
    // cache. They are the choices those sets would get anyway.
    void prepare(const std::vector<int>& set, int guess, int triesSoFar, const Revealed& revealed, long long budget);

    // The search's results are no longer wanted (its owner is going away): a choice running
    // on another thread ends as soon as it can. Nothing may be asked of the search after.
    void abandon() { abandoned_ = true; }

    // Total tries to find every candidate, playing the search's own choices throughout. A
    // secret no guess allowed can find (a refused word) is counted at the try after the last.
    long long playedCost(const std::vector<int>& set, int triesSoFar = 0, const Revealed& revealed = {});
    // The least total of tries (and penalties) to find every candidate of `set`, a set the
    // search may search (no larger than its limit), after `triesSoFar` tries: exact when
    // below `bound`, otherwise some value at or above it. Its own decision's work budget.
    long long boundedCost(const std::vector<int>& set, int triesSoFar, long long bound);

    // The word `guess` may not be played (the game does not take it): no later choice makes
    // it, though it stays a possible secret. Cached choices may have used it, so the cache
    // is emptied. Without any refusal every guess of the pool may be chosen. `guess` must be
    // an index of the pool.
    void refuse(int guess);
    bool refused(int guess) const {
        return !refused_.empty() && refused_[static_cast<std::size_t>(guess)] != 0;
    }

    // What a budget first changed about how a choice was made, once; None after, and
    // before anything was.
    SearchEvent takeEvent() { return event_.take(); }
    std::size_t cacheBytes() const { return cache_.bytes(); }
    std::size_t tableBytes() const { return model_.table().bytes(); }

    static constexpr long long kUnbounded = std::numeric_limits<long long>::max();

  private:
    // The guesses a choice may make: the whole pool, less any refused.
    Guesses guesses() const { return refused_.empty() ? model_.everyGuess() : Guesses(playable_); }
    int firstPlayable(const std::vector<int>& set) const;
    void startBudget(std::size_t size, int triesSoFar);
    Choice chooseNow(const std::vector<int>& set, int triesSoFar, const Revealed& revealed);
    // The cache as it was before the choice being made in slices began, which is dropped.
    void dropDraft();
    int bookChoice(const std::vector<int>& set, int triesSoFar, const Revealed& revealed) const;
    int laterBookChoice(const std::vector<int>& set, int triesSoFar) const;
    // How a decision is made at a set not yet solved.
    void decide(const std::vector<int>& set, int triesSoFar, const Revealed& revealed, Guesses allowed,
                const std::string& ctx, std::uint64_t key);
    int chooseLarge(const std::vector<int>& set, int depth, Guesses allowed, const Revealed& revealed);
    void describe(const std::vector<int>& set, Choice& choice, Solved* solved) const;

    // The steps of solve, at a set reached after `depth` tries in context `ctx`.
    struct Node {
        const std::vector<int>& set;
        int depth;
        std::string ctx;
        long long bound;
        std::uint64_t number;  // in the order entered, in a choice made in slices
    };
    long long solve(const std::vector<int>& set, int depth, const Revealed& revealed, Guesses allowed,
                    long long bound, bool narrow = false);
    long long solveNode(const std::vector<int>& set, int depth, const Revealed& revealed, Guesses allowed,
                        long long bound, bool narrow);
    long long solveDrafted(const std::vector<int>& set, int depth, const Revealed& revealed, Guesses allowed,
                           long long bound, bool narrow);
    std::vector<Scored> rankNode(const Node& node, Guesses allowed, std::size_t keep);
    long long searchGuesses(const Node& node, std::uint64_t key, const Revealed& revealed, Guesses allowed);
    long long endAtSplitter(const Node& node, std::uint64_t key, int guess);
    long long estimatedCost(const std::vector<int>& set, int depth);
    int perfectCandidate(const std::vector<int>& set);
    int firstSplitter(const std::vector<int>& set, Guesses allowed);
    long long costWith(const std::vector<int>& set, int guess, long long bound, int depth,
                       const Revealed& revealed, Guesses allowed);

    std::string context(int depth, const Revealed& revealed) const;
    void remember(const std::vector<int>& set, const std::string& context, std::uint64_t key, int guess,
                  long long cost, Solved::Kind kind);
    bool makeTable(const std::vector<int>& set);
    void emptyCache();

    GameModel model_;
    WorkBudget budget_;
    Ranking ranking_;
    SolvedCache cache_;
    FirstEvent event_;
    std::vector<char> inSet_;  // scratch of firstSplitter, all zero between uses
    std::vector<char> refused_;  // by pool index once a word is refused, else empty
    std::vector<int> playable_;  // the words not refused, in pool order, once one is
    BookMoves book_;  // empty without a book that matches
    std::unique_ptr<SearchDraft> draft_;  // the choice being made in slices, if any
    std::uint32_t drafts_ = 0;  // choices begun in slices so far
    std::atomic<bool> abandoned_{false};
};

}  // namespace glimra
