// The opening book: a dictionary's first guess and the second guess after every marks
// pattern of it, found once by a deeper search than a game's start allows (several tens of
// openings, each played out to the end) and kept in a small text file. For a long list the
// book goes on below the second guess: the guess of every later set of kLaterPart words or
// more, as a search wider than a game's found it (kWideBookWords). A book holds the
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
    // A guess after the second: the marks of every try so far, the opening's first (two or
    // more), and the guess the book plays there. Sorted by marks; normal mode only.
    struct Later {
        std::vector<ClueCode> marks;
        std::string word;
    };
    std::vector<Later> later;
};

// Lists of this many words or more get a book that goes on below the second guess, made by a
// search that searches every set at kWideWidth guesses with no work budget to speak of: a
// game's search, narrower, plays such lists up to half a percent worse below the second
// guess than that one (measured on the Norwegian, Ukrainian and Polish lists). The making
// then takes minutes on every core: smaller lists, a player's own among them, keep the
// book of two guesses, made within a minute.
inline constexpr std::size_t kWideBookWords = 11'000;
inline constexpr int kWideWidth = 20;
// The later sets the book keeps a guess for: smaller ones are the game's search's.
inline constexpr std::size_t kLaterPart = 3;
// The most tries a later entry follows (its marks).
inline constexpr std::size_t kLaterDepth = 6;

// A book's text holds at most a second guess for each of the kCodeCount marks, 19 bytes
// a line, and a few lines of key: under 20 KB; with later guesses, some 30 bytes for every
// few words of the list. A text larger than this is no book.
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
// As makeBook, but a normal-mode book of unweighted words (for a list of kWideBookWords words
// or more) is made as a book that goes on: the first pass's best openings and the best by
// one-step score played out again by the wide search (SearchConfig::wideWidth), the best
// kept with its guess at every later set. Minutes on every core for such a list.
Book makeWideBook(const ClueRule& rule, std::span<const std::string> words, SearchConfig config, int width,
                  const std::function<void(int, int)>& progress = {}, const std::atomic<bool>* abandon = nullptr);

}  // namespace glimra
