// The best few guesses at the game as it stands, the recommended word first, each judged
// as the review judges a word (wordOutcome): what it leaves on average and at worst, and
// the tries it is expected to take. They are worked out only when the player asks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace glimra {

inline constexpr std::size_t kAlternatives = 5;
// Over more candidates than this the tries are not worked out: each word would be played
// out to the end, which at the opening over every tier's 17,458 words took 47 s (one
// module thread: about a minute, the engine busy all the while); the shipped list's 4,667
// take 1.5 s. What each word leaves is worked out at any size.
inline constexpr std::size_t kPlayedOutCandidates = 5000;

struct Alternative {
    std::string word;       // UTF-8, lower case
    bool recommended = false;
    bool candidate = false;  // it may be the secret itself
    double left = 0;         // candidates left on average over the candidates as secrets
    std::size_t worst = 0;   // candidates left at most
    double tries = 0;        // expected to find the secret, this word included; < 0: not worked out
};

struct Alternatives {
    std::size_t candidates = 0;
    int tryNumber = 0;                 // of the word to play, from 1
    std::vector<Alternative> rows;     // the recommended word first; empty when none is recommended
    std::vector<std::size_t> parts;    // the recommended word's parts, the win's too, largest first
    std::string text;                  // the table, as `best` writes it
};

// The table of `best`: a row a word and the recommended word's parts.
std::string alternativesText(const Alternatives& alternatives);

}  // namespace glimra
