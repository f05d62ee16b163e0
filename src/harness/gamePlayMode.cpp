/*
 * Gives one round of advice for a game played elsewhere. It loads the whole dictionary, reads
 * three clue strings from standard input, hands them to nextGuess as a first try and prints the
 * word that comes back. Nothing is kept between runs, so the typed clues must carry all that is
 * known so far.
 */
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "harness/constants.h"
#include "harness/modes.h"
#include "harness/palette.h"
#include "harness/prototypes.h"
#include "harness/strategy.h"

void gamePlayMode() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    std::vector<std::string> fiveLetterWordsIn = readDictionary(std::string(glimra::kDictionaryFile));
    std::vector<std::string> fiveLetterWordsOut;
    const std::string lastGuess;
    std::string greyLetters;
    std::string greenPattern(glimra::kEmptyPattern);
    std::string yellowPattern(glimra::kEmptyPattern);

    std::cout
        << GREY
        << "Enter a string with ALL the GREY letters you are certain you want to EXCLUDE (can be any size, "
           "enter a \"*\" on your first try): "
        << RESET << ": ";
    // `>>` takes one token and skips blank lines, so the letters go in without spaces ("abc", not
    // "a b c"), and having none needs a placeholder such as "*".
    std::cin >> greyLetters;
    std::cout
        << GREEN
        << "Enter a GREEN 5-letter pattern with letters exactly where you know they exist, otherwise use a "
           "star (like 'p*lk*' for 'polka', or \"*****\" on your first try):"
        << RESET << ": ";
    // At end of input the string keeps its starting "*****", which excludes nothing.
    std::cin >> greenPattern;
    std::cout
        << YELLOW
        << "Enter a YELLOW 5-letter pattern with letters exactly where you DO NOT want them, otherwise use "
           "star (like '*p*kl' indicating p, k, l are IN the word , but they are NOT in the locations "
           "shown; , or \"*****\" on your first try): "
        << RESET << ": ";
    std::cin >> yellowPattern;
    std::cout << "Ok... calling your function with those clues..." << std::endl;

    const std::string newGuess = nextGuess(fiveLetterWordsIn, fiveLetterWordsOut, lastGuess, greyLetters,
                                           greenPattern, yellowPattern, 1, false);
    if (newGuess.empty()) {
        // An empty recommendation would read as a word; say plainly that nothing fits.
        std::cout << "Your function found no word that fits those clues" << std::endl;
        return;
    }
    std::cout << "Your function recommented the word " << BLUE << newGuess << RESET << std::endl;
}
