#include "engine/search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "engine/estimate.h"
#include "engine/playout.h"

namespace glimra {

Search::Search(const ClueRule& rule, std::span<const std::string> words, SearchConfig config)
    : model_(rule, words, config), ranking_(model_, budget_), inSet_(model_.pool().size(), 0) {}

// How a set was reached, where that changes its best tree: the tries already made (only
// up to the try limit: past it every game costs the same penalty) and, in hard mode,
// what the clues revealed.
std::string Search::context(int depth, const Revealed& revealed) const {
    std::string c;
    const SearchConfig& config = model_.config();
    if (config.tryLimit > 0) c.push_back(static_cast<char>(std::min(depth, config.tryLimit)));
    if (config.hard) {
        c.push_back(static_cast<char>(revealed.fixed));
        for (unsigned i = 0; i < 5; ++i) {
            if ((revealed.fixed >> i) & 1u) c.push_back(static_cast<char>(revealed.green[i]));
        }
        for (int l = 0; l < 256; ++l) {
            if (revealed.atLeast[static_cast<std::size_t>(l)] != 0) {
                c.push_back(static_cast<char>(l));
                c.push_back(static_cast<char>(revealed.atLeast[static_cast<std::size_t>(l)]));
            }
        }
    }
    return c;
}

// The cache is emptied whole: what is dropped is recomputed the same way when needed, so
// the choices do not depend on when this happens.
void Search::emptyCache() {
    cache_.clear();
    if (draft_ != nullptr) draft_->undo.clear();  // nothing it wrote is left to take out
    event_.record(SearchEvent::CacheEmptied);
}

void Search::remember(const std::vector<int>& set, const std::string& context, std::uint64_t key, int guess,
                      long long cost, Solved::Kind kind) {
    if (Solved* solved = cache_.find(set, context, key)) {
        if (draft_ != nullptr) draft_->undo.push_back({key, *solved});
        if (solved->guess != guess) solved->worstLeft = -1;
        solved->guess = guess;
        solved->cost = cost;
        solved->kind = kind;
        return;
    }
    const std::size_t bytes = SolvedCache::bytesFor(set.size(), context.size());
    if (cache_.bytes() + bytes + model_.table().bytes() > model_.config().memoryBudget) emptyCache();
    Solved solved{set, context, guess, cost, kind};
    if (draft_ != nullptr) {
        solved.draft = draft_->id;
        draft_->undo.push_back({key, std::nullopt});
    }
    cache_.add(std::move(solved), key);
}

// A table over the set's secrets, unless the one there covers them already. False when
// the memory budget has no room for it, even with the cache emptied.
bool Search::makeTable(const std::vector<int>& set) {
    const SearchConfig& config = model_.config();
    if (!config.tables) return false;
    CodeTable& table = model_.table();
    if (table.covers(set)) return true;
    const std::size_t bytes = CodeTable::bytesFor(model_.pool().size(), set.size());
    table.clear();
    if (bytes > config.memoryBudget / 2) return false;
    if (bytes + cache_.bytes() > config.memoryBudget) emptyCache();
    table.build(model_.pool(), model_.rule(), set, model_.threads());
    return true;
}

// ---- A decision ---------------------------------------------------------------------

// The work budget of a decision at a set of `size` after `triesSoFar` tries; the wide
// search's is its whole budget, shared with no other decision.
void Search::startBudget(std::size_t size, int triesSoFar) {
    const SearchConfig& config = model_.config();
    if (config.wideWidth > 0) {
        budget_.startWhole(config.workBudget);
    } else {
        budget_.startDecision(size, model_.pool().size(), config.workBudget, triesSoFar, config.workScale);
    }
}

Search::Choice Search::choose(const std::vector<int>& set, int triesSoFar, const Revealed& revealed) {
    if (draft_ == nullptr) return chooseNow(set, triesSoFar, revealed);
    if (!draft_->of(set, triesSoFar, revealed, model_.hard())) {
        dropDraft();
        return chooseNow(set, triesSoFar, revealed);
    }
    // The choice begun in slices, finished in one.
    draft_->startSlice(kUnbounded);
    budget_.setCut(draft_->cutBefore);
    const Choice choice = chooseNow(set, triesSoFar, revealed);
    draft_.reset();
    return choice;
}

bool Search::think(const std::vector<int>& set, int triesSoFar, const Revealed& revealed, long long work) {
    if (draft_ != nullptr && !draft_->of(set, triesSoFar, revealed, model_.hard())) dropDraft();
    if (draft_ == nullptr) draft_ = std::make_unique<SearchDraft>(set, triesSoFar, revealed, budget_.cut(), ++drafts_);
    draft_->startSlice(work);
    budget_.setCut(draft_->cutBefore);
    try {
        chooseNow(set, triesSoFar, revealed);
    } catch (const SearchDraft::Paused&) {
        return false;
    }
    draft_.reset();
    return true;
}

// Undone last first, so that an entry replaced twice ends as it was before both.
void Search::dropDraft() {
    if (draft_ == nullptr) return;
    for (auto undo = draft_->undo.rbegin(); undo != draft_->undo.rend(); ++undo) {
        if (undo->before) cache_.restore(std::move(*undo->before), undo->key);
        else cache_.erase(undo->key, draft_->id);
    }
    draft_.reset();
}

Search::Choice Search::chooseNow(const std::vector<int>& set, int triesSoFar, const Revealed& revealed) {
    Choice choice;
    if (set.empty()) return choice;
    startBudget(set.size(), triesSoFar);
    // A candidate at least as likely as all the others together is played: the game most
    // likely ends now, whatever another guess would teach.
    if (model_.weighted()) {
        int likeliest = -1;
        const long long most = model_.heaviest(set, &likeliest);
        if (2 * most >= model_.weightOf(set) && !refused(likeliest)) {
            choice.guess = likeliest;
            describe(set, choice, nullptr);
            return choice;
        }
    }
    // Two candidates or one: the first that may be played; if none may, a guess that parts them.
    if (set.size() <= 2) {
        choice.guess = firstPlayable(set);
        if (choice.guess >= 0) {
            describe(set, choice, nullptr);
            return choice;
        }
    }
    if (const int g = bookChoice(set, triesSoFar, revealed); g >= 0) {
        choice.guess = g;
        describe(set, choice, nullptr);
        return choice;
    }
    std::vector<int> allowedStore;
    Guesses allowed = guesses();
    if (model_.hard()) {
        allowedStore = model_.allowedAfter(allowed, revealed);
        allowed = Guesses(allowedStore);
    }
    const std::string ctx = context(triesSoFar, revealed);
    const std::uint64_t key = SolvedCache::keyOf(set, ctx);
    Solved* solved = cache_.find(set, ctx, key);
    if (solved == nullptr || solved->guess < 0) {
        decide(set, triesSoFar, revealed, allowed, ctx, key);
        solved = cache_.find(set, ctx, key);
    }
    // The cache may have been emptied on the way: the choice is then made again.
    choice.guess = solved != nullptr ? solved->guess : ranking_.oneStepChoice(set, allowed);
    // The search falls back on a candidate where no guess serves, and a candidate may be
    // refused: the best guess allowed is made instead, or none when nothing may be played.
    if (refused(choice.guess)) {
        choice.guess = allowed.empty() ? firstPlayable(set) : ranking_.oneStepChoice(set, allowed);
        solved = nullptr;
        if (choice.guess < 0) return choice;
    }
    describe(set, choice, solved);
    return choice;
}

std::vector<int> Search::ranked(const std::vector<int>& set, const Revealed& revealed, std::size_t count) {
    std::vector<int> out;
    if (set.empty() || count == 0) return out;
    startBudget(set.size(), 0);
    std::vector<int> allowedStore;
    Guesses allowed = guesses();
    if (model_.hard()) {
        allowedStore = model_.allowedAfter(allowed, revealed);
        allowed = Guesses(allowedStore);
    }
    if (allowed.empty()) return out;
    for (const Scored& scored : ranking_.rank(set, allowed, count)) out.push_back(scored.guess);
    return out;
}

BookFit Search::useBook(const Book& book, std::string& why) {
    dropDraft();
    return bookMovesFor(book, model_, book_, why);
}

// The book's guess for the whole pool at the start, or for the part its opening left
// after one try, exactly as the opening left it, or, in a book that goes on, for a set its
// guesses left later; -1 elsewhere, and where that guess was refused (the search chooses
// there). A refusal of another word leaves the book's moves as they are: they were found
// with every word playable, and are still the best known.
int Search::bookChoice(const std::vector<int>& set, int triesSoFar, const Revealed& revealed) const {
    if (book_.empty()) return -1;
    if (triesSoFar == 0) return set.size() == model_.pool().size() && !refused(book_.opening) ? book_.opening : -1;
    if (triesSoFar > 1) return laterBookChoice(set, triesSoFar);
    if (refused(book_.opening)) return -1;
    const ClueCode c = model_.code(book_.opening, set.front());
    if (book_.second[c] < 0 || static_cast<std::size_t>(book_.partSize[c]) != set.size()) return -1;
    for (int s : set) {
        if (model_.code(book_.opening, s) != c) return -1;
    }
    if (model_.hard()) {
        // What the clues revealed must be what the opening's marks reveal, and nothing more.
        const Revealed expected = model_.revealedAfter({}, book_.opening, set);
        if (expected != revealed) return -1;
    }
    return refused(book_.second[c]) ? -1 : book_.second[c];
}

// The book's guess after `triesSoFar` tries (two or more) at `set`, when the set is the very
// one the book's guesses leave after some marks: the book's path is followed by the marks of
// the set's first word, and the set must hold every word of the book's set there (as many,
// each with those marks). Only normal-mode books go on, so no hard-mode rule is asked after.
int Search::laterBookChoice(const std::vector<int>& set, int triesSoFar) const {
    if (book_.later.empty() || static_cast<std::size_t>(triesSoFar) > kLaterDepth) return -1;
    const auto depth = static_cast<std::size_t>(triesSoFar);
    std::array<int, kLaterDepth + 1> guesses{};
    std::array<ClueCode, kLaterDepth> marks{};
    guesses[0] = book_.opening;
    std::uint64_t path = 0;
    const BookMoves::Later* at = nullptr;
    for (std::size_t d = 0; d < depth; ++d) {
        marks[d] = model_.code(guesses[d], set.front());
        path = extendedPath(path, marks[d]);
        if (d == 0) {
            guesses[1] = book_.second[marks[0]];
            if (guesses[1] < 0) return -1;
            continue;
        }
        at = book_.laterAt(path);
        if (at == nullptr) return -1;
        guesses[d + 1] = at->guess;
    }
    if (at == nullptr || static_cast<std::size_t>(at->size) != set.size()) return -1;
    for (int s : set) {
        for (std::size_t d = 0; d < depth; ++d) {
            if (model_.code(guesses[d], s) != marks[d]) return -1;
        }
    }
    return refused(at->guess) ? -1 : at->guess;
}

void Search::refuse(int guess) {
    const std::size_t poolSize = model_.pool().size();
    if (refused_.empty()) {
        refused_.assign(poolSize, 0);
        playable_.resize(poolSize);
        std::iota(playable_.begin(), playable_.end(), 0);
    }
    if (refused(guess)) return;
    refused_[static_cast<std::size_t>(guess)] = 1;
    playable_.erase(std::find(playable_.begin(), playable_.end(), guess));
    cache_.clear();
    draft_.reset();
}

// The first word of `set` that may be played; -1 for none.
int Search::firstPlayable(const std::vector<int>& set) const {
    const auto at = std::find_if(set.begin(), set.end(), [this](int g) { return !refused(g); });
    return at == set.end() ? -1 : *at;
}

// Searches a set up to the search limit when the budget holds enough rankings of it and a
// table fits; otherwise takes the one-step score, or, for a larger set, the estimate.
void Search::decide(const std::vector<int>& set, int triesSoFar, const Revealed& revealed, Guesses allowed,
                    const std::string& ctx, std::uint64_t key) {
    const bool searchable = model_.config().wideWidth > 0 || set.size() <= knobs::kSearchLimit;
    const long long ranking = static_cast<long long>(allowed.size()) * static_cast<long long>(set.size());
    if (!searchable) {
        remember(set, ctx, key, chooseLarge(set, triesSoFar, allowed, revealed), -1, Solved::Kind::Estimated);
    } else if (budget_.limit() < knobs::kSearchRankings * ranking) {
        // Too few rankings of the set in the budget leave no lookahead worth a table.
        event_.record(SearchEvent::WorkBudgetReached);
        remember(set, ctx, key, ranking_.oneStepChoice(set, allowed), -1, Solved::Kind::Estimated);
    } else if (const bool building = model_.config().tables && !model_.table().covers(set);
               !model_.config().tables || makeTable(set)) {
        // A choice made in slices has its table built in a slice of its own: the table's
        // codes are as many as a large ranking reads, and are not counted as work.
        if (building && draft_ != nullptr && draft_->sliceWork != kUnbounded) throw SearchDraft::Paused{};
        solve(set, triesSoFar, revealed, allowed, kUnbounded);
        if (budget_.takeCut()) event_.record(SearchEvent::WorkBudgetReached);
    } else {
        event_.record(SearchEvent::NoRoomForTable);
        remember(set, ctx, key, ranking_.oneStepChoice(set, allowed), -1, Solved::Kind::Estimated);
    }
}

// A set too large to search.
int Search::chooseLarge(const std::vector<int>& set, int depth, Guesses allowed, const Revealed& revealed) {
    // The estimate reads about (guesses x set) codes for each guess it compares.
    const long long work = static_cast<long long>(allowed.size()) * static_cast<long long>(set.size()) *
                           (1 + knobs::kEstimateWidth);
    if (work > knobs::kEstimateWorkBudget) {
        event_.record(SearchEvent::TooLargeForEstimate);
        return ranking_.oneStepChoice(set, allowed);
    }
    // The playouts read about (guesses x set) codes for each guess played out again.
    if (model_.hard() &&
        work <= knobs::kEstimateWorkBudget / (1 + knobs::kEstimateWidth) * (1 + knobs::kPlayoutWidth)) {
        return Playouts(model_, ranking_, budget_, cache_.bytes(), abandoned_).choose(set, depth, allowed, revealed);
    }
    // Late in a game the decisions get less work, and a set still this large is one of
    // many that split poorly: the one-step score alone.
    if (depth > knobs::kFullBudgetTries) return ranking_.oneStepChoice(set, allowed);
    // The whole pool is a game's opening; any smaller set too large to search comes later.
    const int width = set.size() == model_.pool().size() ? knobs::kEstimateWidth : knobs::kLaterEstimateWidth;
    return twoStepChoice(model_, ranking_, budget_, set, allowed, revealed, width);
}

// What the chosen guess leaves, from the cache when a choice reported it before.
void Search::describe(const std::vector<int>& set, Choice& choice, Solved* solved) const {
    if (solved != nullptr && solved->worstLeft >= 0) {
        choice.worstLeft = solved->worstLeft;
        choice.expectedLeft = solved->expectedLeft;
        return;
    }
    // The candidates left, averaged over the secrets as likely as each is.
    long long squares = 0;
    for (const auto& part : model_.split(set, choice.guess)) {
        const auto size = static_cast<long long>(part.size());
        squares += model_.weightOf(part) * size;
        choice.worstLeft = std::max(choice.worstLeft, static_cast<int>(size));
    }
    choice.expectedLeft = static_cast<double>(squares) / static_cast<double>(model_.weightOf(set));
    if (solved != nullptr) {
        solved->worstLeft = choice.worstLeft;
        solved->expectedLeft = choice.expectedLeft;
    }
}

// ---- The lookahead ------------------------------------------------------------------

// The least total of tries (and penalties) to find every secret of `set`, exact when it
// is below `bound`; otherwise some value at or above `bound`. With `narrow`, `allowed` is
// the parent set's list, still to be narrowed by `revealed`.
long long Search::solve(const std::vector<int>& set, int depth, const Revealed& revealed, Guesses allowed,
                        long long bound, bool narrow) {
    // Step 1: two secrets or fewer cost what they must; an abandoned search stops here.
    if (set.size() <= 2 || abandoned_.load(std::memory_order_relaxed)) return model_.lowerBound(set, depth);
    if (draft_ != nullptr) return solveDrafted(set, depth, revealed, allowed, bound, narrow);
    return solveNode(set, depth, revealed, allowed, bound, narrow);
}

// A node of a choice made in slices: passed over when a slice before finished it, else
// where a slice that has done its share stops, before anything of the node is done.
long long Search::solveDrafted(const std::vector<int>& set, int depth, const Revealed& revealed, Guesses allowed,
                               long long bound, bool narrow) {
    SearchDraft& draft = *draft_;
    const std::uint64_t number = draft.nodes++;
    if (const SearchDraft::Done* done = draft.replayedAt(number)) {
        const long long work = done->workAfter - budget_.spent();
        budget_.add(work);
        draft.passed += work;
        if (done->cutAfter) budget_.markCut();
        draft.nodes = done->nodesAfter;
        draft.done.push_back(*done);
        return draft.done.back().cost;
    }
    if (draft.pausesAt(number, budget_.spent())) throw SearchDraft::Paused{};
    const std::size_t mark = draft.done.size();
    const long long cost = solveNode(set, depth, revealed, allowed, bound, narrow);
    draft.finished(mark, {number, cost, budget_.spent(), draft.nodes, budget_.cut()});
    return cost;
}

// Steps 2 to 8.
long long Search::solveNode(const std::vector<int>& set, int depth, const Revealed& revealed, Guesses allowed,
                            long long bound, bool narrow) {
    // Step 2: a set solved before, exactly or with a bound at least as high.
    const Node node{set, depth, context(depth, revealed), bound, draft_ != nullptr ? draft_->nodes - 1 : 0};
    const std::uint64_t key = SolvedCache::keyOf(set, node.ctx);
    if (const Solved* solved = cache_.find(set, node.ctx, key)) {
        if (solved->kind == Solved::Kind::Searched) return solved->cost;
        if (solved->kind == Solved::Kind::LowerBound && solved->cost >= bound) return solved->cost;
    }

    // Step 3: past the decision's budget a subtree is valued by the estimate; it is
    // searched when a game reaches it.
    if (budget_.exhausted()) return estimatedCost(set, depth);

    // Step 4: a candidate that tells every other one apart cannot be beaten.
    if (const int g = perfectCandidate(set); g >= 0) {
        const long long cost = model_.lowerBound(set, depth);
        remember(set, node.ctx, key, g, cost, Solved::Kind::Searched);
        return cost;
    }

    // Step 5: the guesses allowed here. In hard mode they are found only now that the set
    // is searched: most sets are answered by the cache or a perfect candidate first.
    std::vector<int> narrowed;
    if (narrow) {
        narrowed = model_.allowedAfter(allowed, revealed);
        allowed = Guesses(narrowed);
    }
    // Candidates always keep what was revealed; should nothing else, they are the guesses.
    if (!allowed.isWhole() && allowed.empty()) allowed = Guesses(set);
    return searchGuesses(node, key, revealed, allowed);
}

// Steps 6 to 8 of solve, at a set with no perfect candidate.
long long Search::searchGuesses(const Node& node, std::uint64_t key, const Revealed& revealed, Guesses allowed) {
    const std::vector<int>& set = node.set;
    const std::size_t n = set.size();
    // Step 6: with no perfect candidate no tree takes fewer than 2n tries, and a guess takes
    // exactly that when it tells every secret apart from outside the set, or is a
    // candidate that leaves one pair. Those are also the guesses of the least one-step
    // score (n), so the search would try the one of lowest index first and stop at it.
    // Without a try limit near, it is the answer as soon as it is known. At the smallest
    // sets there nearly always is one, found by looking at the guesses in order, most of
    // them for a code or two.
    // Weighted, a candidate may do better than 2n, so the splitter ends nothing.
    const bool splitterEnds =
        !model_.weighted() && n <= knobs::kPerfectSplitLimit && model_.penalty(node.depth + 3) == 0;
    if (splitterEnds && n <= knobs::kLookFirst && model_.table().covers(set)) {
        if (const int g = firstSplitter(set, allowed); g >= 0) return endAtSplitter(node, key, g);
    }
    const int width = model_.config().wideWidth > 0 ? model_.config().wideWidth
                      : model_.hard()               ? knobs::hardSearchWidth(n, node.depth)
                                                    : knobs::searchWidth(n);
    const std::vector<Scored> ranked = rankNode(node, allowed, knobs::distinctLook(width));
    if (splitterEnds && !ranked.empty() && ranked.front().score == static_cast<double>(n)) {
        return endAtSplitter(node, key, ranked.front().guess);
    }

    // Step 7: the best few distinct guesses by one-step score, each searched below the best
    // cost so far. Nothing outside the set does better than every secret at the try after
    // next, so that ends the search.
    const long long weight = model_.weightOf(set);
    const long long outside = 2 * weight + weight * model_.penalty(node.depth + 2);
    int bestGuess = -1;
    long long best = node.bound;
    for (int g : ranking_.distinctTop(set, ranked, width)) {
        const long long cost = costWith(set, g, best, node.depth, revealed, allowed);
        if (cost < best) {
            best = cost;
            bestGuess = g;
            if (best == outside) break;
        }
    }

    // Step 8: the result, exact, or only a bound when no guess came in under it.
    if (bestGuess < 0) {
        remember(set, node.ctx, key, -1, node.bound, Solved::Kind::LowerBound);
        return node.bound;
    }
    remember(set, node.ctx, key, bestGuess, best, Solved::Kind::Searched);
    return best;
}

// In a choice made in slices, a node's ranking is kept while the node is open: a slice
// that goes through the node again takes it, and its work, from there.
std::vector<Scored> Search::rankNode(const Node& node, Guesses allowed, std::size_t keep) {
    if (draft_ == nullptr) return ranking_.rank(node.set, allowed, keep);
    if (const SearchDraft::Ranked* kept = draft_->rankingOf(node.number)) {
        budget_.add(kept->work);
        draft_->passed += kept->work;
        return kept->ranked;
    }
    const long long before = budget_.spent();
    std::vector<Scored> ranked = ranking_.rank(node.set, allowed, keep);
    draft_->rankings.push_back({node.number, ranked, budget_.spent() - before});
    return ranked;
}

// A splitter's cost, 2n, when it is below the bound; otherwise the bound.
long long Search::endAtSplitter(const Node& node, std::uint64_t key, int guess) {
    const long long cost = 2 * static_cast<long long>(node.set.size());
    if (cost >= node.bound) {
        remember(node.set, node.ctx, key, -1, node.bound, Solved::Kind::LowerBound);
        return node.bound;
    }
    remember(node.set, node.ctx, key, guess, cost, Solved::Kind::Searched);
    return cost;
}

long long Search::estimatedCost(const std::vector<int>& set, int depth) {
    const std::size_t n = set.size();
    budget_.markCut();
    const long long floor = model_.lowerBound(set, depth);
    const double beyond = model_.estimate()[n] - static_cast<double>(2 * n - 1);
    if (!model_.weighted()) return std::max(floor, floor + std::llround(beyond));
    // Weighted: each word's share of what the estimate adds beyond the least.
    const double perWord = static_cast<double>(model_.weightOf(set)) / static_cast<double>(n);
    return std::max(floor, floor + std::llround(beyond * perWord));
}

// A candidate of a set up to the perfect-split limit that gives every other candidate a
// code of its own; -1 for none.
int Search::perfectCandidate(const std::vector<int>& set) {
    const std::size_t n = set.size();
    if (n > knobs::kPerfectSplitLimit) return -1;
    // Weighted, only a candidate of the most weight meets the least cost.
    const long long most = model_.weighted() ? model_.heaviest(set) : 0;
    for (int g : set) {
        if (refused(g) || (most > 0 && model_.weight(g) != most)) continue;
        std::array<bool, kCodeCount> used{};
        bool perfect = true;
        for (int s : set) {
            bool& u = used[model_.code(g, s)];
            if (u) {
                perfect = false;
                break;
            }
            u = true;
        }
        budget_.add(static_cast<long long>(n));
        if (perfect) return g;
    }
    return -1;
}

// The first guess, in pool order, that gives every secret of `set` a code of its own,
// or is in the set and gives all but two of the others codes of their own; -1 for none.
// The set is covered by the table.
int Search::firstSplitter(const std::vector<int>& set, Guesses allowed) {
    const std::size_t n = set.size();
    std::vector<const ClueCode*> rows;
    rows.reserve(n);
    for (int s : set) rows.push_back(model_.table().row(s));
    std::array<std::uint64_t, kCodeCount / 64> seen{};
    for (int s : set) inSet_[static_cast<std::size_t>(s)] = 1;
    int found = -1;
    for (std::size_t i = 0; i < allowed.size() && found < 0; ++i) {
        const int g = allowed[i];
        const auto at = static_cast<std::size_t>(g);
        int repeats = 0;
        const int allowedRepeats = inSet_[at] != 0 ? 1 : 0;
        std::size_t k = 0;
        for (; k < n; ++k) {
            const ClueCode c = rows[k][at];
            std::uint64_t& word = seen[c >> 6];
            const std::uint64_t bit = std::uint64_t{1} << (c & 63);
            if ((word & bit) != 0 && ++repeats > allowedRepeats) break;
            word |= bit;
        }
        budget_.add(static_cast<long long>(std::min(k + 1, n)));
        for (std::size_t j = 0; j < std::min(k + 1, n); ++j) seen[rows[j][at] >> 6] = 0;
        if (k == n && repeats == allowedRepeats) found = g;
    }
    for (int s : set) inSet_[static_cast<std::size_t>(s)] = 0;
    return found;
}

// The cost of `guess` at `set`: its parts searched largest first, each below what the
// bound leaves once the others are counted at their least.
long long Search::costWith(const std::vector<int>& set, int guess, long long bound, int depth,
                           const Revealed& revealed, Guesses allowed) {
    std::vector<std::vector<int>> parts = model_.split(set, guess);
    budget_.add(static_cast<long long>(set.size()));
    largestFirst(parts);
    long long rest = 0;
    for (const auto& part : parts) rest += model_.lowerBound(part, depth + 1);
    long long total = model_.weightOf(set);
    if (std::binary_search(set.begin(), set.end(), guess)) total += model_.weight(guess) * model_.penalty(depth + 1);
    for (const auto& part : parts) {
        rest -= model_.lowerBound(part, depth + 1);
        const long long partBound = bound == kUnbounded ? kUnbounded : bound - total - rest;
        if (model_.hard() && part.size() > 2) {
            total += solve(part, depth + 1, model_.revealedAfter(revealed, guess, part), allowed, partBound, true);
        } else {
            total += solve(part, depth + 1, revealed, allowed, partBound);
        }
        if (bound != kUnbounded && total + rest >= bound) return total + rest;
    }
    return total;
}

// ---- Whole games --------------------------------------------------------------------

void Search::prepare(const std::vector<int>& set, int guess, int triesSoFar, const Revealed& revealed,
                     long long budget) {
    std::vector<std::vector<int>> parts = model_.split(set, guess);
    largestFirst(parts);
    long long spent = 0;
    for (const std::vector<int>& part : parts) {
        if (spent >= budget || part.size() <= 2 || abandoned_) break;
        const Revealed next = model_.hard() ? model_.revealedAfter(revealed, guess, part) : revealed;
        choose(part, triesSoFar + 1, next);
        spent += budget_.spent();
    }
}

long long Search::playedCost(const std::vector<int>& set, int triesSoFar, const Revealed& revealed) {
    if (set.empty()) return 0;
    const int guess = choose(set, triesSoFar, revealed).guess;
    long long total = model_.weightOf(set);
    if (guess < 0) return total;
    for (const auto& part : model_.split(set, guess)) {
        // Only where refusals left no guess that parts the set (its secrets are refused
        // words) is the whole set left: each is counted found at the next try, typed anyway.
        if (part.size() == set.size()) {
            total += model_.weightOf(part);
            continue;
        }
        const Revealed next = model_.hard() ? model_.revealedAfter(revealed, guess, part) : revealed;
        total += playedCost(part, triesSoFar + 1, next);
    }
    return total;
}

long long Search::boundedCost(const std::vector<int>& set, int triesSoFar, long long bound) {
    dropDraft();
    startBudget(set.size(), triesSoFar);
    std::vector<int> allowedStore;
    Guesses allowed = guesses();
    if (model_.hard()) {
        allowedStore = model_.allowedAfter(allowed, {});
        allowed = Guesses(allowedStore);
    }
    if (model_.config().tables) makeTable(set);
    return solve(set, triesSoFar, {}, allowed, bound);
}

}  // namespace glimra
