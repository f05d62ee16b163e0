// The counted colours against a slow reference, and which typed marks no secret can give.
#include "rules/marks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "reference.h"

namespace {

using glimra::ClueCode;
using glimra::impossibleMarks;
using glimra::kCountedColoursRule;
using glimra::marksText;
using glimra::testing::referenceMarks;

// Every five-letter string over `letters`.
std::vector<std::string> allWords(const std::string& letters) {
    std::vector<std::string> words{""};
    for (int place = 0; place < 5; ++place) {
        std::vector<std::string> longer;
        for (const std::string& w : words) {
            for (char c : letters) longer.push_back(w + c);
        }
        words = std::move(longer);
    }
    return words;
}

struct ColourCase {
    std::string guess, secret, marks;
};

TEST(CountedColours, RepeatedLettersAgreeWithTheWrittenMarksAndTheReference) {
    const std::vector<ColourCase> cases = {
        {"speed", "abide", "..y.y"},  // one e in the secret: the second e is grey
        {"speed", "erase", "y.yy."},  // two e's in the secret: both yellow
        {"eerie", "there", "y.y.g"},  // the green e takes its copy before the yellows
        {"llama", "lolly", "gy..."}, {"lolly", "llama", "g.y.."},  // the later l finds no copy left
        {"sassy", "asses", "yygy."}, {"abbey", "babes", "yygg."},
        {"aaaaa", "banal", ".g.g."},  // greens use up every a of the secret
        {"geese", "eerie", ".gy.g"}, {"mamma", "maxim", "ggy.."},
        {"crane", "crane", "ggggg"},
    };
    for (const ColourCase& c : cases) {
        EXPECT_EQ(marksText(kCountedColoursRule.code(c.guess, c.secret)), c.marks)
            << c.guess << " vs " << c.secret;
        EXPECT_EQ(referenceMarks(c.guess, c.secret), c.marks) << c.guess << " vs " << c.secret;
    }
}

// Three letters give every way copies can repeat in a word.
TEST(CountedColours, RuleEqualsTheReferenceForEveryPairOverThreeLetters) {
    const std::vector<std::string> words = allWords("abc");
    for (const std::string& guess : words) {
        for (const std::string& secret : words) {
            ASSERT_EQ(marksText(kCountedColoursRule.code(guess, secret)), referenceMarks(guess, secret))
                << guess << " vs " << secret;
        }
    }
}

bool hasUnknownColour(ClueCode marks) {
    for (unsigned i = 0; i < 5; ++i) {
        if (glimra::placeState(marks, i) == 3) return true;
    }
    return false;
}

// A pattern is possible for a word when some secret gives it; letters the word lacks all
// act alike, so secrets over the word's letters and one more cover every case. Every code
// is tried, those with the unknown fourth state too.
TEST(ImpossibleMarks, RefusesExactlyThePatternsNoSecretGives) {
    for (const std::string& word : allWords("abc")) {
        std::set<std::string> given;
        for (const std::string& secret : allWords("abcd")) given.insert(referenceMarks(word, secret));
        for (unsigned code = 0; code < glimra::kCodeCount; ++code) {
            const auto marks = static_cast<ClueCode>(code);
            const bool possible = !hasUnknownColour(marks) && given.count(marksText(marks)) == 1;
            EXPECT_EQ(impossibleMarks(word, marks).empty(), possible)
                << word << " " << code << " " << marksText(marks) << ": " << impossibleMarks(word, marks);
        }
    }
}

// The marks written g, y and '.', as the code.
ClueCode codeOf(const std::string& marks) {
    unsigned code = 0;
    for (unsigned i = 0; i < 5; ++i) code |= (marks[i] == 'g' ? 1u : marks[i] == 'y' ? 2u : 0u) << (2 * i);
    return static_cast<ClueCode>(code);
}

TEST(ImpossibleMarks, SaysWhyNoSecretGivesTheMarks) {
    struct Case {
        std::string word;
        ClueCode marks;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"speed", codeOf("...y."), "the 3rd letter e is grey but a later e is yellow"},
        {"sassy", codeOf("y.y.."), ""},  // two yellow s, then the grey one
        {"sassy", codeOf(".y.yg"), "the 1st letter s is grey but a later s is yellow"},
        {"aaaab", codeOf("yyyy."), "no secret has room for the yellow a"},
        {"aabcd", codeOf("yyyyy"), ""},  // as against dcaab: the letters share the places out
        {"crane", static_cast<ClueCode>(3), "the marks hold an unknown colour"},
        {"cran", codeOf("....."), "the word is not five letters long"},
    };
    for (const Case& c : cases) {
        const std::string why = impossibleMarks(c.word, c.marks);
        if (c.why.empty()) {
            EXPECT_EQ(why, "") << c.word << " " << marksText(c.marks);
        } else {
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.word << " " << marksText(c.marks) << ": " << why;
        }
    }
}

}  // namespace
