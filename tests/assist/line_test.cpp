// The line parser of glimra-assist: blanks, commands, patterns and what is wrong with a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/line.h"
#include "rules/marks.h"

namespace {

using glimra::AssistCommand;
using glimra::AssistLine;
using glimra::parseAssistLine;

// One row: a line as typed and what the parser should make of it. Fields its kind does not use
// keep their defaults and go unchecked.
struct LineCase {
    std::string text;
    AssistLine::Kind kind;
    // Empty in a Feedback row means the line held marks alone.
    std::string word = "";
    std::string marks = "";     // for Feedback, as g y .
    std::string errorHas = "";  // for Error, a part of the message
    AssistCommand command = AssistCommand::Help;
};

TEST(AssistLineParser, ReadsBlanksCommandsPatternsAndSaysWhatIsWrong) {
    using K = AssistLine::Kind;
    // Marks have several spellings: 2, 1 and 0 stand for g, y and a dot, so 21010 reads as gy.y.,
    // while -, x and b are all grey.
    const std::vector<LineCase> cases = {
        {"", K::Blank},
        {" \t \r", K::Blank},
        {"undo", K::Command, "", "", "", AssistCommand::Undo},
        {" NEW ", K::Command, "", "", "", AssistCommand::New},
        {"List", K::Command, "", "", "", AssistCommand::List},
        {"help", K::Command, "", "", "", AssistCommand::Help},
        {"quit\r", K::Command, "", "", "", AssistCommand::Quit},
        {"Review", K::Command, "", "", "", AssistCommand::Review},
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
        // A wrong kind ends the whole test, since the checks below read fields that belong to the
        // expected kind; a failed EXPECT lets the later rows run.
        ASSERT_EQ(line.kind, c.kind) << '"' << c.text << "\" " << line.error;
        if (c.kind == K::Feedback) {
            EXPECT_EQ(line.word, c.word) << c.text;
            // Comparing as text brings every spelling of the marks to the one form the table uses.
            EXPECT_EQ(glimra::marksText(line.marks), c.marks) << c.text;
        }
        if (c.kind == K::Command) {
            EXPECT_EQ(line.command, c.command) << c.text;
        }
        if (c.kind == K::Error) {
            // An empty errorHas would be found in any message, so an Error row has to give a part.
            EXPECT_NE(line.error.find(c.errorHas), std::string::npos) << line.error;
        }
    }
}

}  // namespace
