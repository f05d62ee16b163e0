// The fixed values of the game and its programs, named once.
#pragma once

#include <cstddef>
#include <string_view>

namespace glimra {

// Every word the game plays has this many letters; dictionary tokens of another length
// are dropped when the list is read.
inline constexpr std::size_t kWordLength = 5;

// A strategy gets at most this many tries per secret word.
inline constexpr int kMaxTries = 50;

// A green or yellow pattern about which nothing is known yet.
inline constexpr std::string_view kEmptyPattern = "*****";

// The word list every mode reads from the working directory.
inline constexpr std::string_view kDictionaryFile = "dictionary.txt";

}  // namespace glimra
