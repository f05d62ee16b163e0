// The clues a player types into the game-play assist, of any bytes and lengths, and words
// to match against them. Whether a word fits must agree with a plain reading of the
// typed clues:
// - a word has five bytes, its upper-case letters folded as the typed ones are;
// - a green letter (a-z, upper case folded) is the word's letter at that place, and the
//   word holds that letter at least as many times as it is green;
// - a yellow letter is not the word's letter at that place, but the word holds it;
// - a grey letter occurs no more often than it is marked green or yellow (so not at all
//   when it is marked neither);
// - anything that is not a letter, and places past the fifth, say nothing.
//
// Input: grey letters, green pattern, yellow pattern and then the words, separated by
// newlines. Each five-byte word is also tried with the typed green letters laid over it,
// which fits far more often than a word of random bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check.h"
#include "solver_hooks.h"

namespace {

// The letter a-z typed at place i of a pattern, upper case folded, or 0 for none.
char typedAt(const std::string& pattern, std::size_t i) {
    if (i >= 5 || i >= pattern.size()) return 0;
    char c = pattern[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return c >= 'a' && c <= 'z' ? c : '\0';
}

long marks(const std::string& pattern, char letter) {
    long n = 0;
    for (std::size_t i = 0; i < 5; ++i) n += typedAt(pattern, i) == letter ? 1 : 0;
    return n;
}

bool plainFit(std::string word, const std::string& grey, const std::string& green, const std::string& yellow) {
    if (word.size() != 5) return false;
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (std::size_t i = 0; i < 5; ++i) {
        const char g = typedAt(green, i);
        const char y = typedAt(yellow, i);
        if (g != 0 && (word[i] != g || std::count(word.begin(), word.end(), g) < marks(green, g))) return false;
        if (y != 0 && (word[i] == y || std::count(word.begin(), word.end(), y) == 0)) return false;
    }
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const char c = typedAt(grey.substr(i, 1), 0);
        if (c != 0 && std::count(word.begin(), word.end(), c) > marks(green, c) + marks(yellow, c)) return false;
    }
    return true;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == '\n') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> fields = splitLines(std::string(reinterpret_cast<const char*>(data), size));
    fields.resize(std::max<std::size_t>(fields.size(), 3));
    const std::string& grey = fields[0];
    const std::string& green = fields[1];
    const std::string& yellow = fields[2];

    const SolverTypedClues clues = solverParseTypedClues(grey, green, yellow);
    for (std::size_t w = 3; w < fields.size(); ++w) {
        std::string word = fields[w];
        FUZZ_CHECK(solverFitsTypedClues(word, clues) == plainFit(word, grey, green, yellow));
        if (word.size() != 5) continue;
        for (std::size_t i = 0; i < 5; ++i) {
            if (typedAt(green, i) != 0) word[i] = typedAt(green, i);
        }
        FUZZ_CHECK(solverFitsTypedClues(word, clues) == plainFit(word, grey, green, yellow));
    }
    return 0;
}
