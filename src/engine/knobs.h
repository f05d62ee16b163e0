// Every knob of the guess search, in one place. Changing any of them can move the batch
// signature of glimra-solver and the self-play signature of glimra-assist; the signature
// tests say so when it happens.
//
// The knobs of strength are written GLIMRA_KNOB(type, name, default, least). In a normal
// build that is `inline constexpr type name = default;`. A build configured with
// -DGLIMRA_TUNING=ON reads them instead, once at start, from the environment variable
// GLIMRA_KNOBS (`name=value,name=value`; a knob not named keeps its default, `least` is
// the smallest value it takes), so that bench/tune.sh can try values without a rebuild;
// knobs.cpp, compiled only there, holds the reading.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <utility>

#ifdef GLIMRA_TUNING
namespace glimra::knobs::tuning {
// The value named in GLIMRA_KNOBS, else `value`; a bad one ends the program with status 2.
long long wholeKnob(const char* name, long long value, long long least, long long most);
double realKnob(const char* name, double value, double least);
template <class T>
T knob(const char* name, T value, T least) {
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(realKnob(name, static_cast<double>(value), static_cast<double>(least)));
    } else {
        constexpr long long most =
            std::cmp_greater(std::numeric_limits<T>::max(), std::numeric_limits<long long>::max())
                ? std::numeric_limits<long long>::max()
                : static_cast<long long>(std::numeric_limits<T>::max());
        return static_cast<T>(
            wholeKnob(name, static_cast<long long>(value), static_cast<long long>(least), most));
    }
}
}  // namespace glimra::knobs::tuning
#ifdef GLIMRA_KNOBS_DEFINE
#define GLIMRA_KNOB(type, name, value, least) \
    extern const type name;                   \
    const type name = tuning::knob<type>(#name, value, least);
#else
#define GLIMRA_KNOB(type, name, value, least) extern const type name;
#endif
#define GLIMRA_KNOB_FUNCTION inline
#else
#define GLIMRA_KNOB(type, name, value, least) inline constexpr type name = value;
#define GLIMRA_KNOB_FUNCTION constexpr
#endif

namespace glimra::knobs {

// In the tuning build knobs.cpp defines the knobs through this header, once.
// NOLINTBEGIN(misc-definitions-in-headers)

// Sets up to this size are chosen by searching their subtrees; larger ones by the
// two-step estimate. 400 keeps every part left by a good opening of the shipped
// dictionary under the search; cut to 20 it costs tries.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kSearchLimit=300`: shipped hard -29 / +5, dutch
// normal -28 / 0. 500 and 600 leave the shipped and Portuguese lists as they are and give
// Dutch -14 / 0 normal and +3 / -4 hard; 800 Dutch +30 / -6 hard but Portuguese +20 / +4.
// The value fits the shipped list; the Dutch list gains from more.
GLIMRA_KNOB(std::size_t, kSearchLimit, 400, 0)

// How many guesses the search tries at a set of a given size, best one-step scores first.
// Widths were raised until more width stopped paying on the shipped dictionary: width
// kWidth1 up to kWidthSize1 candidates, kWidth2 up to kWidthSize2, and so on.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kWidth2=3` (and so on, a step either
// side of each width and size): no step pays on all three lists. kWidth1 moves nothing;
// narrower at kWidth2 or kWidth3 costs games past six in hard mode on every list; kWidth3=6
// gives Dutch -20 / 0 but Portuguese +54 / +1 in the batch; kWidth5=10 Portuguese +26 / +2.
GLIMRA_KNOB(std::size_t, kWidthSize1, 4, 0)
GLIMRA_KNOB(std::size_t, kWidthSize2, 12, 0)
GLIMRA_KNOB(std::size_t, kWidthSize3, 40, 0)
GLIMRA_KNOB(std::size_t, kWidthSize4, 120, 0)
GLIMRA_KNOB(int, kWidth1, 3, 1)
GLIMRA_KNOB(int, kWidth2, 4, 1)
GLIMRA_KNOB(int, kWidth3, 5, 1)
GLIMRA_KNOB(int, kWidth4, 6, 1)
GLIMRA_KNOB(int, kWidth5, 8, 1)
inline int searchWidth(std::size_t size) {
    if (size <= kWidthSize1) return kWidth1;
    if (size <= kWidthSize2) return kWidth2;
    if (size <= kWidthSize3) return kWidth3;
    if (size <= kWidthSize4) return kWidth4;
    return kWidth5;
}

// In hard mode the guesses that keep the clues often split a set badly, and the few that
// avoid a game past the try limit rank low by one-step score: twice the width everywhere,
// 16 more at the sets one guess in, where most such games are decided, and 4 more at the
// sets two guesses in. Measured by self-play of the shipped dictionary (opening `plant`):
// three times the width costs twice the time for 7 games fewer past six tries but 39
// tries more; more width one guess in stops paying at 16; two guesses in, 4 more ends 2
// games fewer past six for 4 tries (3 to 6 alike), and 12 more 5 fewer for 15 tries.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kHardWidthFactor=3`: -7, -6, -2 games past six for
// +39, +22, +3 tries (hard mode, shipped, Dutch, Portuguese), at two to three times the
// time; 1 ends +4, +10, +11. kHardWidthFirst=8 ends +1 and +4 more past six in Dutch and
// Portuguese, 24 ends -5, -1, -1 for +39, +9, +1 tries; kHardWidthSecond=0 ends +2, +4,
// +7, 8 ends -2, -3, -1 for +11, +22, +2 tries.
GLIMRA_KNOB(int, kHardWidthFactor, 2, 1)
GLIMRA_KNOB(int, kHardWidthFirst, 16, 0)
GLIMRA_KNOB(int, kHardWidthSecond, 4, 0)
inline int hardSearchWidth(std::size_t size, int depth) {
    return kHardWidthFactor * searchWidth(size) + (depth <= 1   ? kHardWidthFirst
                                                   : depth == 2 ? kHardWidthSecond
                                                                : 0);
}

// From this size on a guess is scored by counting its parts in a histogram; below it by
// adding each secret's step as it joins its part. Both give the same sum up to rounding.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): 256 and 1,024 move nothing (`bench/tune.sh --vs kWideSet=256`).
GLIMRA_KNOB(std::size_t, kWideSet, 512, 0)

// How many guesses the two-step estimate compares at a set too large to search.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kEstimateWidth=4`: Portuguese normal +43 / 0
// (3 the same); 6 and 8 move nothing.
GLIMRA_KNOB(int, kEstimateWidth, 5, 1)
// The same at any other set too large to search: such sets arise in word lists that
// split poorly (none in the shipped dictionary's trees), and there are many of them, each
// costing about (guesses x set) codes per compared guess. Two, not five, cut a fifth of
// the work of a batch on random bytes or on every word aa???, and no tries. Past
// kFullBudgetTries tries such a set takes the best one-step score alone: on 20,000
// random-byte tokens that cut a tenth of the batch's time for 0.016 tries a game
// (measured halving from the third try); no other list measured has such sets that late.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kLaterEstimateWidth=4`: the Dutch list does
// have such sets: 4 and 5 give it -14 / 0 normal, 3 -9 / 0, 1 +15 / 0 in the batch; the
// other lists play the same. kSearchLimit=500 gains the same there, by searching them.
GLIMRA_KNOB(int, kLaterEstimateWidth, 2, 1)

// Hard mode at a set too large to search (the opening): every allowed guess is played
// out with candidates alone, first by a cheap screen and then, for the best of those, by
// the playout proper; the best kPlayoutWidth of those are played out again with every
// allowed guess, and the cheaper decides. In the shipped dictionary the openings hard
// mode finishes best rank in the thousands by one-step score, so no shortlist by that
// score finds them.
//
// How many guesses the second playout compares. 4, 8 and 16 choose the same opening.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): 4 and 16 move nothing (`bench/tune.sh --vs kPlayoutWidth=4`).
GLIMRA_KNOB(int, kPlayoutWidth, 8, 1)

// How many guesses the screen (every set guessed by its first candidate) passes on to
// the playout proper. The shipped dictionary's eight best by the playout proper rank at
// worst 95th by the screen, which costs a third of the playout proper; with 256 the
// playout proper adds a fifth to the screen's work.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): 128 and 512 move nothing (`bench/tune.sh --vs kPlayoutScreen=128`).
GLIMRA_KNOB(std::size_t, kPlayoutScreen, 256, 1)

// Both play out the guesses best one-step scores first, this many in a first batch with
// no cut (or as many as they keep, if more), then kPlayoutBatch at a time, the cut after
// each batch the worst of the best they keep so far. Smaller batches stop hardly more
// playouts early; these keep every thread busy.
inline constexpr int kPlayoutSample = 64;
inline constexpr std::size_t kPlayoutBatch = 256;

// The playout proper guesses a set from an even spread of at most about this many of
// its candidates; time grows with it. In self-play of the shipped dictionary 6 ends 39
// games past six tries in 18,267 tries; 8 ends 41 in 18,294 and 4 ends 40 in 18,364.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kPlayoutGuesses=8`: 6 is the best of 4 to 8
// on the shipped list (4, 5 and 7 end +97 / +1 in hard mode); on Dutch 5 ends -2 past
// six (+14 tries) and 7 +12; on Portuguese 4 ends +3. Chosen on the shipped list.
GLIMRA_KNOB(std::size_t, kPlayoutGuesses, 6, 1)

// Every allowed guess is played out with candidates alone only when (guesses x set) is at
// most this, and the codes of every guess against every word (1 byte each when the
// rule's codes fit one, as the real game's colours do; 2 otherwise) fit the memory
// budget: the shipped dictionary's opening is about 22 million.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kCandidatePlayoutWork=25000000`: the Dutch
// and Portuguese openings (about 30 and 34 million) then go without, +82 and +77 games
// past six in hard mode; 100 million moves nothing.
GLIMRA_KNOB(long long, kCandidatePlayoutWork, 50'000'000, 0)

// What a game a hard-mode playout ends past the try limit counts, in tries, when the
// candidates-only playouts are compared. The playouts run into many more such games than
// the search, which saves most of them at a few tries each: counted at the full penalty
// the comparison follows the playouts' losses, not the search's. From 0 to 10 the
// opening of the shipped dictionary stays the same.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kPlayoutOverLimit=10`: Portuguese hard
// -51 / -5, the other lists the same; 20 ends -13, -14, -5 past six for +118, +47, -51
// tries; 5 moves nothing, 0 and 1 end +27 and +15 past six in Dutch hard mode.
GLIMRA_KNOB(long long, kPlayoutOverLimit, 3, 0)

// The same when the kPlayoutWidth best are played out again with every allowed guess,
// and the cheapest is chosen. The screen above already kept the guesses that lose few
// games; what the playouts say of these few then holds for their tries, not for their
// losses: among the 32 best of the shipped dictionary's screen, the playouts' tries and
// the search's correlate at 0.81, while the playouts lose 76 to 158 games where the
// search loses 29 to 65. Counting tries alone opens with `plant`, which ends 39 games past
// six in 18,267 tries; 1 to 3 a loss open with `tramp`, 31 past six in 18,340 tries.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kPlayoutFinalOverLimit=1`: shipped hard
// +73 / -8, Portuguese +5 / +2; 2 as 1 and Dutch +3 / -4.
GLIMRA_KNOB(long long, kPlayoutFinalOverLimit, 0, 0)

// A candidate tried as a perfect splitter (one that tells every other candidate apart)
// only in sets up to this size; above it no guess can give that many distinct codes.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): 32 and 128 move nothing (`bench/tune.sh --vs kPerfectSplitLimit=32`).
GLIMRA_KNOB(std::size_t, kPerfectSplitLimit, 64, 0)

// Estimated tries to finish a set of `size` candidates from the next guess on. Sets of
// one and two cost exactly 1 and 3; larger ones grow as size * (a + b ln size), with a
// and b fitted to what the search itself took to finish the parts of the shipped
// dictionary: each part a guess leaves played out by the search, its tries set against
// its size. Worsening the fit costs tries on the shipped list.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kEstimateBase=1.50`: Dutch -20 / 0 batch and
// -28 / 0 normal, Portuguese within 2 tries; 1.40 shipped hard +8 / +4. kEstimateLogSlope
// 0.25 and 0.29 cost up to 9 tries (Dutch normal). The fit is to the shipped list.
GLIMRA_KNOB(double, kEstimateBase, 1.455, 0.0)
GLIMRA_KNOB(double, kEstimateLogSlope, 0.268, 0.0)
inline double estimatedCost(std::size_t size) {
    const double m = static_cast<double>(size);
    if (size <= 2) return size == 0 ? 0.0 : 2.0 * m - 1.0;
    return m * (kEstimateBase + kEstimateLogSlope * std::log(m));
}

// The search's work, counted in clue codes read or computed, is bounded per decision:
// past this the remaining subtrees are valued by the estimate instead of searched. Above
// what any decision of the shipped dictionary needs (at most 21 million), so it never
// binds there; it keeps a word list of unusual bytes from searching for hours.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kWorkBudget=50000000`: it does bind on the
// Dutch list: -20 / 0 batch and -28 / 0 normal, the others the same; 12.5 million costs
// +41 to +90 tries on every list.
GLIMRA_KNOB(long long, kWorkBudget, 25'000'000, 1)

// And no more than this per candidate of the set being chosen for, so that the sets of
// one try, which together hold each word once, share a budget in proportion to the
// dictionary. The shipped dictionary's hungriest decision reads about 155,000 per candidate.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kWorkPerCandidate=100000`: shipped +3 / -1
// batch, +2 / +1 normal, Dutch +19 / +1 and +18 / 0; 400,000 moves nothing.
GLIMRA_KNOB(long long, kWorkPerCandidate, 200'000, 1)

// A weighted search over every tier's words (the assistant's on the shipped tiers) has
// nearly four times the guesses of the shipped list's alone, and so reads nearly four times
// the codes for every ranking: its budgets are four times the plain ones. Measured
// (self-play over every word of the shipped tiers, docs/assistant.md): at 1, 1 shipped word
// and 13 of the large tier past six, at 4, none and 2; its slowest answer 146 ms against
// about 550 ms (first answers from no book).
inline constexpr int kWeightedWorkScale = 4;

// And no more than this many rankings' worth of codes (guesses x candidates) per
// candidate: a ranking reads a code for every guess, so in a small list the codes above
// would buy thousands of rankings, and a list of 100 random-byte tokens took 12 ms a word.
// 43 rankings is the codes above at the shipped dictionary's 4,667 guesses, so there the
// bound is the same.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kRankingsPerCandidate=20`: shipped +1 / +1
// normal, Dutch +18 / 0; 86 moves nothing.
GLIMRA_KNOB(long long, kRankingsPerCandidate, 43, 1)

// A set is searched only when its decision's budget holds at least this many rankings of
// it (guesses x set codes each); with fewer, the lookahead below the first ranking is
// mostly estimated anyway, and the best one-step score, streamed without a table, is the
// choice. Never binds on the shipped dictionary. On 20,000 random-byte tokens the batch
// takes a sixth less time and 0.009 tries a game fewer; on 300 and 1,000 tokens 0.017
// and 0.009 more, on 3,000 and 5,000 0.005 fewer; other lists play the same.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): 1 and 4 move nothing (`bench/tune.sh --vs kSearchRankings=1`).
GLIMRA_KNOB(long long, kSearchRankings, 2, 0)

// A game's decisions after this many tries get half the budget of the one before, so
// that the work of a whole game stays within a few times that of one decision: a list
// that splits poorly (random bytes) takes a dozen tries, each of which could otherwise
// spend the whole budget. Halving from the second try on moves none of the shipped
// dictionary's signatures. Against halving from the third: 20,000 random-byte tokens
// take 0.012 tries a game fewer (12.8501 to 12.8384) and a tenth less time; 100 and 300
// take 0.09 and 0.08 fewer, but 1,000, 3,000 and 5,000 take 0.01, 0.07 and 0.05 more;
// every aa??? word and the anagrams play the same; the 17,458-word list takes 20 tries
// more of 72,348.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): `bench/tune.sh --vs kFullBudgetTries=0`: +24 to +90 tries on
// every list; 2 moves nothing.
GLIMRA_KNOB(int, kFullBudgetTries, 1, 0)

// No one ranking reads more than this many codes (a few seconds on one core, under a
// second on 15): past it the guesses are scored on an even sample of the secrets, and only
// an even sample of the guesses is scored. Every ranking of a list up to 60,000 words is
// whole; a list of 4 million takes a sample of about 63,000 guesses on 63,000 secrets.
inline constexpr long long kRankingWork = 4'000'000'000;

// The two-step estimate at a large set reads about (guesses x set) codes per compared
// guess; past this much the choice is the best one-step score alone.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): half and twice move nothing (`bench/tune.sh --vs kEstimateWorkBudget=1500000000`).
GLIMRA_KNOB(long long, kEstimateWorkBudget, 3'000'000'000, 0)

// While the player reads the first recommendation and plays it, the assistant solves
// ahead the largest sets the opening can leave, until this many codes are read: about
// half a second on another thread here (every part of the opening, normal or hard), and
// the answers that follow come from the cache instead of taking up to 80 ms (normal) or
// 140 ms (hard) each.
inline constexpr long long kPrepareWork = 200'000'000;

// Memory shared by the clue tables and the cache of solved sets. Past it the cache is
// emptied, and a table that would not fit is not built: that decision comes from the
// one-step score, streamed without a table.
inline constexpr std::size_t kMemoryBudget = std::size_t{512} << 20;

// A finished game longer than the try limit costs this much more than any total of tries
// could, so a search with a try limit first keeps games within it, then minimises tries.
inline constexpr long long kOverLimitPenalty = 1'000'000'000;

// Passes over this many codes are split across the waiting threads; smaller ones take
// less time than handing them over. The result never depends on the number of threads.
inline constexpr long long kParallelWork = 2'000'000;

// How far down a ranking distinctTop looks for `width` guesses that split the set in
// different ways: guesses that split it alike (the same parts under other codes) are
// skipped, and in the shipped dictionary fewer than six in seven of the best are such.
// Changes choices: a deeper look finds more distinct guesses in lists with many alike.
// Measured (bench/TUNING.md, lists shipped, dutch and portuguese; changes in tries / games
// past six): factor 3 and 10, offset 0 and 16 move nothing
// (`bench/tune.sh --vs kDistinctLookFactor=3`).
GLIMRA_KNOB(std::size_t, kDistinctLookFactor, 6, 1)
GLIMRA_KNOB(std::size_t, kDistinctLookOffset, 8, 0)
GLIMRA_KNOB_FUNCTION std::size_t distinctLook(int width) {
    return static_cast<std::size_t>(width) * kDistinctLookFactor + kDistinctLookOffset;
}

// Knobs of speed alone below: no choice depends on them, only how fast it is made.

// At sets up to this size a perfect splitter is first looked for guess by guess, most
// guesses turned away after a code or two, before any ranking. At three or four secrets
// there nearly always is one (in the shipped list, random bytes and every aa???); at more,
// mostly not, and the ranking shows it at no extra cost.
inline constexpr std::size_t kLookFirst = 4;

// Sets up to this size are ranked by counting, for each secret, the earlier secrets with
// the same code, instead of through a histogram and its clearing. Must stay 8 or below:
// the scorer is unrolled for each size up to 8.
inline constexpr std::size_t kFewSecrets = 8;

// Guesses whose codes are gathered and turned guess-major at a time when a set covered by
// the table is ranked (kRankBlock), and whose codes are computed a column at a time when a
// set outside the table is (kStreamBlock): blocks that stay in the first-level cache.
inline constexpr std::size_t kRankBlock = 256;
inline constexpr std::size_t kStreamBlock = 2048;

// A ranking keeps the best it was asked for and lets up to this many more pile up before
// it cuts back to them: most offers are then turned away by one comparison.
inline constexpr std::size_t kRankingSlack = 64;

// Below this many secrets the codes of a guess are looked up one by one rather than
// computed a vector at a time.
inline constexpr std::size_t kVectorCodes = 32;

// Passes shared out over the threads are cut into this many chunks a thread, so that one
// slow chunk does not keep the others waiting.
inline constexpr std::size_t kChunksPerThread = 4;

// glimra-solver remembers how each list was narrowed by a guess and its clues, up to this
// many kept indices in all (8 MB); past it the memory of them is emptied.
inline constexpr std::size_t kNarrowedIndices = std::size_t{1} << 21;

// A list handed back to glimra-solver is checked against the one expected this many words
// ahead of where its narrowing writes.
inline constexpr std::size_t kCheckAhead = 256;

// NOLINTEND(misc-definitions-in-headers)

}  // namespace glimra::knobs

#undef GLIMRA_KNOB
#undef GLIMRA_KNOB_FUNCTION
