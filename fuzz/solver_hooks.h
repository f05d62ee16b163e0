// The search strategy's functions the fuzz targets check, reached in this one place so
// that a move or rename in the solver is one line to follow here.
#pragma once

#include <string>

#include "rules/clueCode.h"
#include "strategies/typedClues.h"

// The clue of a five-byte guess against a five-byte secret, two bits per place (4^i):
// 0 = the letter occurs nowhere in the secret, 1 = green, 2 = yellow, 3 = present
// elsewhere but not yellow.
inline unsigned solverClueCode(const std::string& guess, const std::string& secret) {
    return glimra::kClueFunctionsRule.code(guess, secret);
}

// The clues typed into the game-play assist, read once and then matched against words.
using SolverTypedClues = glimra::TypedClues;

inline SolverTypedClues solverParseTypedClues(const std::string& greyLetters, const std::string& greenPattern,
                                              const std::string& yellowPattern) {
    return glimra::parseTypedClues(greyLetters, greenPattern, yellowPattern);
}

inline bool solverFitsTypedClues(const std::string& word, const SolverTypedClues& clues) {
    return glimra::fitsTypedClues(word, clues);
}
