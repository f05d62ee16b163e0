/*
 * Translates words between UTF-8 and keys of one byte a letter. The only state is the string of
 * letters besides a to z, and such a letter's byte is 0x80 plus its position there. That string
 * may therefore only grow at its end: moving or removing a letter would change what keys already
 * made stand for. Letters are added first, words are then turned into keys, and keys go back to
 * text through the same alphabet or one grown from it.
 */
#include "text/alphabet.h"

#include <algorithm>

#include "text/unicode.h"
#include "text/utf8.h"

namespace glimra {

namespace {

constexpr unsigned char kFirstOther = 0x80;

bool isPlainLetter(char32_t c) { return c >= U'a' && c <= U'z'; }

}  // namespace

// With ñ and ö added in that order, ñ gives 0x80 and ö gives 0x81. The limit of 64 letters keeps
// the highest byte at 0x80 + 63 = 0xBF, so the cast loses nothing.
std::optional<unsigned char> Alphabet::byteOf(char32_t letter) const {
    if (isPlainLetter(letter)) return static_cast<unsigned char>(letter);
    const std::size_t at = others_.find(letter);
    if (at == std::u32string::npos) return std::nullopt;
    return static_cast<unsigned char>(kFirstOther + at);
}

bool Alphabet::addLetter(char32_t letter) {
    if (byteOf(letter)) return true;
    if (others_.size() >= kMostOtherLetters) return false;
    others_.push_back(letter);
    return true;
}

bool Alphabet::addLettersOf(std::span<const std::string> words) {
    // New letters wait here until the limit has been checked, so a refusal leaves others_
    // untouched. Sorting this batch alone keeps the bytes of earlier letters.
    std::u32string fresh;
    for (const std::string& word : words) {
        // Most words are a to z alone: their bytes are their letters.
        if (std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            continue;
        }
        const std::optional<std::u32string> letters = decodeUtf8(word);
        // A word that is not UTF-8 adds no letters, and key() gives nullopt for it.
        if (!letters) continue;
        for (const char32_t c : *letters) {
            if (!byteOf(c) && fresh.find(c) == std::u32string::npos) fresh.push_back(c);
        }
    }
    if (others_.size() + fresh.size() > kMostOtherLetters) return false;
    std::sort(fresh.begin(), fresh.end());
    others_ += fresh;
    return true;
}

std::optional<std::string> Alphabet::key(std::string_view word) const {
    std::string out;
    if (word.size() == 5 && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        return std::string(word);
    }
    const std::optional<std::u32string> letters = decodeUtf8(word);
    if (!letters || letters->size() != 5) return std::nullopt;
    for (const char32_t c : *letters) {
        const std::optional<unsigned char> byte = byteOf(c);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::string Alphabet::letterText(char byte) const {
    const auto b = static_cast<unsigned char>(byte);
    if (b < kFirstOther) return std::string(1, byte);
    std::string out;
    // A byte that no letter has been given yields empty text, not a read past the end.
    if (const std::size_t at = b - kFirstOther; at < others_.size()) appendUtf8(out, others_[at]);
    return out;
}

std::string Alphabet::text(std::string_view key) const {
    if (plain()) return std::string(key);
    std::string out;
    for (const char c : key) out += letterText(c);
    return out;
}

std::string Alphabet::upperText(std::string_view key) const {
    std::string out;
    for (const char c : key) {
        const auto b = static_cast<unsigned char>(c);
        if (b < kFirstOther) {
            out += static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
        } else if (const std::size_t at = b - kFirstOther; at < others_.size()) {
            appendUtf8(out, simpleUppercase(others_[at]));
        }
    }
    return out;
}

std::optional<KeyedWords> keyedWords(std::vector<std::string> words) {
    KeyedWords keyed;
    if (!keyed.alphabet.addLettersOf(words)) return std::nullopt;
    keyWords(words, keyed.alphabet);
    keyed.keys = std::move(words);
    return keyed;
}

void keyWords(std::vector<std::string>& words, const Alphabet& alphabet) {
    if (alphabet.plain()) return;
    for (std::string& word : words) {
        if (std::optional<std::string> key = alphabet.key(word)) word = std::move(*key);
    }
}

}  // namespace glimra
