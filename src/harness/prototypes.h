// The shared declarations of the word list, the clue functions and the batch harness.
#pragma once

#include <string>
#include <vector>

// Grey letters: every character of `guess` that occurs nowhere in `secret`, in guess
// order, one entry per occurrence. With `accumulate` they follow `oldGreyPattern`.
std::string getGreyLetters(std::string guess, std::string secret, std::string oldGreyPattern,
                           bool accumulate);

// Green pattern: five characters, the guess's character where guess and secret agree,
// "*" elsewhere. With `accumulate` the start is `oldGreenPattern` (its first five
// characters laid over "*****") instead of "*****".
std::string getGreenPattern(std::string guess, std::string secret, std::string oldGreenPattern,
                            bool accumulate);

// Yellow pattern: five characters, the guess's character where it occurs in the secret at
// another place (a green match blots the secret's letter for later positions), "*" elsewhere.
std::string getYellowPattern(std::string guess, std::string secret);

// Every whitespace-separated token of exactly five bytes in the file, in file order. A file
// that is not a regular file (a FIFO, a device: never opened), cannot be opened or read, or
// goes on past glimra::kDictionaryByteLimit bytes, gives one line on standard error and the
// words read before that (dictionary.h).
std::vector<std::string> readDictionary(std::string fileName);

// Plays the strategy against every word of "dictionary.txt" and reports the score.
void testMe(bool silent);
