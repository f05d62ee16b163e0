// The letters of a word list, each given one byte: the engine's words are five such bytes,
// so the marks, the search, the books and hard mode are the same in every alphabet. The
// letters a to z keep their own bytes (a list of them alone is its own text, byte for
// byte); every other letter takes a byte from 0x80 up, in the order the letters were
// added, and a batch of letters in the order of their code points. A list's letters are
// added before those of later lists and of words typed, so the bytes of a list's words do
// not depend on what comes after it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glimra {

class Alphabet {
  public:
    // The most letters besides a to z: every list of the shipped languages holds far fewer.
    static constexpr std::size_t kMostOtherLetters = 64;

    // Adds the letters of `words` (UTF-8, five letters each) not yet known. False, and
    // nothing added, when they would take it past kMostOtherLetters.
    bool addLettersOf(std::span<const std::string> words);
    // Adds one letter; false when the alphabet is full.
    bool addLetter(char32_t letter);

    // The five bytes of a UTF-8 word of five known letters, or nullopt.
    std::optional<std::string> key(std::string_view word) const;
    // The word of five bytes `key`, as UTF-8 text; as upper case (Unicode's simple mapping).
    std::string text(std::string_view key) const;
    std::string upperText(std::string_view key) const;
    // One letter's byte as UTF-8 text.
    std::string letterText(char byte) const;
    // True when every letter is one of a to z: each word is then its own key.
    bool plain() const { return others_.empty(); }
    // The letters besides a to z, in byte order.
    const std::u32string& otherLetters() const { return others_; }

  private:
    std::optional<unsigned char> byteOf(char32_t letter) const;
    std::u32string others_;
};

// Each word of `words` (UTF-8) turned into its key under `alphabet`, in place; the words
// must be of known letters.
void keyWords(std::vector<std::string>& words, const Alphabet& alphabet);

// A list's alphabet and its words as keys, as a search over the list alone takes them (a
// book's making and its key); nullopt when the words hold more letters than it can.
struct KeyedWords {
    Alphabet alphabet;
    std::vector<std::string> keys;
};
std::optional<KeyedWords> keyedWords(std::vector<std::string> words);

}  // namespace glimra
