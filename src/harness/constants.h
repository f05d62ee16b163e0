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

// The most bytes of a dictionary read: a file beyond it is refused, so that a device that
// never ends (/dev/zero, a pipe fed forever) costs bounded time and memory. The largest
// word lists of any language are a few MB; every five-letter word kept costs a string.
inline constexpr std::size_t kDictionaryByteLimit = std::size_t{64} << 20;  // 64 MiB

}  // namespace glimra
