// Whether an opening book serves a search, and the moves it gives one that it serves. A
// book is taken only when it was made for the very search (its key) and every entry of it
// keeps the rules of that game, so that a book edited by hand, its checksum made anew,
// still cannot make the search play a word the game would not take.
#pragma once

#include <string>
#include <vector>

#include "engine/book.h"
#include "engine/gameModel.h"

namespace glimra {

enum class BookFit { fits, otherSearch, damaged };

// otherSearch when `book`'s key is not that of a search of `rule` over `pool` under
// `config`. Otherwise damaged, with `why` naming the first entry at fault, unless the
// opening and every second guess are words of the pool, every second's marks are marks
// the opening gives against three words of it or more, in order, and in hard mode every
// second guess is one hard mode allows after the opening and its marks.
BookFit checkBook(const Book& book, const ClueRule& rule, const WordPool& pool, const SearchConfig& config,
                  std::string& why);

// What a search takes from a book that fits it, as pool indices.
struct BookMoves {
    int opening = -1;              // -1: no book
    std::vector<int> second;       // by code of the opening, -1 for none
    std::vector<int> partSize;     // by code: the secrets the opening leaves under that code
    bool empty() const { return opening < 0; }
};
// checkBook of `book` for `model`'s search, and the book's moves for it in `moves`: empty
// unless the book fits.
BookFit bookMovesFor(const Book& book, const GameModel& model, BookMoves& moves, std::string& why);

}  // namespace glimra
