// The search strategy: narrows the candidates exactly by the clues, then picks the guess
// (from the whole dictionary) with the fewest expected tries left.
#include "solver.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <unordered_set>

#include "prototypes.h"
#include "strategy.h"

namespace glimra {

bool isOpeningClue(const std::string& greyLetters, const std::string& greenPattern,
                   const std::string& yellowPattern) {
    return greyLetters.empty() && greenPattern == "*****" && yellowPattern == "*****";
}

namespace {

unsigned char lowered(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool isLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }

// Five places; a letter where one was typed, '*' for anything else, missing or not.
std::string typedPattern(const std::string& text) {
    std::string pattern = "*****";
    for (std::size_t i = 0; i < 5 && i < text.size(); ++i) {
        const unsigned char c = lowered(text[i]);
        if (isLetter(c)) pattern[i] = static_cast<char>(c);
    }
    return pattern;
}

}  // namespace

TypedClues parseTypedClues(const std::string& greyLetters, const std::string& greenPattern,
                           const std::string& yellowPattern) {
    TypedClues clues;
    clues.green = typedPattern(greenPattern);
    clues.yellow = typedPattern(yellowPattern);
    std::array<int, 256> greens{};
    std::array<int, 256> yellows{};
    for (int i = 0; i < 5; ++i) {
        if (clues.green[i] != '*') ++greens[static_cast<unsigned char>(clues.green[i])];
        if (clues.yellow[i] != '*') ++yellows[static_cast<unsigned char>(clues.yellow[i])];
    }
    for (int c = 0; c < 256; ++c) {
        // The yellows may sum up several guesses, so they only promise one copy.
        clues.minCount[c] = std::max(greens[c], yellows[c] > 0 ? 1 : 0);
    }
    for (char raw : greyLetters) {
        const unsigned char c = lowered(raw);
        if (!isLetter(c)) continue;
        // Grey beside a green or yellow copy: no more copies than the marked ones.
        clues.maxCount[c] = greens[c] + yellows[c];
    }
    return clues;
}

bool fitsTypedClues(const std::string& word, const TypedClues& clues) {
    if (word.size() != 5) return false;
    std::array<int, 256> counts{};
    for (int i = 0; i < 5; ++i) {
        const char c = word[i];
        if (clues.green[i] != '*' && c != clues.green[i]) return false;
        if (clues.yellow[i] != '*' && c == clues.yellow[i]) return false;
        ++counts[static_cast<unsigned char>(c)];
    }
    for (int c = 0; c < 256; ++c) {
        if (counts[c] < clues.minCount[c] || counts[c] > clues.maxCount[c]) return false;
    }
    return true;
}

namespace {

// What the strategy remembers between calls: the dictionary a game started with, whose
// words are the guesses, and the solver built over it with its cache of solved sets.
struct Memory {
    std::vector<std::string> dictionary;
    std::unique_ptr<Solver> solver;
    std::vector<int> everything;  // the candidate set of the whole dictionary
};

Memory& memory() {
    static Memory m;
    return m;
}

// The solver works on the distinct five-byte words; anything else is only ever narrowed.
void adopt(const std::vector<std::string>& dictionary) {
    Memory& m = memory();
    if (m.solver && m.dictionary == dictionary) return;
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;
    for (const std::string& w : dictionary) {
        if (w.size() == 5 && seen.insert(w).second) words.push_back(w);
    }
    m.dictionary = dictionary;
    m.solver = std::make_unique<Solver>(std::move(words));
    m.everything.resize(m.solver->pool().size());
    for (std::size_t i = 0; i < m.everything.size(); ++i) m.everything[i] = static_cast<int>(i);
}

bool sameClues(const std::string& guess, const std::string& secret, const std::string& grey,
               const std::string& green, const std::string& yellow) {
    return getGreyLetters(guess, secret, "", false) == grey &&
           getGreenPattern(guess, secret, "", false) == green && getYellowPattern(guess, secret) == yellow;
}

// Keeps exactly the words whose clues against `guess` are the ones received. Words with
// one clue code share the three strings, so each code is checked once by the clue functions.
void narrowByGuess(const std::vector<std::string>& in, std::vector<std::string>& out,
                   const std::string& guess, const std::string& grey, const std::string& green,
                   const std::string& yellow) {
    const Memory& m = memory();
    const Solver* solver = m.solver.get();
    const std::optional<int> g = solver ? solver->indexOf(guess) : std::nullopt;
    // The list a game starts with is the dictionary itself: its places are its indices.
    const bool whole = g && in.size() == m.dictionary.size() && in == m.dictionary &&
                       m.dictionary.size() == solver->pool().size();
    std::array<signed char, kFeedbackCount> verdict;
    verdict.fill(-1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const std::string& word = in[i];
        const std::optional<int> s = whole ? std::optional<int>(static_cast<int>(i))
                                     : g   ? solver->indexOf(word)
                                           : std::nullopt;
        bool keep = false;
        if (s) {
            signed char& v = verdict[solver->code(*g, *s)];
            if (v < 0) v = sameClues(guess, word, grey, green, yellow) ? 1 : 0;
            keep = v == 1;
        } else {
            keep = sameClues(guess, word, grey, green, yellow);
        }
        if (keep) out.push_back(word);
    }
}

}  // namespace

}  // namespace glimra

std::string nextGuess(std::vector<std::string> dictionaryIn, std::vector<std::string>& dictionaryOut,
                      std::string lastGuess, std::string greyLetters, std::string greenPattern,
                      std::string yellowPattern, int /*triesSoFar*/, bool silent) {
    using namespace glimra;
    dictionaryOut.clear();
    const bool opening = isOpeningClue(greyLetters, greenPattern, yellowPattern);
    if (opening || lastGuess.empty()) {
        // A game starts here, or a player asks from the real game: the guesses are this list.
        if (!dictionaryIn.empty()) adopt(dictionaryIn);
        if (opening) {
            dictionaryOut = dictionaryIn;
        } else {
            const TypedClues clues = parseTypedClues(greyLetters, greenPattern, yellowPattern);
            for (const std::string& word : dictionaryIn) {
                if (fitsTypedClues(word, clues)) dictionaryOut.push_back(word);
            }
        }
    } else {
        narrowByGuess(dictionaryIn, dictionaryOut, lastGuess, greyLetters, greenPattern, yellowPattern);
    }

    Memory& m = memory();
    // The candidates as solver indices. A list from outside the remembered dictionary
    // becomes the dictionary.
    std::vector<int> set;
    if (!dictionaryOut.empty()) {
        if (!m.solver) adopt(dictionaryIn);
        if (dictionaryOut.size() == m.dictionary.size() && dictionaryOut == m.dictionary) {
            set = m.everything;
        } else {
            bool known = true;
            for (const std::string& word : dictionaryOut) {
                const std::optional<int> i = m.solver->indexOf(word);
                if (!i) {
                    known = false;
                    break;
                }
                set.push_back(*i);
            }
            if (!known) {
                adopt(dictionaryIn);
                set.clear();
                for (const std::string& word : dictionaryOut) {
                    if (const std::optional<int> i = m.solver->indexOf(word)) set.push_back(*i);
                }
            }
            std::sort(set.begin(), set.end());
            set.erase(std::unique(set.begin(), set.end()), set.end());
        }
    }

    std::string guess;
    Solver::Choice choice;
    if (!set.empty()) {
        choice = m.solver->choose(set);
        guess = m.solver->pool()[static_cast<std::size_t>(choice.guess)];
    } else if (!dictionaryOut.empty()) {
        guess = dictionaryOut.front();  // no five-byte word among them to reason with
    }

    if (!silent) {
        std::cout << dictionaryOut.size()
                  << (dictionaryOut.size() == 1 ? " candidate remains. " : " candidates remain. ");
        printWords(dictionaryOut, 4);
        if (!guess.empty()) {
            std::ostringstream line;
            line << "Guessing \"" << guess << "\"";
            if (dictionaryOut.size() == 1 && dictionaryOut.front() == guess) {
                line << ", the one candidate left.";
            } else {
                // Averaged over the candidates, a hit counting as none left.
                line << ": about " << std::fixed << std::setprecision(1) << choice.expectedLeft
                     << " candidates expected to remain after it, at most " << choice.worstLeft << ".";
            }
            std::cout << line.str() << std::endl;
        }
    }
    return guess;
}
