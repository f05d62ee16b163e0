// Telling lists of words apart, exactly and fast. Every game of a batch hands the strategy
// the whole dictionary again: the solver and both sides of the line protocol must tell it
// from any other list, word for word, thousands of times a batch.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace glimra {

// The words a game is played with; lists may hold others, which are compared whole.
inline constexpr std::size_t kFiveBytes = 5;

// Whether `word` has five bytes, `letters` (chars, or a word pool's bytes). A memcmp of a
// fixed five bytes is inlined as one four-byte and one one-byte compare; g++ makes five
// byte loads a side of the same test written as xors, twice the time over a dictionary.
template <class Byte>
bool isFiveOf(const std::string& word, const Byte* letters) {
    static_assert(sizeof(Byte) == 1);
    return word.size() == kFiveBytes && std::memcmp(word.data(), letters, kFiveBytes) == 0;
}

// Whether two words are the same, five-byte words compared in place.
inline bool sameWord(const std::string& x, const std::string& y) {
    return x.size() == kFiveBytes ? isFiveOf(y, x.data()) : x == y;
}

// Whether two lists hold the same words in the same order.
bool sameWords(const std::vector<std::string>& a, const std::vector<std::string>& b);

// A list of five-byte words kept as its letters, five bytes a word: comparing a list with
// it reads a fifth of the memory of comparing two lists of strings, and follows no pointer
// on its side.
class PackedWords {
  public:
    // Keeps `words`; packed() is false when some word has not five bytes. With `lookUp`,
    // also a table of the words' places, for holds().
    void assign(const std::vector<std::string>& words, bool lookUp = false);
    bool packed() const { return packed_; }
    // The letters of word i (when packed()).
    const char* letters(std::size_t i) const { return letters_.data() + i * kFiveBytes; }
    // Whether `words` is the list kept, word for word (false when not packed()).
    bool equals(const std::vector<std::string>& words) const;
    // Whether `word` is a word of the list kept (false when not packed() or assigned
    // without the look-up table).
    bool holds(const std::string& word) const;

  private:
    std::size_t slotOf(const char* letters) const;
    std::string letters_;
    std::vector<int> slots_;  // places of words in letters_, by their hash; -1 for none
    std::size_t count_ = 0;
    bool packed_ = false;
};

}  // namespace glimra
