// The clue report printed after each wrong guess in the interactive game and the
// narrated batch run. The clue functions themselves are declared in prototypes.h.
#pragma once

#include <string>

// Three coloured lines naming the grey letters, the green pattern and the yellow pattern
// of `newGuess` against `secretWord`, then a blank line.
void writeClueReport(const std::string& greyLetters, const std::string& greenPattern,
                     const std::string& yellowPattern, const std::string& newGuess,
                     const std::string& secretWord);
