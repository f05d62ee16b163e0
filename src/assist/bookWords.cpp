/*
 * Translates a book between text and keys by copying it and passing the opening, the second words
 * and the later words through one function. The other fields are copied as they are, and with a
 * plain alphabet the whole book is.
 */
#include "assist/bookWords.h"

#include <optional>

namespace glimra {

namespace {

template <class Turn>
Book turned(const Book& book, Turn turn) {
    Book out = book;
    out.opening = turn(book.opening);
    for (Book::Second& second : out.seconds) second.word = turn(second.word);
    for (Book::Later& later : out.later) later.word = turn(later.word);
    return out;
}

}  // namespace

Book keyedBook(const Book& book, const Alphabet& alphabet) {
    if (alphabet.plain()) return book;
    return turned(book, [&alphabet](const std::string& word) { return alphabet.key(word).value_or(word); });
}

Book textBook(const Book& book, const Alphabet& alphabet) {
    if (alphabet.plain()) return book;
    return turned(book, [&alphabet](const std::string& word) { return alphabet.text(word); });
}

}  // namespace glimra
