// The clues a player types into the menu's game-play assist: grey letters, a green and a
// yellow pattern, read as the real game's colours, which count copies of a letter.
#pragma once

#include <string>
#include <vector>

namespace glimra {

// True when the clue strings are those of a game's first call: there is no guess yet.
bool isOpeningClue(const std::string& greyLetters, const std::string& greenPattern,
                   const std::string& yellowPattern);

// Letters are folded to lower case, in the clues and in the words they are checked
// against alike, so a typed clue always finds the dictionary word it names.
struct TypedClues {
    std::string green = "*****";   // a letter where it is known, '*' elsewhere
    std::string yellow = "*****";  // a letter the word holds, but not at that place
    std::vector<int> minCount = std::vector<int>(256, 0);
    std::vector<int> maxCount = std::vector<int>(256, 5);
};
TypedClues parseTypedClues(const std::string& greyLetters, const std::string& greenPattern,
                           const std::string& yellowPattern);
bool fitsTypedClues(const std::string& word, const TypedClues& clues);

}  // namespace glimra
