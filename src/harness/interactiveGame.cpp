/*
 * Runs one watched game from choosing the secret word to the closing verdict. Each try passes the
 * current candidates and the last clues to nextGuess, then compares the answer with the secret. A
 * miss is turned into new clues, and the narrowed list becomes the input of the next try. The
 * first call therefore sees the full list, no last guess and clues that say nothing.
 */
#include <cstdlib>
#include <iostream>

#include "harness/clues.h"
#include "harness/constants.h"
#include "harness/modes.h"
#include "harness/palette.h"
#include "harness/prototypes.h"
#include "harness/strategy.h"
#include "rules/text.h"

namespace {

// Asks until a five-character secret word is typed or drawn. A typed word is folded to
// lower case, as the strategies fold typed clues and dictionary words, so that POUND is
// found as pound. Returns false when a draw is needed but the dictionary is empty: asking
// again could never end at end of input.
bool chooseSecretWord(const std::vector<std::string>& fiveLetterWordsIn, std::string& secretWord) {
    // An empty secretWord gets the loop started; a typed word of the wrong length brings the
    // question back, while a drawn word ends it, since readDictionary keeps only five-byte words.
    while (secretWord.size() != glimra::kWordLength) {
        // Fresh in each round, so at end of input it is empty and the draw is taken instead of an
        // old "y" being repeated.
        std::string response;
        std::cout << std::endl << "Would you like to specify the 5-letter secret word yourself? (y/n) ";
        std::cin >> response;
        if (!response.empty() && response[0] == 'y') {
            std::cout << "What is your 5-letter secret word? ";
            std::cin >> secretWord;
            secretWord = glimra::lowerCase(secretWord);
            if (secretWord.size() != glimra::kWordLength) {
                std::cout << "  Ooops.. that word is not 5 letters...";
            }
        } else {
            std::cout << "ok... picking a random 5-letter word for you.." << std::endl;
            // Must come before the draw, whose remainder by the list size would otherwise divide
            // by zero.
            if (fiveLetterWordsIn.empty()) {
                std::cout << "The dictionary has no words to pick a secret word from." << std::endl;
                return false;
            }
            secretWord = fiveLetterWordsIn[static_cast<std::size_t>(std::rand()) % fiveLetterWordsIn.size()];
        }
    }
    return true;
}

}  // namespace

bool playInteractiveGame(std::vector<std::string> fiveLetterWordsIn) {
    std::vector<std::string> fiveLetterWordsOut;
    std::string secretWord;
    std::string lastGuess;
    std::string greyLetters;
    std::string greenPattern(glimra::kEmptyPattern);
    std::string yellowPattern(glimra::kEmptyPattern);
    int tryCount = 1;
    bool didGuess = false;
    std::string newGuess;
    char c = 0;

    if (!chooseSecretWord(fiveLetterWordsIn, secretWord)) {
        return false;
    }
    std::cout << ".. the secret 5 letter word is \"" << BLUE << secretWord << "\"" << RESET << std::endl;
    std::cout
        << std::endl
        << "Now, I will call your function for new guesses until your function guesses the secret word..."
        << std::endl;

    while (tryCount <= glimra::kMaxTries && !didGuess) {
        std::cout << std::endl << "Ready for Try #" << tryCount << "? (press any character and enter) ";
        // Reads a single non-blank character, so typing "abc" answers three prompts at once. At
        // end of input the read fails without waiting and the remaining tries run on unpaused.
        std::cin >> c;
        std::cout << std::endl << "TRY #" << tryCount << ":" << std::endl;
        std::cout << "Calling your function with " << fiveLetterWordsIn.size()
                  << " 5-letter word possibilities..." << std::endl;
        // The list is passed as a copy, so its size can still be printed below as the count before
        // narrowing.
        newGuess = nextGuess(fiveLetterWordsIn, fiveLetterWordsOut, lastGuess, greyLetters, greenPattern,
                             yellowPattern, tryCount, false);
        std::cout << std::endl
                  << "Your function recommended \"" << CYAN << newGuess << RESET << "\""
                  << " on TRY #" << tryCount << std::endl;
        std::cout << std::endl
                  << "Your function reduced the total possible words from " << fiveLetterWordsIn.size()
                  << " to " << fiveLetterWordsOut.size() << std::endl;
        // Leaving before the increment keeps tryCount at the winning try: a hit on the third call
        // reports 3.
        if (newGuess == secretWord) {
            didGuess = true;
            break;
        }
        // Without accumulation the clues describe this guess alone; what earlier guesses taught
        // survives only in the narrowed list. Guess "polka" against "pound" gives grey "lka",
        // green "po***" and yellow "*****".
        greyLetters = getGreyLetters(newGuess, secretWord, greyLetters, false);
        greenPattern = getGreenPattern(newGuess, secretWord, greenPattern, false);
        yellowPattern = getYellowPattern(newGuess, secretWord);
        writeClueReport(greyLetters, greenPattern, yellowPattern, newGuess, secretWord);
        fiveLetterWordsIn = fiveLetterWordsOut;
        lastGuess = newGuess;
        ++tryCount;
    }

    if (didGuess) {
        std::cout << std::endl
                  << GREEN << "Well-Done!.  You guess the secret word " << secretWord << " in " << tryCount
                  << " tries" << RESET << std::endl;
    } else {
        std::cout << std::endl
                  << RED << "Sorry.  Your final guess of \"" << newGuess
                  << "\" did not match the secret word " << secretWord << " in <=" << glimra::kMaxTries
                  << " tries" << RESET << std::endl;
    }
    // A lost game still counts as played, so main ends with status 0 for it.
    return true;
}
