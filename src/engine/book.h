// The opening book: a dictionary's first guess and the second guess after every marks
// pattern of it, found once by a deeper search than a game's start allows (several tens of
// openings, each played out to the end) and kept in a small text file. A book holds the
// key of what it was made for (the words, the clue rule, the mode and the knobs); a search
// takes a book only when the key is its own and every entry keeps the rules of its game
// (engine/bookFit.h), so a book never changes a choice but for the choice its making
// found for that very game.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gameModel.h"

namespace glimra {

struct BookKey {
    std::uint64_t words = 0;  // a hash of the words, in pool order
    std::size_t count = 0;    // how many
    std::string rule;         // the clue rule's name
    int tryLimit = 0;
    bool hard = false;
    std::uint64_t knobs = 0;  // a hash of every knob of strength
    std::uint64_t weights = 0;  // a hash of the words' weights; 0 when they weigh alike
    bool operator==(const BookKey&) const = default;
};

BookKey bookKeyOf(const ClueRule& rule, const WordPool& pool, const SearchConfig& config);

struct Book {
    BookKey key;
    std::string opening;
    long long tries = 0;     // every secret played out from the opening, as the making found
    long long overLimit = 0; // of those games, the ones past the try limit
    struct Second {
        ClueCode marks;
        std::string word;
    };
    std::vector<Second> seconds;  // by marks, ascending; a part of one or two needs none
};

// A book's text holds at most a second guess for each of the kCodeCount marks, 19 bytes
// a line, and a few lines of key: under 20 KB. A text larger than this is no book.
inline constexpr std::size_t kBookByteLimit = std::size_t{1} << 20;  // 1 MiB

// The text of a book, and a book from its text. The text ends in a line "checksum HEX"
// over every byte before it, so that an edit anywhere is found: on such damage, or any
// other reason the text is not a book, false with `why` set ("damaged: ...").
void writeBook(std::ostream& out, const Book& book);
bool readBook(std::string_view text, Book& book, std::string& why);
// The checksum of the lines of a book before its checksum line, as written there.
std::string bookChecksum(std::string_view contents);
// A second guess's marks as its line writes them, one digit a place.
std::string bookMarksText(ClueCode marks);

// How many openings by one-step score a book's making plays out, beside the search's own.
inline constexpr int kBookOpenings = 60;

// Makes the book of `words` under `rule` and `config`: the best `width` openings by
// one-step score, the search's own opening and, in hard mode, the finalists of its
// playouts, each played out with the search's choices under a raised work budget; the
// best (fewest games past the try limit, then fewest tries) is kept with its second
// guesses. `progress(done, total)` is called after each opening, from any thread. Once
// `*abandon` is set the making stops as soon as it can and returns a book with no opening.
Book makeBook(const ClueRule& rule, std::span<const std::string> words, SearchConfig config, int width,
              const std::function<void(int, int)>& progress = {}, const std::atomic<bool>* abandon = nullptr);

}  // namespace glimra
