// Whether an opening book serves a search, and the moves it gives one that it serves. A
// book is taken only when it was made for the very search (its key) and every entry of it
// keeps the rules of that game, so that a book edited by hand, its checksum made anew,
// still cannot make the search play a word the game would not take.
#pragma once

#include <cstdint>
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
// second guess is one hard mode allows after the opening and its marks; and every later
// guess is a word of the pool whose marks follow the book's own guesses, from the opening on,
// to three words or more (in a normal-mode book only).
BookFit checkBook(const Book& book, const ClueRule& rule, const WordPool& pool, const SearchConfig& config,
                  std::string& why);

// A book's later guesses are found by the marks of every try so far, folded into one
// number: each try's marks one digit of base kCodeCount + 1, none of them zero (at most
// kLaterDepth of them fit).
inline std::uint64_t extendedPath(std::uint64_t path, ClueCode marks) { return path * (kCodeCount + 1) + marks + 1; }

// What a search takes from a book that fits it, as pool indices.
struct BookMoves {
    int opening = -1;              // -1: no book
    std::vector<int> second;       // by code of the opening, -1 for none
    std::vector<int> partSize;     // by code: the secrets the opening leaves under that code
    struct Later {
        std::uint64_t path = 0;  // the marks that lead to it (extendedPath)
        int guess = -1;
        int size = 0;            // the secrets left there
    };
    std::vector<Later> later;      // by path, ascending
    bool empty() const { return opening < 0; }
    // The later guess at `path`, or nullptr.
    const Later* laterAt(std::uint64_t path) const;
};
// checkBook of `book` for `model`'s search, and the book's moves for it in `moves`: empty
// unless the book fits.
BookFit bookMovesFor(const Book& book, const GameModel& model, BookMoves& moves, std::string& why);

}  // namespace glimra
