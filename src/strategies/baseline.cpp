// glimra_program: glimra DROPS_LAST_GUESS
//
// The baseline strategy: a random word of the candidate list, with the previous wrong
// guess dropped from the narrowed list. It ignores the clues. Its rule drops every copy of
// lastGuess, the carried-over one of a game's first call too.
#include <cstdlib>

#include "harness/strategy.h"

std::string nextGuess(std::vector<std::string> dictionaryIn, std::vector<std::string>& dictionaryOut,
                      std::string lastGuess, std::string /*greyLetters*/, std::string /*greenPattern*/,
                      std::string /*yellowPattern*/, int /*triesSoFar*/, bool /*silent*/) {
    dictionaryOut.clear();
    for (const std::string& word : dictionaryIn) {
        if (word != lastGuess) {
            dictionaryOut.push_back(word);
        }
    }
    // Exactly one draw per call, also when there is nothing to pick from.
    const int r = std::rand();
    if (dictionaryIn.empty()) {
        return "";
    }
    return dictionaryIn[static_cast<std::size_t>(r) % dictionaryIn.size()];
}
