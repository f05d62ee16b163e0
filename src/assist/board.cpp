/*
 * Turns a word and its clue code into one line of terminal text, plain or as coloured tiles; each
 * coloured piece ends with the reset sequence, so its colour cannot run into the text printed
 * next.
 */
#include "assist/board.h"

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

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string boardRow(const std::string& word, ClueCode marks, bool colour) {
    const std::string shown = marksText(marks);
    if (!colour) return "  " + word + " " + shown + "\n";
    std::string row = " ";
    // Stops at the shorter of the word and its marks, so an empty word gives a row without tiles.
    for (std::size_t i = 0; i < word.size() && i < shown.size(); ++i) {
        row += std::string(" ") + tileColour(shown[i]) + " " + upperCase(word[i]) + " " + kReset;
    }
    return row + "\n";
}

std::string recommendedWord(const std::string& word, bool colour) {
    return colour ? "\x1b[1;36m" + word + kReset : word;
}

}  // namespace glimra
