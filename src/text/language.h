// A language of the game: its data file (languages/<code>.txt) read into a Language, and
// words read as that language reads them: case folded, marks that are no letter of its
// own folded away, five letters of its alphabet.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glimra {

struct Language {
    std::string code, name, englishName, package, version, list;
    enum class Encoding { Utf8, Latin1 } encoding = Encoding::Utf8;
    bool keepCapitalised = false;                      // capitals keep: nouns folded, not dropped
    std::u32string letters;                            // as the file lists them
    std::vector<std::pair<char32_t, char32_t>> folds;  // sorted by the first
    std::vector<std::u32string> keyboard;              // rows, top first
};

// The most letters an alphabet may have: a set of letters must fit in 64 bits.
inline constexpr std::size_t kMaxLetters = 64;

// The language of a file's text, or nullopt with `why` set ("line 7: fold needs two
// letters"). The file is checked whole: every key known and given once (fold and keyboard
// as often as needed), every fold from a lower-case letter outside the alphabet to one in
// it, every letter on exactly one keyboard row and no other key there.
std::optional<Language> parseLanguage(std::string_view text, std::string& why);

// A typed word as a language reads it: NFC, each letter to its simple lower case, then the
// language's folds (none for nullptr: a list of one's own keeps every letter, folding case
// only). nullopt unless the result is five letters (isLetter), whatever their bytes.
std::optional<std::u32string> foldWord(std::u32string_view word, const Language* language);

// A list's entry as the language takes it: foldWord, and nullopt for an entry with a
// capital when the language drops them (when it keeps them, with a capital past its first
// letter: an acronym), or with a letter outside `letters`.
std::optional<std::u32string> listWord(std::u32string_view entry, const Language& language);

}  // namespace glimra
