/*
 * Builds a row of the board, or the recommended word, as a string, with terminal escape sequences
 * when colour is asked for. A coloured row steps through the upper-case word by UTF-8 character
 * and through the marks by index, so that a letter of several bytes still takes one tile and one
 * mark.
 */
#include "assist/board.h"

#include <algorithm>

#include "rules/marks.h"

namespace glimra {

namespace {

const char* const kReset = "\x1b[0m";

// A tile's colours: bold white letters on the colour of its mark.
const char* tileColour(char mark) {
    switch (mark) {
        case 'g':
            return "\x1b[1;97;42m";
        case 'y':
            return "\x1b[1;97;43m";
        default:
            return "\x1b[1;97;100m";
    }
}

// The length of the UTF-8 character that starts with `lead`.
std::size_t characterBytes(unsigned char lead) {
    // Judged by the first byte alone: E (0x45) is 1 byte long, É (0xc3 0x89) is 2. A stray
    // continuation byte counts as 1, so the caller's walk still moves on.
    if (lead < 0xc0) return 1;
    if (lead < 0xe0) return 2;
    return lead < 0xf0 ? 3 : 4;
}

}  // namespace

std::string boardRow(const std::string& word, const std::string& upper, ClueCode marks, bool colour) {
    const std::string shown = marksText(marks);
    if (!colour) return "  " + word + " " + shown + "\n";
    std::string row = " ";
    std::size_t at = 0;
    for (std::size_t i = 0; at < upper.size() && i < shown.size(); ++i) {
        // A character cut short at the end of the word takes only the bytes left, so `at` never
        // passes the end.
        const std::size_t bytes = std::min(characterBytes(static_cast<unsigned char>(upper[at])), upper.size() - at);
        // The reset closes each tile, which leaves the space before the next one uncoloured.
        row += std::string(" ") + tileColour(shown[i]) + " " + upper.substr(at, bytes) + " " + kReset;
        at += bytes;
    }
    return row + "\n";
}

std::string recommendedWord(const std::string& word, bool colour) {
    return colour ? "\x1b[1;36m" + word + kReset : word;
}

}  // namespace glimra
