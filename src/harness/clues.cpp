/*
 * Works out the grey, green and yellow clues of a guess against a secret as strings, and prints
 * them in colour. Grey and green can build on the result of an earlier guess, which the caller
 * passes back in, while yellow starts afresh at each call. The three are computed independently,
 * so they may be called in any order before the report.
 */
#include "harness/clues.h"

#include <algorithm>
#include <iostream>

#include "harness/constants.h"
#include "harness/palette.h"
#include "harness/prototypes.h"

std::string getGreyLetters(std::string guess, std::string secret, std::string oldGreyPattern,
                           bool accumulate) {
    std::string badLetters = accumulate ? oldGreyPattern : std::string();
    for (char letter : guess) {
        // Repeats are kept: "sissy" against "crane" appends all five letters, and accumulated
        // letters are not merged either.
        if (secret.find(letter) == std::string::npos) {
            badLetters += letter;
        }
    }
    return badLetters;
}

std::string getGreenPattern(std::string guess, std::string secret, std::string oldGreenPattern,
                            bool accumulate) {
    std::string temp(glimra::kEmptyPattern);
    if (accumulate) {
        // Stopping at the shorter length lets an empty or short old pattern leave the remaining
        // places unmarked.
        for (std::size_t i = 0; i < temp.size() && i < oldGreenPattern.size(); ++i) {
            temp[i] = oldGreenPattern[i];
        }
    }
    // Positions past the fifth, or past the end of the secret, have nothing to mark.
    const std::size_t end = std::min({guess.size(), secret.size(), temp.size()});
    for (std::size_t i = 0; i < end; ++i) {
        // A place that does not match keeps the mark carried over from before.
        if (guess[i] == secret[i]) {
            temp[i] = guess[i];
        }
    }
    return temp;
}

// The secret is a copy because exact matches are struck out of it. For "cocoa" against "crane",
// the first c is struck out, so the second finds nothing, and only the final a is marked.
std::string getYellowPattern(std::string guess, std::string secret) {
    std::string temp(glimra::kEmptyPattern);
    for (std::size_t i = 0; i < guess.size(); ++i) {
        bool found = false;
        bool matched = false;
        for (std::size_t j = 0; j < secret.size(); ++j) {
            if (guess[i] != secret[j]) {
                continue;
            }
            if (j == i) {
                // A green match uses up this letter of the secret for later positions.
                secret[j] = '*';
                matched = true;
                break;
            }
            // The scan goes on, since the letter's own place may still match and cancel this. In
            // "glass" against "sissy", the first s of the guess is found at places 0 and 2, then
            // matches at 3.
            found = true;
        }
        if (found && !matched && i < temp.size()) {
            temp[i] = guess[i];
        }
    }
    return temp;
}

void writeClueReport(const std::string& greyLetters, const std::string& greenPattern,
                     const std::string& yellowPattern, const std::string& newGuess,
                     const std::string& secretWord) {
    // Opens by closing the quote around the pattern printed before it, and leaves the quote after
    // the guess for the next piece to close.
    const std::string guessSpan = "\" from the guess \"" + CYAN + newGuess + RESET;
    const std::string secretSpan = "\" are IN in the secret word \"" + BLUE + secretWord + "\"" + RESET;
    std::cout << "The following GREY letters \"" << GREY << greyLetters << RESET << guessSpan
              << "\" are NOT in the secret word \"" << BLUE << secretWord << "\"" << RESET << std::endl;
    std::cout << "The following GREEN pattern \"" << GREEN << greenPattern << RESET << guessSpan << secretSpan
              << " AND they are at CORRECT locations in the guess" << std::endl;
    std::cout << "The following YELLOW pattern \"" << YELLOW << yellowPattern << RESET << guessSpan
              << secretSpan << " but they are at incorrect locations in the guess" << std::endl;
    std::cout << std::endl;
}
