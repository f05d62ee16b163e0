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

// One pair without branches, on bytes, so that a loop of it runs as vector code.
GLIMRA_KERNEL ClueCode clueFunctionsKernel(const std::uint8_t* g, const std::uint8_t* s) {
    std::uint8_t green[5];
    for (unsigned i = 0; i < 5; ++i) green[i] = static_cast<std::uint8_t>(s[i] == g[i]);
    unsigned code = 0;
    for (unsigned i = 0; i < 5; ++i) {
        std::uint8_t present = 0;
        std::uint8_t elsewhere = 0;
        for (unsigned j = 0; j < 5; ++j) {
            const auto eq = static_cast<std::uint8_t>(s[j] == g[i]);
            present |= eq;
            elsewhere |= static_cast<std::uint8_t>(eq & (j < i ? 1u - green[j] : 1u));
        }
        const auto state = static_cast<std::uint8_t>(present * (green[i] != 0 ? 1u : 3u - elsewhere));
        code |= static_cast<unsigned>(state) << (2 * i);
    }
    return static_cast<ClueCode>(code);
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

// The colour of place I, shifted into place. Copies of the letter in the secret outside
// the green places, less the earlier non-green places of the guess that took one: the
// place is yellow while some are left. Written per place so every loop has a fixed count.
template <unsigned I>
GLIMRA_KERNEL ClueCode countedColourAt(const std::uint8_t* g, const std::uint8_t* s, const std::uint8_t* open) {
    std::uint8_t left = 5;
    for (unsigned j = 0; j < 5; ++j) left = static_cast<std::uint8_t>(left + (s[j] == g[I] ? open[j] : 0));
    for (unsigned p = 0; p < I; ++p) left = static_cast<std::uint8_t>(left - (g[p] == g[I] ? open[p] : 0));
    const std::uint8_t yellow = left > 5 ? open[I] : 0;
    return static_cast<ClueCode>(((1 - open[I]) | (yellow << 1)) << (2 * I));
}

GLIMRA_KERNEL ClueCode countedColoursKernel(const std::uint8_t* g, const std::uint8_t* s) {
    std::uint8_t open[5];  // 1 where the place is not green
    for (unsigned i = 0; i < 5; ++i) open[i] = static_cast<std::uint8_t>(s[i] != g[i] ? 1 : 0);
    return static_cast<ClueCode>(countedColourAt<0>(g, s, open) | countedColourAt<1>(g, s, open) |
                                 countedColourAt<2>(g, s, open) | countedColourAt<3>(g, s, open) |
                                 countedColourAt<4>(g, s, open));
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

// A kernel over every word of a column layout: as guesses against one secret, or as
// secrets against one guess. The loops have no branches, so each becomes vector code.
template <ClueCode (*Kernel)(const std::uint8_t*, const std::uint8_t*)>
void rowOf(const std::array<std::uint8_t, 5>& guess, const SecretColumns& secrets, ClueCode* out) {
    const std::uint8_t g[5] = {guess[0], guess[1], guess[2], guess[3], guess[4]};
    for (std::size_t k = 0; k < secrets.count; ++k) {
        const std::uint8_t s[5] = {secrets.at[0][k], secrets.at[1][k], secrets.at[2][k], secrets.at[3][k],
                                   secrets.at[4][k]};
        out[k] = Kernel(g, s);
    }
}

template <ClueCode (*Kernel)(const std::uint8_t*, const std::uint8_t*)>
void columnOf(const std::array<std::uint8_t, 5>& secret, const SecretColumns& guesses, ClueCode* out) {
    const std::uint8_t s[5] = {secret[0], secret[1], secret[2], secret[3], secret[4]};
    for (std::size_t k = 0; k < guesses.count; ++k) {
        const std::uint8_t g[5] = {guesses.at[0][k], guesses.at[1][k], guesses.at[2][k], guesses.at[3][k],
                                   guesses.at[4][k]};
        out[k] = Kernel(g, s);
    }
}

}  // namespace

const ClueRule kClueFunctionsRule = {"clue functions", clueFunctionsCode, rowOf<clueFunctionsKernel>,
                                     columnOf<clueFunctionsKernel>,
                                     clueFunctionsReveal};
const ClueRule kCountedColoursRule = {"counted colours", countedColoursCode, rowOf<countedColoursKernel>,
                                      columnOf<countedColoursKernel>, countedColoursReveal};

}  // namespace glimra
