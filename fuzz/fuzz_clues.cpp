// A guess and a secret of any bytes and lengths (and old patterns to accumulate onto)
// through the three clue functions. Each result is checked against a plain reading of
// what the function promises; for two five-byte words the solver's clue code must also
// decide the same three strings.
//
// Input: the last byte picks the shape (bit 0: guess and secret are the next five bytes
// each; bit 1: every byte of both folds to 'a'..'d', so letters repeat often); the rest
// is guess, secret, old green pattern, old grey letters.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "harness/prototypes.h"
#include "solver_hooks.h"

namespace {

bool contains(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// Every character of the guess that the secret lacks, in guess order.
std::string expectedGrey(const std::string& guess, const std::string& secret) {
    std::string grey;
    for (char c : guess) {
        if (!contains(secret, c)) grey += c;
    }
    return grey;
}

bool greenAt(const std::string& guess, const std::string& secret, std::size_t i) {
    return i < guess.size() && i < secret.size() && guess[i] == secret[i];
}

// Yellow at place i: not green there, and the letter sits somewhere in the secret that
// an earlier green match has not used up.
bool yellowAt(const std::string& guess, const std::string& secret, std::size_t i) {
    if (i >= guess.size() || greenAt(guess, secret, i)) return false;
    for (std::size_t j = 0; j < secret.size(); ++j) {
        const bool usedByEarlierGreen = j < i && greenAt(guess, secret, j);
        if (secret[j] == guess[i] && !usedByEarlierGreen) return true;
    }
    return false;
}

void checkClueFunctions(const std::string& guess, const std::string& secret, const std::string& oldGreen,
                        const std::string& oldGrey) {
    const std::string grey = getGreyLetters(guess, secret, oldGrey, false);
    FUZZ_CHECK(grey == expectedGrey(guess, secret));
    FUZZ_CHECK(getGreyLetters(guess, secret, oldGrey, true) == oldGrey + grey);

    const std::string green = getGreenPattern(guess, secret, oldGreen, false);
    const std::string accumulated = getGreenPattern(guess, secret, oldGreen, true);
    const std::string yellow = getYellowPattern(guess, secret);
    FUZZ_CHECK(green.size() == 5);
    FUZZ_CHECK(accumulated.size() == 5);
    FUZZ_CHECK(yellow.size() == 5);
    for (std::size_t i = 0; i < 5; ++i) {
        const char start = i < oldGreen.size() ? oldGreen[i] : '*';
        FUZZ_CHECK(green[i] == (greenAt(guess, secret, i) ? guess[i] : '*'));
        FUZZ_CHECK(accumulated[i] == (greenAt(guess, secret, i) ? guess[i] : start));
        FUZZ_CHECK(yellow[i] == (yellowAt(guess, secret, i) ? guess[i] : '*'));
    }
}

// The three strings a clue code stands for, for the guess it was computed with.
void checkClueCode(const std::string& guess, const std::string& secret) {
    const unsigned code = solverClueCode(guess, secret);
    FUZZ_CHECK(code < 1024);
    std::string grey;
    std::string green = "*****";
    std::string yellow = "*****";
    bool allGreen = true;
    for (std::size_t i = 0; i < 5; ++i) {
        const unsigned state = code >> (2 * i) & 3u;
        if (state == 0) grey += guess[i];
        if (state == 1) green[i] = guess[i];
        if (state == 2) yellow[i] = guess[i];
        allGreen = allGreen && state == 1;
    }
    FUZZ_CHECK(allGreen == (guess == secret));
    FUZZ_CHECK(grey == getGreyLetters(guess, secret, "", false));
    FUZZ_CHECK(green == getGreenPattern(guess, secret, "", false));
    FUZZ_CHECK(yellow == getYellowPattern(guess, secret));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto shape = input.ConsumeIntegral<std::uint8_t>();
    const bool fiveBytes = (shape & 1u) != 0;
    std::string guess = fiveBytes ? input.ConsumeBytesAsString(5) : input.ConsumeRandomLengthString(64);
    std::string secret = fiveBytes ? input.ConsumeBytesAsString(5) : input.ConsumeRandomLengthString(64);
    if ((shape & 2u) != 0) {
        for (std::string* word : {&guess, &secret}) {
            for (char& c : *word) c = static_cast<char>('a' + static_cast<unsigned char>(c) % 4);
        }
    }
    const std::string oldGreen = input.ConsumeRandomLengthString(16);
    const std::string oldGrey = input.ConsumeRemainingBytesAsString();

    checkClueFunctions(guess, secret, oldGreen, oldGrey);
    if (guess.size() == 5 && secret.size() == 5) checkClueCode(guess, secret);
    return 0;
}
