#include "rules/marks.h"

#include "rules/text.h"

namespace glimra {

namespace {

unsigned greenCount(ClueCode marks) {
    unsigned greens = 0;
    for (unsigned i = 0; i < 5; ++i) greens += placeState(marks, i) == kGreenMark;
    return greens;
}

bool hasUnknownColour(ClueCode marks) {
    for (unsigned i = 0; i < 5; ++i) {
        if (placeState(marks, i) == 3) return true;
    }
    return false;
}

// How the marks fall on the copies of one letter of the word outside the green places.
struct LetterMarks {
    unsigned places = 0;        // copies that are not green
    unsigned yellows = 0;       // of those, the yellow ones
    int greyBeforeYellow = -1;  // the first grey copy when a yellow one comes after it, else -1
};

// The marks of the letter whose first copy is at place `first`.
LetterMarks marksOfLetter(std::string_view word, ClueCode marks, unsigned first) {
    LetterMarks letter;
    int firstGrey = -1;
    for (unsigned j = first; j < 5; ++j) {
        if (word[j] != word[first]) continue;
        const unsigned state = placeState(marks, j);
        if (state == kGreenMark) continue;
        ++letter.places;
        if (state == kGreyMark && firstGrey < 0) firstGrey = static_cast<int>(j);
        if (state == kYellowMark) {
            ++letter.yellows;
            if (letter.greyBeforeYellow < 0) letter.greyBeforeYellow = firstGrey;
        }
    }
    return letter;
}

}  // namespace

std::string marksText(ClueCode marks) {
    std::string out;
    for (unsigned i = 0; i < 5; ++i) {
        const unsigned state = placeState(marks, i);
        out += state == kGreenMark ? 'g' : state == kYellowMark ? 'y' : '.';
    }
    return out;
}

// Some secret gives these marks exactly when (1) the yellows of each letter come before its
// greys, left to right among the places that are not green, since copies are marked yellow
// in that order; and (2) each letter's yellows fit into the places that are neither green
// nor that letter, where its copies in the secret must be. Copies of different letters can
// always share those places out (a place turns away only its own letter), and every other
// place of the secret takes a letter the word does not have.
std::string impossibleMarks(std::string_view word, ClueCode marks,
                            const std::function<std::string(char)>& letterText) {
    if (word.size() != 5) return "the word is not five letters long";
    if (hasUnknownColour(marks)) return "the marks hold an unknown colour";
    const unsigned open = 5 - greenCount(marks);
    for (unsigned i = 0; i < 5; ++i) {
        if (word.substr(0, i).find(word[i]) != std::string_view::npos) continue;  // seen at its first copy
        const std::string c = letterText ? letterText(word[i]) : std::string(1, word[i]);
        const LetterMarks letter = marksOfLetter(word, marks, i);
        if (letter.greyBeforeYellow >= 0) {
            std::string why = "the ";
            why += ordinal(static_cast<unsigned>(letter.greyBeforeYellow));
            why += " letter " + c;
            why += " is grey but a later " + c;
            return why + " is yellow: the game marks copies yellow first, left to right";
        }
        if (letter.yellows > open - letter.places) {
            return "no secret has room for the yellow " + c +
                   ": a yellow letter belongs at a place that is neither green nor that letter";
        }
    }
    return "";
}

}  // namespace glimra
