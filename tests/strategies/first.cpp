// A deterministic test strategy that loses some words on purpose.
//
// Guesses the first candidate, in dictionary order, that contains no 'z'. After a miss
// the candidates lose the missed guess, every word with a grey letter and every word
// without the green letters where they were seen; on the first try of a game nothing is
// dropped (lastGuess is then the previous game's word). A secret with a 'z' is never
// guessed: once only such words are left it repeats its last guess until the tries run
// out, so the batch harness reports it as not found.
#include <string>
#include <utility>
#include <vector>

#include "harness/strategy.h"

namespace {

bool fitsClues(const std::string& word, const std::string& lastGuess, const std::string& greyLetters,
               const std::string& greenPattern) {
    if (word == lastGuess || word.find_first_of(greyLetters) != std::string::npos) {
        return false;
    }
    for (std::size_t i = 0; i < greenPattern.size() && i < word.size(); ++i) {
        if (greenPattern[i] != '*' && greenPattern[i] != word[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string nextGuess(std::vector<std::string> dictionaryIn, std::vector<std::string>& dictionaryOut,
                      std::string lastGuess, std::string greyLetters, std::string greenPattern,
                      std::string /*yellowPattern*/, int triesSoFar, bool /*silent*/) {
    dictionaryOut.clear();
    for (std::string& word : dictionaryIn) {
        if (triesSoFar == 1 || fitsClues(word, lastGuess, greyLetters, greenPattern)) {
            dictionaryOut.push_back(std::move(word));
        }
    }
    for (const std::string& word : dictionaryOut) {
        if (word.find('z') == std::string::npos) {
            return word;
        }
    }
    return lastGuess;
}
