// The counted colours as glimra-assist reads them: typed marks against the rule's codes,
// the rule against a slow reference, which marks no secret can give, and the line parser.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "assist/line.h"
#include "reference.h"

namespace {

using glimra::AssistCommand;
using glimra::AssistLine;
using glimra::ClueCode;
using glimra::kCountedColoursRule;
using glimra::parseAssistLine;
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

TEST(CountedColours, RepeatedLettersAgreeWithTypedMarksAndTheReference) {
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
        const AssistLine line = parseAssistLine(c.marks);
        ASSERT_EQ(line.kind, AssistLine::Kind::Feedback) << c.marks;
        EXPECT_EQ(kCountedColoursRule.code(c.guess, c.secret), line.marks) << c.guess << " vs " << c.secret;
        EXPECT_EQ(referenceMarks(c.guess, c.secret), c.marks) << c.guess << " vs " << c.secret;
    }
}

// Three letters give every way copies can repeat in a word.
TEST(CountedColours, RuleEqualsTheReferenceForEveryPairOverThreeLetters) {
    const std::vector<std::string> words = allWords("abc");
    for (const std::string& guess : words) {
        for (const std::string& secret : words) {
            ASSERT_EQ(glimra::marksText(kCountedColoursRule.code(guess, secret)),
                      referenceMarks(guess, secret))
                << guess << " vs " << secret;
        }
    }
}

// A pattern is possible for a word when some secret gives it; letters the word lacks all
// act alike, so secrets over the word's letters and one more cover every case.
TEST(ImpossibleMarks, RefusesExactlyThePatternsNoSecretGives) {
    const std::vector<std::string> patterns = allWords("gy.");
    for (const std::string& word : allWords("abc")) {
        std::set<std::string> given;
        for (const std::string& secret : allWords("abcd")) given.insert(referenceMarks(word, secret));
        for (const std::string& pattern : patterns) {
            const ClueCode marks = parseAssistLine(pattern).marks;
            EXPECT_EQ(glimra::impossibleMarks(word, marks).empty(), given.count(pattern) == 1)
                << word << " " << pattern << ": " << glimra::impossibleMarks(word, marks);
        }
    }
}

struct LineCase {
    std::string text;
    AssistLine::Kind kind;
    std::string word = "";
    std::string marks = "";     // for Feedback, as g y .
    std::string errorHas = "";  // for Error, a part of the message
    AssistCommand command = AssistCommand::Help;
};

TEST(AssistLineParser, ReadsBlanksCommandsPatternsAndSaysWhatIsWrong) {
    using K = AssistLine::Kind;
    const std::vector<LineCase> cases = {
        {"", K::Blank},
        {" \t \r", K::Blank},
        {"undo", K::Command, "", "", "", AssistCommand::Undo},
        {" NEW ", K::Command, "", "", "", AssistCommand::New},
        {"List", K::Command, "", "", "", AssistCommand::List},
        {"help", K::Command, "", "", "", AssistCommand::Help},
        {"quit\r", K::Command, "", "", "", AssistCommand::Quit},
        {"gy.-x", K::Feedback, "", "gy..."},
        {"GYBXg", K::Feedback, "", "gy..g"},
        {"21010", K::Feedback, "", "gy.y."},
        {"  Crane   .y.G.  ", K::Feedback, "crane", ".y.g."},
        {"gyq..", K::Error, "", "", "is no command and no pattern"},
        {"gy..", K::Error, "", "", "is no command and no pattern"},
        {"crane", K::Error, "", "", "has no marks"},
        {"cranes g....", K::Error, "", "", "is not a five-letter word"},
        {"cr4ne g....", K::Error, "", "", "is not a five-letter word"},
        {"crane g...", K::Error, "", "", "\"g...\" is not a pattern"},
        {"g.... crane", K::Error, "", "", "the word goes first: type crane g...."},
        {"crane g.... extra", K::Error, "", "", "too much on one line"},
    };
    for (const LineCase& c : cases) {
        const AssistLine line = parseAssistLine(c.text);
        ASSERT_EQ(line.kind, c.kind) << '"' << c.text << "\" " << line.error;
        if (c.kind == K::Feedback) {
            EXPECT_EQ(line.word, c.word) << c.text;
            EXPECT_EQ(glimra::marksText(line.marks), c.marks) << c.text;
        }
        if (c.kind == K::Command) {
            EXPECT_EQ(line.command, c.command) << c.text;
        }
        if (c.kind == K::Error) {
            EXPECT_NE(line.error.find(c.errorHas), std::string::npos) << line.error;
        }
    }
}

}  // namespace
