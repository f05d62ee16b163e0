// The baseline strategy: a random word of the candidate list, with the previous wrong
// guess dropped from the narrowed list. It ignores the clues but for one thing: with the
// clues of no guess (a batch test's first call) lastGuess is the previous test's word,
// which is kept.
#include <cstdlib>

#include "harness/constants.h"
#include "harness/strategy.h"

std::string nextGuess(std::vector<std::string> dictionaryIn, std::vector<std::string>& dictionaryOut,
                      std::string lastGuess, std::string greyLetters, std::string greenPattern,
                      std::string yellowPattern, int /*triesSoFar*/, bool /*silent*/) {
    const bool noGuess =
        greyLetters.empty() && greenPattern == glimra::kEmptyPattern && yellowPattern == glimra::kEmptyPattern;
    dictionaryOut.clear();
    for (const std::string& word : dictionaryIn) {
        if (noGuess || word != lastGuess) {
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
