// A book's words as its file writes them (UTF-8 text) and as the search takes them (the
// keys of an alphabet, engine words of five bytes).
#pragma once

#include "engine/book.h"
#include "text/alphabet.h"

namespace glimra {

// The book with every word turned into its key; a word of letters the alphabet does not
// hold is kept as it is, and so matches no word of the list.
Book keyedBook(const Book& book, const Alphabet& alphabet);
// The book with every key turned into its text.
Book textBook(const Book& book, const Alphabet& alphabet);

}  // namespace glimra
