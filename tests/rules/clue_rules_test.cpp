// The clue rules' vector code paths (a row of secrets, a column of guesses) against the
// plain code of a pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/wordPool.h"
#include "harness/prototypes.h"
#include "rules/clueCode.h"

namespace {

using glimra::ClueCode;
using glimra::ClueRule;
using Words = std::vector<std::string>;

const Words& dictionary() {
    static const Words words = readDictionary(GLIMRA_DICTIONARY);
    return words;
}

// Every word over three letters (all the ways a letter can repeat), a slice of the
// dictionary, and words of bytes no dictionary of letters has.
Words mixedWords() {
    Words words;
    for (char a : std::string("abc"))
        for (char b : std::string("abc"))
            for (char c : std::string("abc"))
                for (char d : std::string("abc"))
                    for (char e : std::string("abc")) words.push_back({a, b, c, d, e});
    for (std::size_t i = 0; i < dictionary().size(); i += 23) words.push_back(dictionary()[i]);
    std::mt19937 random(5);
    for (int i = 0; i < 60; ++i) {
        std::string w(5, ' ');
        for (char& c : w) c = static_cast<char>(random() % 4 == 0 ? 'a' + random() % 3 : random() % 256);
        words.push_back(w);
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

TEST(ClueRules, RowsAndColumnsGiveThePairCodes) {
    const glimra::WordPool pool(mixedWords());
    const std::size_t n = pool.size();
    for (const ClueRule* rule : {&glimra::kClueFunctionsRule, &glimra::kCountedColoursRule}) {
        std::vector<ClueCode> row(n), column(n);
        for (int w = 0; w < static_cast<int>(n); ++w) {
            rule->row(pool.letters(w), pool.columns(), row.data());
            rule->column(pool.letters(w), pool.columns(), column.data());
            for (int o = 0; o < static_cast<int>(n); ++o) {
                ASSERT_EQ(row[static_cast<std::size_t>(o)], rule->code(pool.word(w), pool.word(o)))
                    << rule->name << ": guess " << pool.word(w) << " secret " << pool.word(o);
                ASSERT_EQ(column[static_cast<std::size_t>(o)], rule->code(pool.word(o), pool.word(w)))
                    << rule->name << ": guess " << pool.word(o) << " secret " << pool.word(w);
            }
        }
    }
}

}  // namespace
