#include "assist/alternatives.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "assist/review.h"
#include "assist/session.h"

namespace glimra {

namespace {

// The parts a line of the table names; the JSON of the module gives them all.
constexpr std::size_t kPartsShown = 24;

std::string number(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Padding to a width in characters: the words may be of any alphabet, in UTF-8.
std::size_t characters(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

std::string padded(const std::string& text, std::size_t width, bool right) {
    const std::size_t size = characters(text);
    const std::string gap(width > size ? width - size : 0, ' ');
    return right ? gap + text : text + gap;
}

}  // namespace

std::string alternativesText(const Alternatives& alternatives) {
    if (alternatives.rows.empty()) return "No word is recommended this time, so there are no guesses to compare.\n";
    const std::size_t count = alternatives.candidates;
    std::string out = "The best guesses for try " + std::to_string(alternatives.tryNumber) + ", " +
                      std::to_string(count) + (count == 1 ? " candidate:\n" : " candidates:\n") +
                      "word    avg left  worst   tries\n";
    bool candidates = false;
    for (const Alternative& row : alternatives.rows) {
        out += padded(row.word + (row.candidate ? "*" : ""), 6, false) + "  " + padded(number(row.left, 1), 8, true) +
               "  " + padded(std::to_string(row.worst), 5, true) + "  " +
               padded(row.tries < 0 ? "-" : number(row.tries, 3), 6, true) +
               (row.recommended ? "  recommended\n" : "\n");
        candidates = candidates || row.candidate;
    }
    if (candidates) out += "* may be the secret itself\n";
    const Alternative& best = alternatives.rows.front();
    const std::size_t parts = alternatives.parts.size();
    out += best.word + " splits the " + std::to_string(count) + (count == 1 ? " candidate into " : " candidates into ") +
           std::to_string(parts) + (parts == 1 ? " part:" : " parts:");
    for (std::size_t k = 0; k < parts && k < kPartsShown; ++k) out += ' ' + std::to_string(alternatives.parts[k]);
    if (parts > kPartsShown) out += " and " + std::to_string(parts - kPartsShown) + " smaller";
    out += "\n(avg left: the candidates a word leaves on average, worst: at most; tries: expected to find\n"
           " the secret, the word included, as the search plays on)\n";
    if (best.tries < 0) {
        out += "(tries are worked out at " + std::to_string(kPlayedOutCandidates) +
               " candidates or fewer: each word is played out to the end)\n";
    }
    return out;
}

// The engine's own ranking gives the words beside the recommended one; each is then
// played out as the review plays a word, so that the figures are the review's own.
Alternatives AssistSession::alternatives(std::size_t count) {
    // The opening's are kept for the usual count: they are the same for every game.
    const bool kept = triesSoFar() == 0 && count == kAlternatives;
    if (kept && openingAlternatives_) return *openingAlternatives_;
    finishPreparing();
    const Step& step = steps_.back();
    Alternatives out;
    out.candidates = step.candidates.size();
    out.tryNumber = triesSoFar() + 1;
    if (step.guess < 0 || count == 0) {
        out.text = alternativesText(out);
        return out;
    }
    try {
        Search& search = searchOf(step.tier);
        std::vector<int> words{step.guess};
        for (int guess : search.ranked(step.candidates, step.revealed, count)) {
            if (guess != step.guess && words.size() < count) words.push_back(guess);
        }
        const ReviewedTry at{step.candidates, step.revealed, step.tier, step.guess, {}, 0};
        const bool playOut = step.candidates.size() <= kPlayedOutCandidates;
        for (int word : words) {
            WordOutcome outcome =
                wordOutcome(at, words_[static_cast<std::size_t>(word)], triesSoFar(), words_, search, playOut);
            Alternative row;
            row.word = text(word);
            row.recommended = word == step.guess;
            row.candidate = std::binary_search(step.candidates.begin(), step.candidates.end(), word);
            row.left = outcome.left;
            row.worst = outcome.worst;
            row.tries = playOut ? static_cast<double>(outcome.total) / static_cast<double>(outcome.weight) : -1;
            out.rows.push_back(std::move(row));
            if (word == step.guess) out.parts = std::move(outcome.parts);
        }
        search.takeEvent();  // what a budget changed on the way is no choice's to tell
        // After the recommended word, the fewest tries expected first; the ranking's order
        // among words alike.
        std::stable_sort(out.rows.begin() + 1, out.rows.end(),
                         [](const Alternative& a, const Alternative& b) { return a.tries < b.tries; });
    } catch (const std::bad_alloc&) {
        dropSearches();
        Alternatives failed;
        failed.candidates = out.candidates;
        failed.tryNumber = out.tryNumber;
        failed.text = "Out of memory: the best guesses could not be worked out this time.\n";
        return failed;
    }
    out.text = alternativesText(out);
    if (kept) openingAlternatives_ = out;
    return out;
}

}  // namespace glimra
