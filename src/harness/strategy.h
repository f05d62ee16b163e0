// The strategy interface. A program links exactly one source file that defines
// nextGuess; every mode calls it the same way.
#pragma once

#include <string>
#include <vector>

// Returns the next word to try. `dictionaryIn` is the caller's candidate list (the whole
// dictionary on the first call of a game); `dictionaryOut` arrives holding whatever the
// previous call left in it, and must be emptied and filled with the narrowed candidates,
// which become the next call's `dictionaryIn` after a miss. `lastGuess` is the previous
// wrong guess and the three clue strings describe it (in the game-play assist mode they
// are what the player typed instead, possibly summing up several guesses). `triesSoFar`
// is the try number in the batch harness. With `silent` the strategy writes nothing.
std::string nextGuess(std::vector<std::string> dictionaryIn, std::vector<std::string>& dictionaryOut,
                      std::string lastGuess, std::string greyLetters, std::string greenPattern,
                      std::string yellowPattern, int triesSoFar, bool silent);

// Listing aid for strategy code: writes "Possible Words: " and the words, each followed by
// ", ", stopping after count + 2 words with "...(more)" when words are left over. A list
// written in full is closed by "(END)". Ends the line.
void printWords(std::vector<std::string> words, int count);
