/*
 * Turns the grey, green and yellow texts a player types into limits on a word, and tests words
 * against them. Parsing reduces each pattern to five places, then derives the least and greatest
 * number of copies of each letter. The test checks a word's places first and its counts after.
 */
#include "strategies/typedClues.h"

#include <algorithm>
#include <array>

#include "harness/constants.h"
#include "rules/text.h"

namespace glimra {

namespace {

// Expects a character already in lower case: 'E' itself fails.
bool isLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }

// Five places; a letter where one was typed, '*' for anything else, missing or not.
std::string typedPattern(const std::string& text) {
    std::string pattern(kEmptyPattern);
    for (std::size_t i = 0; i < kWordLength && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(lowerCase(text[i]));
        if (isLetter(c)) pattern[i] = static_cast<char>(c);
    }
    return pattern;
}

}  // namespace

bool isOpeningClue(const std::string& greyLetters, const std::string& greenPattern,
                   const std::string& yellowPattern) {
    return greyLetters.empty() && greenPattern == kEmptyPattern && yellowPattern == kEmptyPattern;
}

TypedClues parseTypedClues(const std::string& greyLetters, const std::string& greenPattern,
                           const std::string& yellowPattern) {
    TypedClues clues;
    clues.green = typedPattern(greenPattern);
    clues.yellow = typedPattern(yellowPattern);
    std::array<int, 256> greens{};
    std::array<int, 256> yellows{};
    for (std::size_t i = 0; i < kWordLength; ++i) {
        // A '*' must stay out of the counts, or minCount would demand a '*' in the word.
        if (clues.green[i] != '*') ++greens[static_cast<unsigned char>(clues.green[i])];
        if (clues.yellow[i] != '*') ++yellows[static_cast<unsigned char>(clues.yellow[i])];
    }
    for (std::size_t c = 0; c < 256; ++c) {
        // The yellows may sum up several guesses, so they only promise one copy.
        clues.minCount[c] = std::max(greens[c], yellows[c] > 0 ? 1 : 0);
    }
    // Needs both patterns counted first. With one green e and a grey e, 1 + 0 caps e at 1, also
    // its least, so exactly one copy fits; a grey letter marked nowhere gets 0 and is ruled out.
    for (char raw : greyLetters) {
        const auto c = static_cast<unsigned char>(lowerCase(raw));
        if (!isLetter(c)) continue;
        // Grey beside a green or yellow copy: no more copies than the marked ones.
        clues.maxCount[c] = greens[c] + yellows[c];
    }
    return clues;
}

bool fitsTypedClues(const std::string& word, const TypedClues& clues) {
    if (word.size() != kWordLength) return false;
    std::array<int, 256> counts{};
    for (std::size_t i = 0; i < kWordLength; ++i) {
        const char c = lowerCase(word[i]);
        if (clues.green[i] != '*' && c != clues.green[i]) return false;
        if (clues.yellow[i] != '*' && c == clues.yellow[i]) return false;
        ++counts[static_cast<unsigned char>(c)];
    }
    // Letters the word lacks count 0 here, which is how a missing yellow is caught.
    for (std::size_t c = 0; c < 256; ++c) {
        if (counts[c] < clues.minCount[c] || counts[c] > clues.maxCount[c]) return false;
    }
    return true;
}

}  // namespace glimra
