#include "assist/review.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace glimra {

// The parts are found by the rule itself, so that a word outside the search's pool (from
// outside the dictionary, or of a later tier) is judged the same way. After it, the search
// plays its own choices on each part, with the tries and the clues it would see there.
WordOutcome wordOutcome(const ReviewedTry& at, std::string_view word, int triesSoFar,
                        const std::vector<std::string>& words, Search& search, bool playOut) {
    std::vector<std::pair<ClueCode, int>> coded;
    coded.reserve(at.candidates.size());
    for (int candidate : at.candidates) {
        coded.emplace_back(kCountedColoursRule.code(word, words[static_cast<std::size_t>(candidate)]), candidate);
    }
    std::sort(coded.begin(), coded.end());  // by code, each part's candidates in order
    WordOutcome outcome;
    outcome.weight = search.weightOf(at.candidates);
    outcome.total = outcome.weight;
    long long squares = 0;
    std::vector<int> part;
    for (std::size_t k = 0; k < coded.size();) {
        const ClueCode code = coded[k].first;
        part.clear();
        for (; k < coded.size() && coded[k].first == code; ++k) part.push_back(coded[k].second);
        outcome.parts.push_back(part.size());
        if (code == kSolvedCode) continue;  // found: nothing left, no try more
        Revealed next = at.revealed;
        kCountedColoursRule.reveal(word, code, next);
        if (playOut) outcome.total += search.playedCost(part, triesSoFar + 1, next);
        squares += search.weightOf(part) * static_cast<long long>(part.size());
        outcome.worst = std::max(outcome.worst, part.size());
    }
    std::sort(outcome.parts.begin(), outcome.parts.end(), std::greater<>());
    // Averaged over the secrets, each as likely as the search weighs it.
    outcome.left = static_cast<double>(squares) / static_cast<double>(outcome.weight);
    return outcome;
}

namespace {

std::size_t leftByMarks(const ReviewedTry& at, const std::vector<std::string>& words) {
    if (at.marks == kSolvedCode) return 0;
    return static_cast<std::size_t>(
        std::count_if(at.candidates.begin(), at.candidates.end(), [&](int candidate) {
            return kCountedColoursRule.code(at.played, words[static_cast<std::size_t>(candidate)]) ==
                   at.marks;
        }));
}

// The row's words are written as text; they are worked with as keys.
ReviewRow rowOf(const ReviewedTry& at, int triesSoFar, const std::vector<std::string>& words,
                const Alphabet& alphabet, Search& search) {
    ReviewRow row;
    row.tryNumber = triesSoFar + 1;
    row.candidates = at.candidates.size();
    row.played = alphabet.text(at.played);
    row.outside = std::find(words.begin(), words.end(), at.played) == words.end();
    row.left = leftByMarks(at, words);
    const WordOutcome played = wordOutcome(at, at.played, triesSoFar, words, search);
    const double count = static_cast<double>(played.weight);
    row.playedLeft = played.left;
    row.playedTries = static_cast<double>(played.total) / count;
    if (at.recommended < 0) return row;
    const std::string& recommended = words[static_cast<std::size_t>(at.recommended)];
    row.recommended = alphabet.text(recommended);
    const WordOutcome best =
        recommended == at.played ? played : wordOutcome(at, recommended, triesSoFar, words, search);
    row.recommendedLeft = best.left;
    row.recommendedTries = static_cast<double>(best.total) / count;
    // From the totals, so that the same word costs exactly nothing.
    row.cost = static_cast<double>(played.total - best.total) / count;
    return row;
}

// `value` with `decimals` decimals; with a sign when `sign` is set.
std::string number(double value, int decimals, bool sign = false) {
    char text[48];
    std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, value);
    return text;
}

// The characters of UTF-8 text: its bytes but those that go on a character.
std::size_t characters(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

std::string right(const std::string& text, std::size_t width) {
    const std::size_t size = characters(text);
    return std::string(width > size ? width - size : 0, ' ') + text;
}

std::string left(const std::string& text, std::size_t width) {
    const std::size_t size = characters(text);
    return text + std::string(width > size ? width - size : 0, ' ');
}

// +0.140, -0.052, 0.000 for none at all.
std::string signedTries(double tries) { return tries == 0 ? "0.000" : number(tries, 3, true); }

// The columns of a row, each as wide as its heading.
const char* const kHeader =
    "try  candidates  played  avg left  left   tries  recommended  avg left   tries     cost\n";
constexpr std::size_t kCostAt = 79;  // where the cost column starts

std::string rowText(const ReviewRow& row) {
    std::string line =
        right(std::to_string(row.tryNumber), 3) + "  " + right(std::to_string(row.candidates), 10) + "  " +
        left(row.played + (row.outside ? "*" : ""), 6) + "  " + right(number(row.playedLeft, 1), 8) + "  " +
        right(std::to_string(row.left), 4) + "  " + right(number(row.playedTries, 3), 6) + "  ";
    if (row.recommended.empty()) return line + "(none)\n";
    return line + left(row.recommended, 11) + "  " + right(number(row.recommendedLeft, 1), 8) + "  " +
           right(number(row.recommendedTries, 3), 6) + "  " + right(signedTries(row.cost), 7) + "\n";
}

std::string totalText(const GameReview& review) {
    std::string out;
    if (review.cost > 0) {
        out = "The words played cost " + number(review.cost, 3) +
              " tries more than the recommended ones, on average.\n";
    } else if (review.cost < 0) {
        out = "The words played saved " + number(-review.cost, 3) +
              " tries against the recommended ones, on average.\n";
    } else {
        out = "The words played cost nothing against the recommended ones.\n";
    }
    const ReviewRow& first = review.rows.front();
    if (!review.won || first.recommended.empty()) return out;
    // The tries taken are what the recommendations expect from the start, plus what the
    // choices cost, plus the luck of the marks: what is left over.
    const double luck = static_cast<double>(review.rows.size()) - first.recommendedTries - review.cost;
    return out + "Solved in " + std::to_string(review.rows.size()) +
           (review.rows.size() == 1 ? " try" : " tries") + "; the recommendations throughout expect " +
           number(first.recommendedTries, 3) + ": choices " + signedTries(review.cost) +
           ", luck of the marks " + signedTries(std::abs(luck) < 5e-4 ? 0.0 : luck) + ".\n";
}

std::string reviewText(const GameReview& review) {
    const std::size_t count = review.rows.size();
    std::string out = review.won ? "Review of the game won in " + std::to_string(count) +
                                       (count == 1 ? " try:\n" : " tries:\n")
                                 : "Review of the game so far, " + std::to_string(count) +
                                       (count == 1 ? " word played:\n" : " words played:\n");
    out += kHeader;
    bool outside = false;
    for (const ReviewRow& row : review.rows) {
        out += rowText(row);
        outside = outside || row.outside;
    }
    out += left("total", kCostAt) + right(signedTries(review.cost), 8) + "\n";
    if (outside) out += "* not in the dictionary\n";
    out +=
        "(avg left: the candidates a word leaves on average, left: what its marks left; tries: expected\n"
        " to find the secret, the word included, as the search plays on; cost: the tries it cost, - saved)\n";
    return out + review.summary;
}

}  // namespace

GameReview reviewGame(std::span<const ReviewedTry> tries, bool won, const std::vector<std::string>& words,
                      const Alphabet& alphabet, const std::function<Search&(std::size_t)>& searchOf) {
    GameReview review;
    review.won = won && !tries.empty();
    for (std::size_t k = 0; k < tries.size(); ++k) {
        Search& search = searchOf(tries[k].tier);
        review.rows.push_back(rowOf(tries[k], static_cast<int>(k), words, alphabet, search));
        const SearchEvent event = search.takeEvent();  // taken at every row: the first of any row is told
        if (review.event == SearchEvent::None) review.event = event;
        review.cost += review.rows.back().cost;
    }
    if (review.rows.empty()) {
        review.text = "Nothing to review: no word has been played in this game.\n";
    } else {
        review.summary = totalText(review);
        review.text = reviewText(review);
    }
    return review;
}

}  // namespace glimra
