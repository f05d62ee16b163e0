// Standard output that cannot be written: every mode of both programs, run with standard
// output on /dev/full, must end with one line naming the program and the reason, and exit
// status 1. What they write when output works is checked byte for byte by the other
// program tests.
#include <gtest/gtest.h>

#include "process.h"

namespace {

using namespace glimra::testing;

struct WriteErrorCase {
    const char* name;
    const char* exe;
    const char* program;  // the base name of exe
    bool dictionary;      // dictionary.txt holds "crane"; otherwise it is missing
    std::string input;
    std::string earlierErr;  // what standard error holds before the write error
    friend void PrintTo(const WriteErrorCase& c, std::ostream* os) { *os << c.name; }
};

class WriteError : public ::testing::TestWithParam<WriteErrorCase> {};

TEST_P(WriteError, IsReportedOnceWithTheReasonAndExitStatusOne) {
    const WriteErrorCase& c = GetParam();
    const TempDir dir;
    if (c.dictionary) {
        dir.writeDictionary({"crane"});
    }
    const RunResult result = runProgramWritingTo(c.exe, dir.path(), c.input, "/dev/full", 60);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, c.earlierErr + c.program + ": write error: No space left on device\n");
}

const std::string MISSING = "cannot open dictionary.txt: No such file or directory\n";

INSTANTIATE_TEST_SUITE_P(
    Modes, WriteError,
    ::testing::Values(
        WriteErrorCase{"batch", GLIMRA_EXE, "glimra", true, "y\n", ""},
        WriteErrorCase{"solverBatch", GLIMRA_SOLVER_EXE, "glimra-solver", true, "y\n", ""},
        WriteErrorCase{"gamePlay", GLIMRA_EXE, "glimra", true, "n\ny\n* ***** *****\n", ""},
        WriteErrorCase{"solverGamePlay", GLIMRA_SOLVER_EXE, "glimra-solver", true, "n\ny\n* ***** *****\n",
                       ""},
        // At end of input the menu falls through to the game, which draws the word and
        // then runs on the key prompts.
        WriteErrorCase{"interactiveAtEndOfInput", GLIMRA_EXE, "glimra", true, "", ""},
        WriteErrorCase{"solverInteractiveAtEndOfInput", GLIMRA_SOLVER_EXE, "glimra-solver", true, "", ""},
        // A failing game keeps its status 1; the reasons of the dictionary's messages are
        // their own, not the write error's.
        WriteErrorCase{"interactiveWithoutWords", GLIMRA_EXE, "glimra", false, "", MISSING},
        WriteErrorCase{"batchWithoutWords", GLIMRA_EXE, "glimra", false, "y\n", MISSING + MISSING}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
