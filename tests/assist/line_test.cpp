// The line parser of glimra-assist: blanks, commands, patterns and what is wrong with a line.
#include "assist/line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "assist/input.h"
#include "rules/marks.h"

namespace {

using glimra::AssistCommand;
using glimra::AssistLine;
using glimra::parseAssistLine;

// One typed line and what the parser should make of it. Only the fields that belong to the kind
// are compared, so a row can leave the others at their defaults.
struct LineCase {
    std::string text;
    AssistLine::Kind kind;
    std::string word = "";
    std::string marks = "";     // for Feedback, as g y .
    std::string errorHas = "";  // for Error, a part of the message
    // Help is only a filler for rows of another kind, whose command is not looked at.
    AssistCommand command = AssistCommand::Help;
};

TEST(AssistLineParser, ReadsBlanksCommandsPatternsAndSaysWhatIsWrong) {
    using K = AssistLine::Kind;
    // Marks typed alone give an empty word. Case, outer blanks and a trailing carriage return make
    // no difference, and each way of writing marks comes out in one form: 21010 as gy.y., with 2
    // for g, 1 for y and 0 for a dot.
    const std::vector<LineCase> cases = {
        {"", K::Blank},
        {" \t \r", K::Blank},
        {"undo", K::Command, "", "", "", AssistCommand::Undo},
        {" NEW ", K::Command, "", "", "", AssistCommand::New},
        {"List", K::Command, "", "", "", AssistCommand::List},
        {"help", K::Command, "", "", "", AssistCommand::Help},
        {"quit\r", K::Command, "", "", "", AssistCommand::Quit},
        {"Review", K::Command, "", "", "", AssistCommand::Review},
        {"BEST", K::Command, "", "", "", AssistCommand::Best},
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
        // A wrong kind ends the test here, since the checks below choose what to compare by the
        // expected kind.
        ASSERT_EQ(line.kind, c.kind) << '"' << c.text << "\" " << line.error;
        if (c.kind == K::Feedback) {
            EXPECT_EQ(line.word, c.word) << c.text;
            EXPECT_EQ(glimra::marksText(line.marks), c.marks) << c.text;
        }
        if (c.kind == K::Command) {
            EXPECT_EQ(line.command, c.command) << c.text;
        }
        if (c.kind == K::Error) {
            // Only a part of the message is looked for, so its other wording can change without
            // touching the table.
            EXPECT_NE(line.error.find(c.errorHas), std::string::npos) << line.error;
        }
    }
}

// Lines up to the limit are read as they are; a longer one is read to its end and
// dropped, and the line after it is read as usual.
TEST(AssistInput, LinesLongerThanTheLimitAreDroppedWhole) {
    using glimra::LineRead;
    // With a limit of 11, "crane ..g.." (5 + 1 + 5) and the eleven x's just fit, and twelve y's
    // are one too many. The carriage return of "undo" stays in the line, and "last" counts as a
    // line without a newline after it.
    std::istringstream in("crane ..g..\n\n" + std::string(11, 'x') + "\n" + std::string(12, 'y') +
                          "\nundo\r\n" + std::string(20, 'z') + "\nlast");
    const std::vector<std::pair<LineRead, std::string>> expected = {
        {LineRead::Line, "crane ..g.."}, {LineRead::Line, ""},       {LineRead::Line, std::string(11, 'x')},
        {LineRead::TooLong, ""},         {LineRead::Line, "undo\r"}, {LineRead::TooLong, ""},
        {LineRead::Line, "last"},        {LineRead::End, ""},        {LineRead::End, ""},
    };
    // Starts filled, and is reused for every read, so text kept from an earlier line would show
    // where an empty one is expected.
    std::string line = "left over";
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(glimra::readLine(in, line, 11), expected[k].first) << k;
        EXPECT_EQ(line, expected[k].second) << k;
    }
    // A long line cut off by the end of input is still reported as too long first; the end comes
    // with the next read.
    std::istringstream endsWithTooLong(std::string(9, 'y'));
    EXPECT_EQ(glimra::readLine(endsWithTooLong, line, 8), LineRead::TooLong);
    EXPECT_EQ(glimra::readLine(endsWithTooLong, line, 8), LineRead::End);
}

}  // namespace
