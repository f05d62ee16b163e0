// The strategy interface. A program links exactly one source file that defines
// nextGuess; every mode calls it the same way.
#pragma once

#include <string>
#include <vector>

// Returns the next word to try. `dictionaryIn` is the caller's candidate list (the whole
// dictionary on the first call of a game); `dictionaryOut` arrives holding whatever the
// previous call left in it, and must be emptied and filled with the narrowed candidates,
// which become the next call's `dictionaryIn` after a miss. `triesSoFar` is the try number
// in the batch harness. With `silent` the strategy writes nothing.
//
// `lastGuess` is the previous wrong guess and the three clue strings describe it, with
// one exception: at the first call of each batch test `lastGuess` is still the previous
// test's last wrong guess while the clues are those of no guess (greyLetters "",
// greenPattern and yellowPattern "*****"). That word may well be this test's secret: a
// strategy that drops it then loses that game (the contract suite checks this for every
// strategy but one whose rule is to drop lastGuess at every call, as the shipped random
// baseline's is: it finds such a secret only with its first guess). In the game-play
// assist mode the clues are what the player typed, possibly summing up several guesses.
//
// The clue strings, as the clue functions of prototypes.h make them: greyLetters holds
// each letter of the guess that the secret lacks, in guess order, once per occurrence;
// greenPattern is five characters, the guess's letter where guess and secret agree, '*'
// elsewhere; yellowPattern is five characters, the guess's letter where the secret holds
// it at another place, '*' elsewhere (a green letter is not counted again for a later
// place). E.g. guess "crane", secret "react": grey "n", green "**a**", yellow "cr**e".
std::string nextGuess(std::vector<std::string> dictionaryIn, std::vector<std::string>& dictionaryOut,
                      std::string lastGuess, std::string greyLetters, std::string greenPattern,
                      std::string yellowPattern, int triesSoFar, bool silent);

// Listing aid for strategy code: writes "Possible Words: " and the words, each followed by
// ", ", stopping after count + 2 words with "...(more)" when words are left over. A list
// written in full is closed by "(END)". Ends the line.
void printWords(std::vector<std::string> words, int count);
