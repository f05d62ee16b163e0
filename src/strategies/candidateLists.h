// The candidate lists glimra-solver hands out. The strategy interface passes lists by value,
// so each call gets back, as words, a list it made itself: recognising it spares a lookup
// of every word, and a list already narrowed by the same guess and clues is narrowed again
// from the places kept the first time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/search.h"
#include "rules/wordLists.h"

namespace glimra {

// The pool indices of a list's words (-1 for a word not in the pool), shared between the
// lists remembered, and what is known of them.
struct Listed {
    std::shared_ptr<const std::vector<int>> index = std::make_shared<const std::vector<int>>();
    bool complete = true;   // every word is in the pool
    bool ascending = true;  // complete and strictly ascending: the list is a candidate set
};

// A guess and the three clue strings it got.
struct GuessClues {
    const std::string& guess;
    const std::string& grey;
    const std::string& green;
    const std::string& yellow;
};

class CandidateLists {
  public:
    // Starts over from `dictionary`, whose distinct five-byte words are the pool of `search`;
    // every list remembered is forgotten. `search` is read until the next adopt.
    void adopt(const std::vector<std::string>& dictionary, const Search& search);
    // Whether `words` is the dictionary adopted, word for word.
    bool isDictionary(const std::vector<std::string>& words) const;
    // Whether the dictionary adopted is the pool itself: five-byte words, none twice.
    bool dictionaryIsPool() const;
    // The candidate set of the whole pool.
    const std::vector<int>& everything() const { return everything_; }

    // The pool index of each of `words`.
    Listed indicesOf(const std::vector<std::string>& words) const;
    // Fills `out` (empty) with exactly the words of `in` whose clues against the guess are
    // `clues`, and `outIndex` with their pool indices; returns the number of the list made.
    // `in` may be left empty. Works, by the clue functions alone, before any adopt.
    std::uint64_t narrow(std::vector<std::string>& in, std::vector<std::string>& out, Listed& outIndex,
                         const GuessClues& clues);

    // Remembers `words`, whose pool indices are `index`, as the list handed out, to be
    // recognised when it comes back; `id` is the number narrow gave it, 0 for none. The
    // whole pool is recognised as the dictionary and needs no remembering.
    void handOut(const std::vector<std::string>& words, const Listed& index, std::uint64_t id);
    void forgetHandedOut();

  private:
    // A list narrowed by a guess and its clues.
    struct Narrowed {
        std::vector<int> at;  // the kept words' places in the list narrowed
        Listed index;         // their pool indices
        std::uint64_t id;
    };
    // An input list's pool indices and, when it is a list remembered, its number.
    struct Recognised {
        const std::vector<int>* index = nullptr;  // nullptr: no pool to look words up in
        std::optional<std::uint64_t> id;
    };

    void lookUp(const std::vector<std::string>& words, std::vector<int>& index) const;
    bool isHandedOut(const std::vector<std::string>& words) const;
    Recognised recognise(const std::vector<std::string>& words, std::vector<int>& looked) const;
    std::optional<std::uint64_t> narrowHandedBack(std::vector<std::string>& in, std::vector<std::string>& out,
                                                  Listed& outIndex, const GuessClues& clues);
    template <class Expected>
    std::optional<std::uint64_t> narrowAsBefore(std::uint64_t id, Expected expected, std::vector<std::string>& in,
                                                std::vector<std::string>& out, Listed& outIndex,
                                                const GuessClues& clues);
    Listed keepMatching(const std::vector<std::string>& in, const std::vector<int>* inIndex, const GuessClues& clues,
                        std::vector<std::string>& out, std::vector<int>& at) const;
    void remember(std::string key, std::vector<int> at, const Listed& index, std::uint64_t id);

    const Search* search_ = nullptr;
    std::vector<std::string> dictionary_;
    PackedWords packed_;             // the dictionary's letters, when all its words have five
    std::vector<int> everything_;    // the candidate set of the whole pool
    // The list handed out last. Its words are kept only when some are not in the pool; the
    // pool's words stand for the rest. Number 0 is the whole dictionary, and every other
    // list gets a number of its own the first time it is made.
    bool hasHandedOut_ = false;
    Listed handedOutIndex_;
    std::vector<std::string> handedOut_;
    std::uint64_t handedOutId_ = 0;
    std::uint64_t nextId_ = 1;
    // Lists narrowed, by the number of the list narrowed, the guess and the clues: the games
    // of a batch walk one tree, so each of its lists is narrowed the same way again and
    // again, and a large one costs a code for every word each time.
    std::unordered_map<std::string, Narrowed> narrowed_;
    std::size_t narrowedInts_ = 0;
};

}  // namespace glimra
