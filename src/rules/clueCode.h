// A clue rule turns a guess and a secret into one number, the clue code. The search
// works on codes alone, so one search serves every rule: the program's own clue
// functions (what glimra-solver narrows by) and the real game's counted colours (what
// glimra-assist reads from the player).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace glimra {

// Two bits per place, place i at bits 2i and 2i + 1; green is 1 in every rule, so a
// solved guess has the same code in every rule.
using ClueCode = std::uint16_t;
inline constexpr int kCodeCount = 1024;
inline constexpr ClueCode kSolvedCode = 1 + 4 + 16 + 64 + 256;

// The state of one place of a code.
inline unsigned placeState(ClueCode code, unsigned place) { return (code >> (2 * place)) & 3u; }

// Words laid out by place: letter i of word k is at[i][k]. Rows of codes are computed a
// vector of words at a time from this layout.
struct SecretColumns {
    std::array<const std::uint8_t*, 5> at{};
    std::size_t count = 0;
};

// What the clues of the guesses so far have revealed, in the sense of the real game's
// hard mode: the letter fixed at each place of `fixed` (bit i for place i), and the
// fewest copies of a letter the secret is known to hold.
struct Revealed {
    unsigned fixed = 0;
    std::array<std::uint8_t, 5> green{};
    std::array<std::uint8_t, 256> atLeast{};
    bool operator==(const Revealed&) const = default;
};

struct ClueRule {
    std::string_view name;
    // Both words five bytes long.
    ClueCode (*code)(std::string_view guess, std::string_view secret);
    // out[k] = code(guess, secret k) for every secret of the columns.
    void (*row)(const std::array<std::uint8_t, 5>& guess, const SecretColumns& secrets, ClueCode* out);
    // out[k] = code(guess k, secret) for every guess of the columns.
    void (*column)(const std::array<std::uint8_t, 5>& secret, const SecretColumns& guesses, ClueCode* out);
    // Adds what `code` reveals about the secret to `revealed`.
    void (*reveal)(std::string_view guess, ClueCode code, Revealed& revealed);
};

// The program's own clue functions (grey letters, green and yellow patterns): per place
// 0 = the letter occurs nowhere in the secret, 1 = green, 2 = yellow, 3 = it occurs, but
// the yellow pattern does not show it there. For a fixed guess the code decides the three
// clue strings and is decided by them.
extern const ClueRule kClueFunctionsRule;

// The real game's colours, which count copies: per place 0 = grey, 1 = green, 2 = yellow.
// Greens first; then, left to right, a letter is yellow while the secret still holds an
// unused copy of it outside the green places.
extern const ClueRule kCountedColoursRule;

}  // namespace glimra
