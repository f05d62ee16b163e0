// The review of a game: each word played against the word the search recommended there,
// by what each leaves and by the tries each costs, as the search itself would play on
// from it. The luck of the marks (what they left against the average) shows apart from
// the choices.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/search.h"
#include "text/alphabet.h"
#include "rules/clueCode.h"

namespace glimra {

// One word played, as the game stood before it.
struct ReviewedTry {
    std::span<const int> candidates;  // indices into the session's words, sorted, not empty
    Revealed revealed;                // what the clues before it revealed, for hard mode
    std::size_t tier = 0;             // the tier of the candidates: its search plays on
    int recommended = -1;             // index into the words, -1 when nothing was recommended
    std::string_view played;          // five letters, a word of the dictionary or not
    ClueCode marks = 0;
};

struct ReviewRow {
    int tryNumber = 0;           // from 1
    std::size_t candidates = 0;  // before the word
    std::string played;
    bool outside = false;     // the word played is not in the dictionary
    std::string recommended;  // "" when nothing was recommended
    // Candidates left on average over the candidates as secrets, and the tries expected
    // to find the secret, this word included: the exact total of the search's own play
    // after it over every candidate, divided by the candidates.
    double playedLeft = 0;
    double playedTries = 0;
    double recommendedLeft = 0;
    double recommendedTries = 0;
    double cost = 0;       // playedTries - recommendedTries: above 0 the word cost tries, below saved them
    std::size_t left = 0;  // candidates the marks actually left
};

struct GameReview {
    std::vector<ReviewRow> rows;            // empty: no word was played
    bool won = false;                       // the last row is the winning word
    double cost = 0;                        // the rows' costs added
    SearchEvent event = SearchEvent::None;  // what a search's budget first changed on the way
    std::string text;                       // the table, one line per row, and the totals
    std::string summary;                    // the closing lines of the text: what the choices cost, the luck
};

// What a word leaves of a try's candidates, as the review judges every word: the parts
// its marks split them into, the candidates left on average over them as secrets and the
// total of tries to find every one, this word included, the search playing on from each
// part. Counted by weight where the search weighs the words.
struct WordOutcome {
    double left = 0;
    long long total = 0;
    long long weight = 0;             // of the candidates: each word 1 unless the search weighs them
    std::size_t worst = 0;            // the largest part a miss leaves
    std::vector<std::size_t> parts{};  // every part's candidates, the win's too, largest first
};
// `word` (a key of five letters, in the dictionary or not) played at `at`, after
// `triesSoFar` tries; with `playOut` false the parts alone (`total` is then the weight of
// the candidates, no tries after the word counted). May throw std::bad_alloc.
WordOutcome wordOutcome(const ReviewedTry& at, std::string_view word, int triesSoFar,
                        const std::vector<std::string>& words, Search& search, bool playOut = true);

// Reviews `tries`, the words of one game in order (the last one the win when `won`).
// `searchOf(tier)` is the search that plays for a tier's candidates; `words` every tier's
// words, tier after tier. May throw std::bad_alloc, as the searches do.
GameReview reviewGame(std::span<const ReviewedTry> tries, bool won, const std::vector<std::string>& words,
                      const Alphabet& alphabet,
                      const std::function<Search&(std::size_t)>& searchOf);

}  // namespace glimra
