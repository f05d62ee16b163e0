#include "engine/playout.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/parallelWork.h"
#include "engine/threadPool.h"

namespace glimra {

namespace {

constexpr long long kNoLimit = std::numeric_limits<long long>::max();

// A playout's cost as the playouts compare it: its tries, and kPlayoutOverLimit for each
// game past the try limit. The playouts end many more games past the limit than the
// search does, which saves most of them at the price of a few tries: the whole penalty
// would make the comparison follow the playouts' losses, not the search's.
long long playoutValue(long long cost, long long overLimit = knobs::kPlayoutOverLimit) {
    return cost % knobs::kOverLimitPenalty + overLimit * (cost / knobs::kOverLimitPenalty);
}

// A rule's code as a number below 243 (three states a place) when no place is in the
// fourth state; -1 otherwise. The real game's colours always fit a byte this way.
int byteCode(ClueCode code) {
    int value = 0;
    for (unsigned place = 5; place-- > 0;) {
        const unsigned state = placeState(code, place);
        if (state == 3) return -1;
        value = 3 * value + static_cast<int>(state);
    }
    return value;
}

// The `keep` of `which` with the lowest values, in order of value, then of index; none
// that was stopped at the cut.
std::vector<std::size_t> lowest(const std::vector<std::size_t>& which, const std::vector<long long>& value,
                                std::size_t keep) {
    std::vector<std::size_t> k(which.size());
    for (std::size_t i = 0; i < k.size(); ++i) k[i] = i;
    keep = std::min(keep, k.size());
    std::partial_sort(k.begin(), k.begin() + static_cast<std::ptrdiff_t>(keep), k.end(), [&](std::size_t a, std::size_t b) {
        return value[a] < value[b] || (value[a] == value[b] && which[a] < which[b]);
    });
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < keep; ++i) {
        if (value[k[i]] != kNoLimit) chosen.push_back(which[k[i]]);
    }
    return chosen;
}

}  // namespace

// One thread's view of the table of every code (guess-major) and its scratch: the sets of
// the playout being made, stacked in `arena`, and their parts in `parts`. Nothing is
// allocated once the scratch has grown to the largest set. The table's reads are
// scattered, so they wait on memory: one byte a code (22 MB for the shipped dictionary,
// not 44) halves what they wait on.
template <class Code>
struct Playouts::Scratch {
    static constexpr std::size_t kCodes = sizeof(Code) == 1 ? 256 : kCodeCount;
    struct Part {
        int size;
        int start;  // in arena
        Code code;
    };
    const Code* codes = nullptr;
    std::size_t stride = 0;
    bool screen = false;  // every set guessed by its first candidate
    Code solved = 0;
    std::vector<int> arena;
    std::vector<Part> parts;
    std::vector<Code> gathered;  // the codes of the guesses being scored

    // out[k] = the code of `guess` against set[k], for k below n.
    void read(int guess, const int* set, std::size_t n, Code* out) const {
        const Code* from = codes + static_cast<std::size_t>(guess) * stride;
        for (std::size_t k = 0; k < n; ++k) out[k] = from[static_cast<std::size_t>(set[k])];
    }
    // The same, in `gathered`.
    const Code* row(int guess, const int* set, std::size_t n) {
        if (gathered.size() < n) gathered.resize(std::max(n, 2 * gathered.size()));
        read(guess, set, n, gathered.data());
        return gathered.data();
    }
    std::array<int, kCodes> hist{};  // all zero between uses
    std::array<int, kCodes> slot{};  // all zero between uses

    // Groups the secrets arena[at, at + n) by their codes into parts stacked from
    // arena[top] on, each part's secrets in order, and appends the parts to `parts`,
    // sorted as they are to be played. The number of secrets placed; -1, with nothing
    // appended, when the codes split nothing.
    long long stack(std::size_t at, std::size_t n, std::size_t top, const Code* codes, bool largestFirst);
};


// The tries (and penalties) of playing out `set` with the best one-step score at every
// set, the guesses narrowed by `revealed` in hard mode: a cheap look at how a subtree
// ends, penalties included. Reads only the model, so several can run at once.
// A set of one or two played out: the heavier secret at the next try, the other after.
Playouts::Played Playouts::smallPlayed(const std::vector<int>& set, int depth) const {
    if (set.empty()) return {};
    const long long weight = model_.weightOf(set);
    const long long most = model_.heaviest(set);
    Played played{2 * weight - most, 0};
    if (model_.plainPenalty(depth + 1) > 0) played.over += most;
    if (model_.plainPenalty(depth + 2) > 0) played.over += weight - most;
    return played;
}

Playouts::Played Playouts::greedyCost(const std::vector<int>& set, int depth, const Revealed& revealed,
                                      Guesses parent, long long& work) const {
    const std::size_t n = set.size();
    if (n <= 2) return smallPlayed(set, depth);
    std::vector<int> narrowed;
    Guesses allowed = parent;
    if (model_.hard()) {
        narrowed = model_.allowedAfter(parent, revealed);
        allowed = narrowed.empty() ? Guesses(set) : Guesses(narrowed);
    }
    const std::vector<Scored> ranked = rankStreamed(model_, set, allowed, 1, 1);
    work += static_cast<long long>(allowed.size() * n);
    int guess = ranked.empty() ? set.front() : ranked.front().guess;
    std::vector<std::vector<int>> parts = model_.split(set, guess);
    if (parts.size() == 1 && parts.front().size() == n) parts = model_.split(set, guess = set.front());
    Played total{model_.weightOf(set), 0};
    if (std::binary_search(set.begin(), set.end(), guess) && model_.plainPenalty(depth + 1) > 0) {
        total.over += model_.weight(guess);
    }
    for (const auto& part : parts) {
        const Revealed next = model_.hard() ? model_.revealedAfter(revealed, guess, part) : revealed;
        total += greedyCost(part, depth + 1, next, allowed, work);
    }
    return total;
}

// The value (tries, and kPlayoutOverLimit for each game past the try limit) of playing
// out the set arena[at, at + n) with its candidates alone, the best one-step score among
// them at every set; its parts are stacked from arena[top] on. Candidates keep whatever
// the clues revealed, so this needs no allowed list in hard mode: a quick first look at a
// guess's subtrees. Exact when at most `limit`; otherwise some value above it.
template <class Code>
long long Playouts::candidateValue(Scratch<Code>& p, std::size_t at, std::size_t n, std::size_t top, int depth,
                                   long long limit, long long& work) const {
    if (n <= 2) return playoutValue(model_.lowerBound(n, depth));
    const int* set = p.arena.data() + at;
    long long total = playoutValue(static_cast<long long>(n) + model_.plainPenalty(depth + 1));
    if (p.screen) {
        // The screen guesses every set's first candidate.
        if (playParts(p, at, n, top, p.row(set[0], set, n), depth + 1, limit, total, work, false) != 1) {
            return limit == kNoLimit ? limit : limit + 1;
        }
        return total;
    }
    // A large set is guessed from an even spread of its candidates; each is scored as
    // the one-step score scores a guess in the set.
    const std::size_t every = (n + knobs::kPlayoutGuesses - 1) / knobs::kPlayoutGuesses;
    // The codes of every sampled guess are read first, with nothing waiting on them, so
    // that the reads (mostly from the shared cache) overlap; then each is scored.
    const std::size_t samples = (n + every - 1) / every;
    if (p.gathered.size() < samples * n) p.gathered.resize(std::max(samples * n, 2 * p.gathered.size()));
    Code* gathered = p.gathered.data();
    for (std::size_t k = 0, i = 0; k < n; k += every, ++i) p.read(set[k], set, n, gathered + i * n);
    const std::vector<double>& step = model_.step();
    Scored best{std::numeric_limits<double>::max(), -1};
    const Code* bestCodes = nullptr;
    for (std::size_t k = 0, i = 0; k < n; k += every, ++i) {
        const int g = set[k];
        const Code* codes = gathered + i * n;
        double score = -step[0];
        for (std::size_t j = 0; j < n; ++j) score += step[static_cast<std::size_t>(p.hist[codes[j]]++)];
        for (std::size_t j = 0; j < n; ++j) p.hist[codes[j]] = 0;
        if (rankedBefore(score, g, best.score, best.guess)) {
            best = {score, g};
            bestCodes = codes;
        }
    }
    work += static_cast<long long>(n) * static_cast<long long>((n + every - 1) / every);
    if (playParts(p, at, n, top, bestCodes, depth + 1, limit, total, work, false) != 1) {
        return limit == kNoLimit ? limit : limit + 1;
    }
    return total;
}

// Adds to `total` the candidates-only values of the parts that `codes` (codes[k] for the
// k-th secret of arena[at, at + n)) leave, smallest parts first (largest first with
// `largestFirst`), ties in order of first secret; the solved code is no part. 1 when done;
// 0, with the parts left undone, as soon as the total and the estimate of the parts
// still to do pass `limit` (the estimate is no bound, so this may stop a playout that
// would have stayed within the limit, but never depends on anything but its arguments);
// -1 when the codes split nothing.
template <class Code>
long long Playouts::Scratch<Code>::stack(std::size_t at, std::size_t n, std::size_t top, const Code* codes,
                                         bool largestFirst) {
    const std::size_t first = parts.size();
    if (arena.size() < top + n) arena.resize(std::max(top + n, 2 * arena.size()));
    // slot counts each code's secrets, then holds where its next one goes.
    std::size_t placed = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Code c = codes[k];
        if (c == solved) continue;
        if (slot[c]++ == 0) parts.push_back({0, 0, c});
        ++placed;
    }
    if (parts.size() == first + 1 && placed == n) {
        slot[parts.back().code] = 0;
        parts.pop_back();
        return -1;
    }
    // Each part gets its place in the arena, in order of first secret, and is filled in
    // that order, so its secrets stay sorted.
    int start = static_cast<int>(top);
    for (std::size_t i = first; i < parts.size(); ++i) {
        auto& part = parts[i];
        part.size = slot[part.code];
        part.start = start;
        slot[part.code] = start;
        start += part.size;
    }
    int* cells = arena.data();
    for (std::size_t k = 0; k < n; ++k) {
        const Code c = codes[k];
        if (c == solved) continue;
        cells[slot[c]++] = cells[at + k];
    }
    for (std::size_t i = first; i < parts.size(); ++i) slot[parts[i].code] = 0;
    std::sort(parts.begin() + static_cast<std::ptrdiff_t>(first), parts.end(), [largestFirst](const auto& a, const auto& b) {
        if (a.size != b.size) return largestFirst ? a.size > b.size : a.size < b.size;
        return a.start < b.start;
    });
    return static_cast<long long>(placed);
}

// Adds to `total` the candidates-only values of the parts that `codes` (codes[k] for the
// k-th secret of arena[at, at + n)) leave, smallest parts first (largest first with
// `largestFirst`), ties in order of first secret; the solved code is no part. 1 when done;
// 0, with the parts left undone, as soon as the total and the estimate of the parts
// still to do pass `limit` (the estimate is no bound, so this may stop a playout that
// would have stayed within the limit, but never depends on anything but its arguments);
// -1 when the codes split nothing.
template <class Code>
int Playouts::playParts(Scratch<Code>& p, std::size_t at, std::size_t n, std::size_t top, const Code* codes, int depth,
                        long long limit, long long& total, long long& work, bool largestFirst) const {
    const std::size_t first = p.parts.size();
    work += static_cast<long long>(n);
    const long long stacked = p.stack(at, n, top, codes, largestFirst);
    if (stacked < 0) return -1;
    const auto placed = static_cast<std::size_t>(stacked);
    const std::size_t end = p.parts.size();
    const std::size_t next = top + placed;
    const std::vector<double>& estimate = model_.estimate();
    double rest = 0;
    for (std::size_t i = first; i < p.parts.size(); ++i) rest += estimate[static_cast<std::size_t>(p.parts[i].size)];
    int done = 1;
    for (std::size_t i = first; i < end; ++i) {
        const auto size = static_cast<std::size_t>(p.parts[i].size);
        rest -= estimate[size];
        if (limit != kNoLimit && static_cast<double>(total) + rest > static_cast<double>(limit)) {
            done = 0;
            break;
        }
        total += candidateValue(p, static_cast<std::size_t>(p.parts[i].start), size, next, depth,
                                limit == kNoLimit ? limit : limit - total, work);
        if (total > limit) {
            done = 0;
            break;
        }
    }
    p.parts.resize(first);
    return done;
}

// Plays every allowed guess at `set` out with candidates alone and leaves in `top` the
// kPlayoutWidth best. False, with `top` untouched, when the table of every code does not
// fit the memory budget or the rule's codes do not fit a Code.
template <class Code>
bool Playouts::candidateTop(const std::vector<int>& set, int depth, Guesses allowed, std::vector<int>& top) {
    const WordPool& pool = model_.pool();
    const std::size_t guesses = allowed.size();
    const std::size_t n = pool.size();
    if (n * n * sizeof(Code) + bytesInUse_ + model_.table().bytes() > model_.config().memoryBudget) return false;
    std::array<int, kCodeCount> packed{};  // each code as a Code, or -1
    for (std::size_t c = 0; c < packed.size(); ++c) {
        packed[c] = sizeof(Code) == 1 ? byteCode(static_cast<ClueCode>(c)) : static_cast<int>(c);
    }
    // Every entry is written below, by the threads: no need to clear it first.
    const std::unique_ptr<Code[]> byGuess(new Code[n * n]);
    std::atomic<bool> fits{true};
    parallelChunks(n, model_.threads(), static_cast<long long>(n) * static_cast<long long>(n),
                   [&](std::size_t begin, std::size_t end) {
                       std::vector<ClueCode> row(n);
                       int misfit = 0;
                       for (std::size_t g = begin; g < end; ++g) {
                           model_.rule().row(pool.letters(static_cast<int>(g)), pool.columns(), row.data());
                           Code* out = &byGuess[g * n];
                           for (std::size_t s = 0; s < n; ++s) {
                               const int c = packed[row[s]];
                               misfit |= c;
                               out[s] = static_cast<Code>(c);
                           }
                       }
                       if (misfit < 0) fits = false;
                   });
    budget_.add(static_cast<long long>(n) * static_cast<long long>(n));
    if (!fits) return false;
    const auto solved = static_cast<Code>(packed[kSolvedCode]);
    // Every guess is played out with the candidates alone, since the one-step score
    // ranks the guesses that hard mode finishes best far down; but in order of that
    // score, so that the first batch sets a good cut.
    const std::vector<Scored> order = ranking_.rank(set, allowed, kEveryGuess);
    std::vector<long long> work(guesses, 0);
    std::vector<std::size_t> which(guesses);
    for (std::size_t i = 0; i < guesses; ++i) which[i] = i;
    // First a screen: every guess played out with each set guessed by its first
    // candidate, a third of the work of the playout proper; the best kPlayoutScreen go
    // on to the playout proper.
    if (guesses > knobs::kPlayoutScreen) {
        which = lowest(which, playOutAll(set, depth, byGuess.get(), solved, order, which, true, knobs::kPlayoutScreen, work),
                       knobs::kPlayoutScreen);
        std::sort(which.begin(), which.end());
    }
    const auto keep = static_cast<std::size_t>(knobs::kPlayoutWidth);
    for (const std::size_t i : lowest(which, playOutAll(set, depth, byGuess.get(), solved, order, which, false, keep, work), keep)) {
        top.push_back(order[i].guess);
    }
    for (const long long w : work) budget_.add(w);
    return true;
}

// Plays out the guesses order[which[k]] and returns their values, kNoLimit for those
// stopped at the cut. They run in batches: the first kPlayoutSample (or `keep`) with no
// cut, and after each batch the cut is the worst of the best `keep` values so far. A
// playout stops once its larger parts and the estimate of its smaller ones pass the cut:
// the set's parts are played largest first, since the large ones hold the games that pass
// the try limit. The cut is fixed while a batch runs, so what stops does not depend on
// the threads.
template <class Code>
std::vector<long long> Playouts::playOutAll(const std::vector<int>& set, int depth, const Code* byGuess, Code solved,
                                            const std::vector<Scored>& order, const std::vector<std::size_t>& which,
                                            bool screen, std::size_t keep, std::vector<long long>& work) const {
    const std::size_t n = model_.pool().size();
    std::vector<long long> value(which.size(), kNoLimit);
    long long cut = kNoLimit;
    const auto playOut = [&](std::size_t k) {
        // Each thread keeps its scratch from one playout to the next.
        thread_local Scratch<Code> p;
        p.codes = byGuess;
        p.stride = n;
        p.solved = solved;
        p.screen = screen;
        if (p.arena.size() < set.size()) p.arena.resize(2 * set.size());
        std::copy(set.begin(), set.end(), p.arena.begin());
        const std::size_t i = which[k];
        const int g = order[i].guess;
        const bool inSet = std::binary_search(set.begin(), set.end(), g);
        long long total = playoutValue(static_cast<long long>(set.size()) + (inSet ? model_.plainPenalty(depth + 1) : 0));
        const Code* codes = p.row(g, set.data(), set.size());
        if (playParts(p, 0, set.size(), set.size(), codes, depth + 1, cut, total, work[i], true) == 1) value[k] = total;
    };
    std::vector<long long> best;  // the `keep` lowest values so far, sorted
    const std::size_t count = which.size();
    for (std::size_t begin = 0, end = std::min(count, std::max(keep, static_cast<std::size_t>(knobs::kPlayoutSample)));
         begin < count; begin = end, end = std::min(count, end + knobs::kPlayoutBatch)) {
        if (abandoned_) break;
        forEachIndex(end - begin, model_.threads(), [&](std::size_t k) { playOut(begin + k); });
        best.insert(best.end(), value.begin() + static_cast<std::ptrdiff_t>(begin),
                    value.begin() + static_cast<std::ptrdiff_t>(end));
        std::sort(best.begin(), best.end());
        best.resize(std::min(best.size(), keep));
        if (best.size() == keep) cut = best.back();
    }
    return value;
}

std::vector<int> Playouts::finalists(const std::vector<int>& set, int depth, Guesses allowed) {
    std::vector<int> top;
    if (static_cast<long long>(allowed.size()) * static_cast<long long>(set.size()) <= knobs::kCandidatePlayoutWork &&
        !candidateTop<std::uint8_t>(set, depth, allowed, top)) {
        candidateTop<ClueCode>(set, depth, allowed, top);
    }
    if (top.empty()) {
        top = ranking_.distinctTop(set, ranking_.rank(set, allowed, knobs::distinctLook(knobs::kPlayoutWidth)),
                                   knobs::kPlayoutWidth);
    }
    return top;
}

int Playouts::choose(const std::vector<int>& set, int depth, Guesses allowed, const Revealed& revealed) {
    const std::vector<int> top = finalists(set, depth, allowed);
    struct Part {
        std::size_t guess;  // index into top
        std::vector<int> set;
        Revealed revealed;
        Played cost;
        long long work = 0;
    };
    std::vector<Part> parts;
    std::vector<Played> total(top.size());
    for (std::size_t t = 0; t < top.size(); ++t) {
        total[t] = {model_.weightOf(set), 0};
        if (std::binary_search(set.begin(), set.end(), top[t]) && model_.plainPenalty(depth + 1) > 0) {
            total[t].over += model_.weight(top[t]);
        }
        for (std::vector<int>& part : model_.split(set, top[t])) {
            const Revealed next = model_.revealedAfter(revealed, top[t], part);
            parts.push_back({t, std::move(part), next, {}, 0});
        }
    }
    // Largest parts first, so that no thread is left with a large one at the end.
    std::vector<std::size_t> order(parts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return parts[a].set.size() > parts[b].set.size(); });
    forEachIndex(order.size(), model_.threads(), [&](std::size_t i) {
        Part& p = parts[order[i]];
        p.cost = greedyCost(p.set, depth + 1, p.revealed, allowed, p.work);
    });
    for (const Part& p : parts) {
        budget_.add(p.work);
        total[p.guess] += p.cost;
    }
    // The cheapest by kPlayoutFinalOverLimit, then the fewest games past the limit, then
    // the better by the candidates' playout.
    const auto value = [&](std::size_t t) {
        return std::tuple(total[t].tries + knobs::kPlayoutFinalOverLimit * total[t].over, total[t].over, total[t].tries);
    };
    std::size_t best = 0;
    for (std::size_t t = 1; t < top.size(); ++t) {
        if (value(t) < value(best)) best = t;
    }
    return top[best];
}

}  // namespace glimra
