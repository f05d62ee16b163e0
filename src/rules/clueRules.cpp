// The two clue rules. Each has a plain version for one pair of words and a row version
// written without branches or lookups, so that the compiler computes a row of secrets a
// vector at a time: the row version is what the search's tables and its streaming passes
// over the whole dictionary spend their time in.
#include <algorithm>

#include "rules/clueCode.h"

// The kernels below are forced inline into the row and column loops: only there, with the
// loop around them, do they become vector code, and clang (the WebAssembly compiler too)
// does not inline them there by itself.
#if defined(__GNUC__) || defined(__clang__)
#define GLIMRA_KERNEL [[gnu::always_inline]] inline
#else
#define GLIMRA_KERNEL inline
#endif

namespace glimra {

namespace {

std::uint8_t byteAt(std::string_view word, std::size_t i) { return static_cast<std::uint8_t>(word[i]); }

// The program's clue functions.

ClueCode clueFunctionsCode(std::string_view guess, std::string_view secret) {
    unsigned greens = 0;
    for (unsigned i = 0; i < 5; ++i) {
        if (guess[i] == secret[i]) greens |= 1u << i;
    }
    unsigned code = 0;
    for (unsigned i = 0; i < 5; ++i) {
        unsigned places = 0;
        for (unsigned j = 0; j < 5; ++j) {
            if (secret[j] == guess[i]) places |= 1u << j;
        }
        unsigned state = 0;
        if (places != 0) {
            if ((greens >> i) & 1u) {
                state = 1;
            } else {
                // A green place before i has had its letter blotted out of the secret.
                state = (places & ~(greens & ((1u << i) - 1))) != 0 ? 2 : 3;
            }
        }
        code |= state << (2 * i);
    }
    return static_cast<ClueCode>(code);
}

// A code as the kernels give it: the states of places 0 to 3 in one byte, of place 4 in
// the other. A kernel works on bytes alone, so that a vector holds as many pairs as it has
// bytes; a loop that joined the two into a code at once would work on 16-bit lanes, half
// as many, and wasm SIMD would narrow them back to bytes one lane at a time.
struct CodeBytes {
    std::uint8_t low;
    std::uint8_t high;
};

GLIMRA_KERNEL CodeBytes bytesOf(const std::uint8_t* state) {
    return {static_cast<std::uint8_t>(state[0] | (state[1] << 2) | (state[2] << 4) | (state[3] << 6)), state[4]};
}

// One pair without branches, on bytes, so that a loop of it runs as vector code.
GLIMRA_KERNEL CodeBytes clueFunctionsKernel(const std::uint8_t* g, const std::uint8_t* s) {
    std::uint8_t green[5];
    for (unsigned i = 0; i < 5; ++i) green[i] = static_cast<std::uint8_t>(s[i] == g[i]);
    std::uint8_t state[5];
    for (unsigned i = 0; i < 5; ++i) {
        std::uint8_t present = 0;
        std::uint8_t elsewhere = 0;
        for (unsigned j = 0; j < 5; ++j) {
            const auto eq = static_cast<std::uint8_t>(s[j] == g[i]);
            present |= eq;
            elsewhere |= static_cast<std::uint8_t>(eq & (j < i ? 1u - green[j] : 1u));
        }
        state[i] = static_cast<std::uint8_t>(present * (green[i] != 0 ? 1u : 3u - elsewhere));
    }
    return bytesOf(state);
}

// A green at place i: the secret holds c there.
void fixGreen(Revealed& revealed, unsigned i, std::uint8_t c) {
    revealed.fixed |= 1u << i;
    revealed.green[i] = c;
}

void clueFunctionsReveal(std::string_view guess, ClueCode code, Revealed& revealed) {
    std::array<std::uint8_t, 256> marked{};
    std::array<std::uint8_t, 256> seen{};
    for (unsigned i = 0; i < 5; ++i) {
        const std::uint8_t c = byteAt(guess, i);
        const unsigned state = placeState(code, i);
        if (state == 1) {
            fixGreen(revealed, i, c);
            ++marked[c];
        } else if (state != 0) {
            seen[c] = 1;  // present elsewhere: one copy more than the greens, at least
        }
    }
    for (int c = 0; c < 256; ++c) {
        const auto least = static_cast<std::uint8_t>(marked[c] + (seen[c] != 0 && marked[c] == 0 ? 1 : 0));
        revealed.atLeast[c] = std::max(revealed.atLeast[c], least);
    }
}

// The real game's counted colours.

ClueCode countedColoursCode(std::string_view guess, std::string_view secret) {
    unsigned code = 0;
    bool green[5];
    for (unsigned i = 0; i < 5; ++i) {
        green[i] = guess[i] == secret[i];
        if (green[i]) code |= 1u << (2 * i);
    }
    for (unsigned i = 0; i < 5; ++i) {
        if (green[i]) continue;
        unsigned unused = 0;  // copies of the letter in the secret outside the green places
        for (unsigned j = 0; j < 5; ++j) unused += !green[j] && secret[j] == guess[i];
        unsigned before = 0;  // earlier non-green places of the guess with the same letter
        for (unsigned k = 0; k < i; ++k) before += !green[k] && guess[k] == guess[i];
        if (before < unused) code |= 2u << (2 * i);
    }
    return static_cast<ClueCode>(code);
}

// The colour of place I (0 grey, 1 green, 2 yellow). Copies of the letter in the secret
// outside the green places, less the earlier non-green places of the guess that took one:
// the place is yellow while some are left. Written per place so every loop has a fixed
// count, and on bytes throughout so that a vector holds as many words as it has bytes.
template <unsigned I>
GLIMRA_KERNEL std::uint8_t countedColourAt(const std::uint8_t* g, const std::uint8_t* s, const std::uint8_t* open) {
    std::uint8_t left = 5;
    for (unsigned j = 0; j < 5; ++j) left = static_cast<std::uint8_t>(left + (s[j] == g[I] ? open[j] : 0));
    for (unsigned p = 0; p < I; ++p) left = static_cast<std::uint8_t>(left - (g[p] == g[I] ? open[p] : 0));
    const std::uint8_t yellow = left > 5 ? open[I] : 0;
    return static_cast<std::uint8_t>((1 - open[I]) | (yellow << 1));
}

GLIMRA_KERNEL CodeBytes countedColoursKernel(const std::uint8_t* g, const std::uint8_t* s) {
    std::uint8_t open[5];  // 1 where the place is not green
    for (unsigned i = 0; i < 5; ++i) open[i] = static_cast<std::uint8_t>(s[i] != g[i] ? 1 : 0);
    const std::uint8_t state[5] = {countedColourAt<0>(g, s, open), countedColourAt<1>(g, s, open),
                                   countedColourAt<2>(g, s, open), countedColourAt<3>(g, s, open),
                                   countedColourAt<4>(g, s, open)};
    return bytesOf(state);
}

void countedColoursReveal(std::string_view guess, ClueCode code, Revealed& revealed) {
    std::array<std::uint8_t, 256> marked{};
    for (unsigned i = 0; i < 5; ++i) {
        const std::uint8_t c = byteAt(guess, i);
        const unsigned state = placeState(code, i);
        if (state == 1) fixGreen(revealed, i, c);
        if (state != 0) ++marked[c];
    }
    for (int c = 0; c < 256; ++c) revealed.atLeast[c] = std::max(revealed.atLeast[c], marked[c]);
}

// A kernel over every word of a column layout: as secrets against one guess (a row), or
// as guesses against one secret (a column). A block of pairs at a time: the loop over the
// pairs has no branches and works on bytes, so it becomes vector code; a second loop joins
// the bytes into codes.
template <CodeBytes (*Kernel)(const std::uint8_t*, const std::uint8_t*), bool GuessFixed>
void codesOf(const std::array<std::uint8_t, 5>& fixed, const SecretColumns& words, ClueCode* out) {
    constexpr std::size_t kBlock = 256;
    const std::uint8_t f[5] = {fixed[0], fixed[1], fixed[2], fixed[3], fixed[4]};
    std::uint8_t low[kBlock];
    std::uint8_t high[kBlock];
    for (std::size_t from = 0; from < words.count; from += kBlock) {
        const std::size_t count = std::min(kBlock, words.count - from);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t at = from + k;
            const std::uint8_t w[5] = {words.at[0][at], words.at[1][at], words.at[2][at], words.at[3][at],
                                       words.at[4][at]};
            const CodeBytes code = GuessFixed ? Kernel(f, w) : Kernel(w, f);
            low[k] = code.low;
            high[k] = code.high;
        }
        for (std::size_t k = 0; k < count; ++k) out[from + k] = static_cast<ClueCode>(low[k] | (high[k] << 8));
    }
}

}  // namespace

const ClueRule kClueFunctionsRule = {"clue functions", clueFunctionsCode, codesOf<clueFunctionsKernel, true>,
                                     codesOf<clueFunctionsKernel, false>,
                                     clueFunctionsReveal};
const ClueRule kCountedColoursRule = {"counted colours", countedColoursCode, codesOf<countedColoursKernel, true>,
                                      codesOf<countedColoursKernel, false>, countedColoursReveal};

}  // namespace glimra
