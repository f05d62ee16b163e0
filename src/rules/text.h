// Small text helpers the rules and the programs share: one way to fold a letter, to name a
// place, and to drop repeated words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glimra {

// A-Z folded to a-z; every other byte as it is.
inline char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string lowerCase(std::string_view text);

// "1st" to "5th" for places 0 to 4 of a word.
const char* ordinal(unsigned place);

// The words in their order, each kept at its first appearance only.
std::vector<std::string> distinctWords(std::vector<std::string> words);
// True at every place of `words` whose word stands at an earlier place too.
std::vector<bool> laterCopies(const std::vector<std::string>& words);

}  // namespace glimra
