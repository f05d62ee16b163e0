// The worked examples of the clues in docs/protocol.md are what the harness's clue functions
// and the real game's colours give: the table is read from the Markdown, so the two cannot
// drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/prototypes.h"
#include "rules/clueCode.h"
#include "rules/marks.h"

namespace {

// The cells of a Markdown table row, each without its backticks; "(none)" is the empty string.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) {
        const std::size_t first = cell.find_first_not_of(" `");
        const std::size_t last = cell.find_last_not_of(" `");
        cell = first == std::string::npos ? "" : cell.substr(first, last - first + 1);
        out.push_back(cell == "(none)" ? "" : cell);
    }
    return out;
}

TEST(ProtocolDoc, TheCluesTableIsWhatTheHarnessGives) {
    std::ifstream doc(GLIMRA_PROTOCOL_DOC);
    ASSERT_TRUE(doc) << GLIMRA_PROTOCOL_DOC;
    bool inTable = false;
    int rows = 0;
    for (std::string line; std::getline(doc, line);) {
        if (line.rfind("| guess | secret | grey | green | yellow | real game |", 0) == 0) {
            inTable = true;
            std::getline(doc, line);  // the rule under the header
            continue;
        }
        if (!inTable) continue;
        if (line.empty() || line[0] != '|') break;
        const std::vector<std::string> c = cells(line);
        ASSERT_EQ(c.size(), 6U) << line;
        const std::string& guess = c[0];
        const std::string& secret = c[1];
        EXPECT_EQ(getGreyLetters(guess, secret, "", false), c[2]) << line;
        EXPECT_EQ(getGreenPattern(guess, secret, "", false), c[3]) << line;
        EXPECT_EQ(getYellowPattern(guess, secret), c[4]) << line;
        EXPECT_EQ(glimra::marksText(glimra::kCountedColoursRule.code(guess, secret)), c[5]) << line;
        ++rows;
    }
    EXPECT_GT(rows, 0) << "no table of clues in " << GLIMRA_PROTOCOL_DOC;
}

}  // namespace
