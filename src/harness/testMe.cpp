// The batch harness: every dictionary word in turn is the secret word of one test.
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <utility>

#include "harness/clues.h"
#include "harness/constants.h"
#include "harness/gameObserver.h"
#include "harness/palette.h"
#include "harness/prototypes.h"
#include "harness/strategy.h"

void testMe(bool silent) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const std::vector<std::string> fiveLetterWordsAll = readDictionary(std::string(glimra::kDictionaryFile));
    std::vector<std::string> fiveLetterWordsIn;
    std::vector<std::string> fiveLetterWordsOut;
    std::vector<std::string> failedWords;
    std::string secretWord;
    std::string lastGuess;
    std::string greyLetters;
    std::string greenPattern(glimra::kEmptyPattern);
    std::string yellowPattern(glimra::kEmptyPattern);
    const int maxTests = static_cast<int>(fiveLetterWordsAll.size());
    int totalTries = 0;
    const int maxTries = glimra::kMaxTries;
    // The guesses of a game, kept only for an observer.
    const glimra::GameObserver observer = glimra::batchGameObserver();
    const glimra::SecretObserver secretObserver = glimra::batchSecretObserver();
    std::vector<std::string> guesses;

    std::cout << std::endl << "Starting test..." << std::endl;
    for (int testCount = 0; testCount < maxTests; ++testCount) {
        fiveLetterWordsIn = fiveLetterWordsAll;
        if (!silent) {
            std::cout << std::endl
                      << "The dictionary has been loaded with " << fiveLetterWordsIn.size()
                      << " actual 5 letter words" << std::endl;
        }
        secretWord = fiveLetterWordsIn[static_cast<std::size_t>(testCount)];
        if (secretObserver != nullptr) secretObserver(secretWord);
        std::cout << std::endl
                  << "Starting test #" << testCount << " with secret 5 letter word = \"" << BLUE << secretWord
                  << "\"" << RESET << std::endl;
        if (!silent) {
            std::cout
                << std::endl
                << "Now, I will call your function for new guesses until your function guesses the secret "
                   "word... no peeking allowed!"
                << std::endl;
        }
        bool didGuess = false;
        std::string newGuess;
        int tryCount = 1;
        while (!didGuess && tryCount <= maxTries) {
            if (!silent) {
                std::cout << std::endl << "TRY #" << tryCount << ":" << std::endl;
                // Not a use after the move below: a miss that goes on to another try
                // refills the list first.
                // NOLINTNEXTLINE(bugprone-use-after-move)
                std::cout << "Calling your function with " << fiveLetterWordsIn.size()
                          << " 5-letter word possibilities..." << std::endl;
            }
            greyLetters = getGreyLetters(newGuess, secretWord, greyLetters, false);
            greenPattern = getGreenPattern(newGuess, secretWord, greenPattern, false);
            yellowPattern = getYellowPattern(newGuess, secretWord);
            if (!silent) {
                writeClueReport(greyLetters, greenPattern, yellowPattern, newGuess, secretWord);
            }
            // The list is handed over, not copied: after the call it is either replaced by the
            // strategy's narrowed list or, after a hit, never looked at again.
            newGuess = nextGuess(std::move(fiveLetterWordsIn), fiveLetterWordsOut, lastGuess, greyLetters,
                                 greenPattern, yellowPattern, tryCount, silent);
            if (!silent) {
                std::cout << std::endl
                          << "Your function recommended \"" << CYAN << newGuess << RESET << "\""
                          << " on TRY #" << tryCount << std::endl;
            }
            if (observer != nullptr) guesses.push_back(newGuess);
            if (newGuess == secretWord) {
                didGuess = true;
            } else {
                lastGuess = newGuess;
                ++tryCount;
                // The next call gets its own copy of the narrowed list, while dictionaryOut keeps
                // it too. After the last allowed try no call follows, so no copy is taken.
                if (tryCount <= maxTries) {
                    fiveLetterWordsIn = fiveLetterWordsOut;
                }
            }
        }
        if (didGuess) {
            std::cout << std::endl
                      << GREEN << "Well-Done!.  You guessed the secret word " << secretWord << " in "
                      << tryCount << " tries" << RESET << std::endl;
        } else {
            std::cout << std::endl
                      << RED << "Sorry.  Your final guess of \"" << newGuess
                      << "\" did not match the secret word " << secretWord << " in <=" << maxTries << " tries"
                      << RESET << std::endl;
            failedWords.push_back(secretWord);
        }
        totalTries += tryCount;
        if (observer != nullptr) {
            observer(secretWord, guesses, tryCount, didGuess);
            guesses.clear();
        }
    }

    // The average in the stream's default float format, also when an earlier run left the
    // rate's fixed two decimals set; those stay set after the report.
    std::cout << std::defaultfloat << std::setprecision(6);
    std::cout << "testMe(): Your average number of tries across " << maxTests << " is "
              << static_cast<double>(totalTries) / static_cast<double>(maxTests) << std::endl;
    const int wordCount = static_cast<int>(fiveLetterWordsAll.size());
    const int found = wordCount - static_cast<int>(failedWords.size());
    std::cout << "testMe(): Out of " << wordCount << " 5-letter secret words, you found " << found
              << " secret words, (" << std::fixed << std::setprecision(2)
              << found * 100.0 / static_cast<double>(wordCount) << "% success rate)" << std::endl;
    if (!failedWords.empty()) {
        std::cout << "Here are the " << failedWords.size() << " secret words you did not find in less than "
                  << maxTries << " attempts: " << RED;
        for (const std::string& word : failedWords) {
            std::cout << word << ", ";
        }
        std::cout << RESET << std::endl;
    }
}
