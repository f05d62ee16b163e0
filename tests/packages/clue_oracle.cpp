// The harness's clue functions and the real game's marks for the package tests: each line
// "GUESS SECRET" of standard input gives "GUESS SECRET GREY|GREEN|YELLOW|MARKS".
#include <iostream>
#include <string>

#include "harness/prototypes.h"
#include "rules/clueCode.h"
#include "rules/marks.h"

int main() {
    std::string guess;
    std::string secret;
    while (std::cin >> guess >> secret) {
        const std::string marks = guess.size() == 5 && secret.size() == 5
                                      ? glimra::marksText(glimra::kCountedColoursRule.code(guess, secret))
                                      : std::string();
        std::cout << guess << ' ' << secret << ' ' << getGreyLetters(guess, secret, "", false) << '|'
                  << getGreenPattern(guess, secret, "", false) << '|' << getYellowPattern(guess, secret) << '|'
                  << marks << '\n';
    }
    return std::cout.good() ? 0 : 1;
}
