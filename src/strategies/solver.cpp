// glimra_program: glimra-solver EXACT_NARROWING
//
// The search strategy: narrows the candidates exactly by the clue functions, then picks
// the guess (from the whole dictionary) with the fewest expected tries left.
#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <utility>

#include "harness/constants.h"
#include "harness/environment.h"
#include "harness/readFile.h"
#include "harness/strategy.h"
#include "engine/search.h"
#include "rules/text.h"
#include "strategies/candidateLists.h"
#include "strategies/typedClues.h"

namespace {

using glimra::CandidateLists;
using glimra::Listed;
using glimra::Search;
using glimra::SearchEvent;
using Words = std::vector<std::string>;

// What the strategy remembers between calls: the search over the dictionary a game started
// with, whose words are the guesses, the lists handed out, and the choice for the whole
// dictionary, made once: every game starts with it.
struct Solver {
    std::unique_ptr<Search> search;
    CandidateLists lists;
    std::optional<Search::Choice> opening;
};

Solver& solver() {
    static Solver s;
    return s;
}

// The opening book beside the dictionary read, taken when it was made for these words; one
// that cannot be read or is damaged is left aside with one line on standard error, said once.
constexpr const char* kBookFile = "book-solver.txt";

void takeBook(Search& search) {
    static bool told = false;
    std::error_code error;
    if (!std::filesystem::exists(kBookFile, error)) return;
    std::string text;
    glimra::Book book;
    std::string why;
    if (glimra::readWholeFile(kBookFile, glimra::kBookByteLimit, "an opening book", text, why) &&
        glimra::readBook(text, book, why) && search.useBook(book, why) != glimra::BookFit::damaged) {
        return;
    }
    if (!std::exchange(told, true)) {
        std::cerr << "glimra-solver: " << kBookFile << ": " << why << "; the book is not used" << std::endl;
    }
}

// The search works on the distinct five-byte words; anything else is only ever narrowed.
void adopt(Solver& s, const Words& dictionary) {
    if (s.search && s.lists.isDictionary(dictionary)) return;
    Words words;
    for (const std::string& w : dictionary) {
        if (w.size() == glimra::kWordLength) words.push_back(w);
    }
    words = glimra::distinctWords(std::move(words));
    // What the old dictionary held goes before the new search is built.
    s.search.reset();
    s.lists = CandidateLists{};
    s.opening.reset();
    glimra::SearchConfig config;
    config.threads = glimra::threadsSetting();
    s.search = std::make_unique<Search>(glimra::kClueFunctionsRule, std::move(words), config);
    s.lists.adopt(dictionary, *s.search);
    takeBook(*s.search);
}

// The candidates `out` after the clues, and what is known of them.
struct Candidates {
    Listed index;          // pool index of each word of out, -1 for none
    bool indexed = false;  // index is filled
    std::uint64_t id = 0;  // which list out is, when narrowed by a guess
    bool whole = false;    // out is the whole dictionary adopted, in its order
};

Candidates narrowCandidates(Solver& s, Words& in, Words& out, const glimra::GuessClues& clues) {
    Candidates c;
    const bool opening = glimra::isOpeningClue(clues.grey, clues.green, clues.yellow);
    if (!opening && !clues.guess.empty()) {
        c.id = s.lists.narrow(in, out, c.index, clues);
        c.indexed = true;
        return c;
    }
    // A game starts here, or a player asks from the real game: the guesses are this list.
    const bool known = !in.empty();
    if (known) adopt(s, in);  // after which the dictionary adopted is this list
    if (opening) {
        out.swap(in);  // nothing is narrowed; the input is not needed again
        c.whole = known && s.lists.dictionaryIsPool();
        return c;
    }
    const glimra::TypedClues typed = glimra::parseTypedClues(clues.grey, clues.green, clues.yellow);
    for (const std::string& word : in) {
        if (glimra::fitsTypedClues(word, typed)) out.push_back(word);
    }
    return c;
}

// The candidates as pool indices, sorted and distinct: a list already held, or `store`. A
// list from outside the dictionary adopted becomes the dictionary.
const std::vector<int>& candidateSet(Solver& s, const Words& in, const Words& out, Candidates& c,
                                     std::vector<int>& store) {
    if (c.whole) return s.lists.everything();
    if (out.empty()) return store;
    if (!s.search) adopt(s, in);
    if (!c.indexed) c.index = s.lists.indicesOf(out);
    if (!c.index.complete) {
        adopt(s, in.empty() ? out : in);
        c.index = s.lists.indicesOf(out);
    }
    if (c.index.ascending) return *c.index.index;
    for (int i : *c.index.index) {
        if (i >= 0) store.push_back(i);
    }
    if (!std::is_sorted(store.begin(), store.end())) std::sort(store.begin(), store.end());
    store.erase(std::unique(store.begin(), store.end()), store.end());
    return store;
}

Search::Choice choose(Solver& s, const std::vector<int>& set, int triesSoFar) {
    const bool everything = set.size() == s.lists.everything().size();  // sets are sorted and distinct
    if (everything && s.opening) return *s.opening;
    const Search::Choice choice = s.search->choose(set, std::max(0, triesSoFar - 1));  // the guesses made so far
    if (everything) s.opening = choice;
    return choice;
}

// The line that says what a budget changed about how the search chose; "" for nothing.
const char* eventLine(SearchEvent event) {
    switch (event) {
        case SearchEvent::None:
            return "";
        case SearchEvent::WorkBudgetReached:
            return "The search reached its work budget: some of its lookahead was estimated.";
        case SearchEvent::CacheEmptied:
            return "The search's memory budget is full: its cache of solved sets was emptied.";
        case SearchEvent::NoRoomForTable:
            return "The search's memory budget has no room for a clue table: this choice is the best "
                   "one-step score.";
        case SearchEvent::TooLargeForEstimate:
            return "The word list is too large for the two-step estimate here: this choice is the best "
                   "one-step score.";
    }
    return "";
}

void explain(Solver& s, const Words& out, const std::string& guess, const Search::Choice& choice) {
    if (const char* said = eventLine(s.search ? s.search->takeEvent() : SearchEvent::None); *said != '\0') {
        std::cout << said << std::endl;
    }
    std::cout << out.size() << (out.size() == 1 ? " candidate remains. " : " candidates remain. ");
    printWords(out, 4);
    if (guess.empty()) return;
    std::ostringstream line;
    line << "Guessing \"" << guess << "\"";
    if (out.size() == 1 && out.front() == guess) {
        line << ", the one candidate left.";
    } else {
        // Averaged over the candidates, a hit counting as none left.
        line << ": about " << std::fixed << std::setprecision(1) << choice.expectedLeft
             << " candidates expected to remain after it, at most " << choice.worstLeft << ".";
    }
    std::cout << line.str() << std::endl;
}

std::string chooseGuess(Words& in, Words& out, const glimra::GuessClues& clues, int triesSoFar, bool silent) {
    Solver& s = solver();
    Candidates c = narrowCandidates(s, in, out, clues);
    std::vector<int> store;
    const std::vector<int>& set = candidateSet(s, in, out, c, store);
    if (c.whole) {
        s.lists.forgetHandedOut();  // the whole dictionary is recognised as such
    } else {
        s.lists.handOut(out, c.index, c.id);
    }
    std::string guess;
    Search::Choice choice;
    if (!set.empty()) {
        choice = choose(s, set, triesSoFar);
        guess = s.search->pool().word(choice.guess);
    } else if (!out.empty()) {
        guess = out.front();  // no five-byte word among them to reason with
    }
    if (!silent) explain(s, out, guess, choice);
    return guess;
}

}  // namespace

std::string nextGuess(std::vector<std::string> dictionaryIn, std::vector<std::string>& dictionaryOut,
                      std::string lastGuess, std::string greyLetters, std::string greenPattern,
                      std::string yellowPattern, int triesSoFar, bool silent) {
    dictionaryOut.clear();
    try {
        return chooseGuess(dictionaryIn, dictionaryOut, {lastGuess, greyLetters, greenPattern, yellowPattern},
                           triesSoFar, silent);
    } catch (const std::bad_alloc&) {
        // Everything the search holds is let go; the caller gets no word and goes on.
        solver() = {};
        std::cerr << "glimra-solver: out of memory: the search could not choose a word" << std::endl;
        return "";
    }
}
